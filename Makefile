# Thin wrapper around the CMake presets.
#   make run      release build, then Rotavia in the demo working directory
#   make test     debug build with sanitizers, the release build and the tests built by g++,
#                 every test through CTest
#   make install  release build installed under PREFIX (default /usr/local)
#   make fuzz     every libFuzzer target for FUZZ_SECONDS (default 60) each
#   make bench    the benchmarks

PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
DEMO := build/release/demo

.PHONY: all run test install fuzz bench clean deps-run deps

all: test

deps:
	@tools/deps.sh

deps-run:
	@tools/deps.sh run

release: deps-run
	cmake --preset release
	cmake --build --preset release

run: release
	@mkdir -p $(DEMO)
	@if [ -x build/release/rtv_example ] && [ ! -e $(DEMO)/RTVORG.DAT ]; then \
	  build/release/rtv_example $(DEMO); fi
	cd $(DEMO) && ../rotavia

# The release build is part of the test too: it is the one users run, built
# by another compiler with its own warnings; and the tests are built by that
# compiler as well, its warnings errors too (the dev build runs them), and
# the benchmarks with them, so they cannot fall behind the code.
test: deps
	cmake --preset dev
	cmake --build --preset dev
	cmake --preset release
	cmake --build --preset release
	cmake --preset gcc
	cmake --build --preset gcc
	ctest --preset dev

install: release
	cmake --install build/release --prefix $(PREFIX)

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	tools/fuzz-all.sh build/fuzz $(FUZZ_SECONDS)

bench:
	@tools/deps.sh bench
	cmake --preset bench
	cmake --build --preset bench
	build/bench/bench/rtv_bench
	python3 bench/measure.py --build build/bench --plaingrid build/bench/bench/rtv_plaingrid

clean:
	rm -rf build
