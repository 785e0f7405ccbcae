# The layers test's own faults: small trees, each with one thing wrong (or
# nothing), run through CheckLayers.cmake; each must pass or fail as its
# case says, naming what is wrong.
#   cmake -DCHECK=CheckLayers.cmake -DWORK=dir -P CheckLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

# The table of every case: a low layer, one above it, and a command line
# beside the upper one that must never reach it.
set(table "low|low||||
high|high|||low|
cli|cli|||low|high
")

set(failures 0)
# case NAME EXPECT(pass|fail) MESSAGE TABLE then pairs of file and text.
function(layers_case name expect message tbl)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/layers.txt "${tbl}")
  set(args "${ARGN}")
  while(args)
    list(POP_FRONT args path text)
    file(WRITE ${root}/src/${path} "${text}\n")
  endwhile()
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYERS=${root}/layers.txt -DSOURCE_DIR=${root}
                          -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  # CMake wraps its messages: compare with every run of blanks as one.
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${all}")
  set(wrong "")
  if(expect STREQUAL "pass" AND NOT rc EQUAL 0)
    set(wrong "should pass, failed")
  elseif(expect STREQUAL "fail" AND rc EQUAL 0)
    set(wrong "should fail, passed")
  endif()
  if(wrong STREQUAL "" AND NOT message STREQUAL "")
    string(FIND "${flat}" "${message}" at)
    if(at EQUAL -1)
      set(wrong "does not say \"${message}\"")
    endif()
  endif()
  if(NOT wrong STREQUAL "")
    message(SEND_ERROR "case ${name}: ${wrong}:\n${all}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

set(inc "#include")
layers_case(clean pass "no files use each other" "${table}"
  low/A.h "#pragma once"
  low/A.cpp "${inc} \"low/A.h\""
  high/B.h "${inc} \"low/A.h\""
  high/B.cpp "${inc} \"high/B.h\"\n${inc} \"low/A.h\""
  cli/C.cpp "${inc} \"low/A.h\"")
layers_case(upward fail "includes high/B.h of layer high, which low may not use" "${table}"
  low/A.cpp "${inc} \"high/B.h\""
  high/B.h "#pragma once")
layers_case(never_included fail "layer cli never uses high" "${table}"
  cli/C.cpp "${inc} \"high/B.h\""
  high/B.h "#pragma once")
layers_case(never_reached fail "layer cli reaches layer high through its uses" "low|low||||
high|high|||low|
cli|cli|||high|high
"
  cli/C.cpp "${inc} \"low/A.h\""
  low/A.h "#pragma once")
layers_case(in_no_layer fail "other/D.cpp: in no layer" "${table}"
  other/D.cpp "")
layers_case(two_files fail "files that use each other: low/A -> low/B -> low/A" "${table}"
  low/A.h "#pragma once"
  low/A.cpp "${inc} \"low/A.h\"\n${inc} \"low/B.h\""
  low/B.h "#pragma once"
  low/B.cpp "${inc} \"low/B.h\"\n${inc} \"low/A.h\"")
layers_case(three_files fail "low/A -> low/B -> low/C -> low/A" "${table}"
  low/A.h "${inc} \"low/B.h\""
  low/B.h "#pragma once"
  low/B.cpp "${inc} \"low/C.h\""
  low/C.h "#pragma once"
  low/C.cpp "${inc} \"low/A.h\"")
layers_case(across_layers fail "files that use each other: high/B -> low/A -> high/B" "low|low||||
high|high|||low|
"
  low/A.cpp "${inc} \"high/B.h\""
  high/B.cpp "${inc} \"low/A.h\"")
# A file leading into a loop is not itself reported as one.
layers_case(leads_into_loop fail "files that use each other: low/B -> low/C -> low/B" "${table}"
  low/A.cpp "${inc} \"low/B.h\""
  low/B.cpp "${inc} \"low/C.h\""
  low/C.cpp "${inc} \"low/B.h\"")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the layers test went wrong")
endif()
message(STATUS "Every case of the layers test passes or fails as it should")
