#!/usr/bin/env bash
# Runs every fuzz target of a build for the given number of seconds each,
# starting from its seed corpus; new inputs go to a scratch corpus.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
seconds=${2:-60}
src=$(cd "$(dirname "$0")/.." && pwd)
status=0
for bin in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin"); short=${name#fuzz_}
  work="$build/fuzz-corpus/$short"; mkdir -p "$work"
  echo "== $name for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=0 "$bin" -max_total_time="$seconds" -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/crash-$short-" "$work" "$src/tests/fuzz/corpus/$short" 2>&1 | tail -n 12 || status=1
done
exit $status
