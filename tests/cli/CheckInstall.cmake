# The install test: installs the build into a fresh prefix and checks what a
# new user gets there: the program, rotavia-example with its source (which
# must work without the source tree), the help files and a man page that
# names the real data directory.
#   cmake -DBUILD_DIR=build/dev -DWORK=/tmp/x -P CheckInstall.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
foreach(f bin/rotavia bin/rotavia-example share/rotavia/example-department.txt
          share/rotavia/RTVHELP.IND share/rotavia/RTVHELP.DOC share/man/man1/rotavia.1)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ ${prefix}/share/man/man1/rotavia.1 man)
string(FIND "${man}" "${prefix}/share/rotavia" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the man page does not name ${prefix}/share/rotavia")
endif()
if(man MATCHES "@[A-Z_]+@" OR man MATCHES "<prefix>")
  message(FATAL_ERROR "the man page has a placeholder left: ${CMAKE_MATCH_0}")
endif()
# rotavia-example finds its installed source, and the installed rotavia
# reads what it wrote.
execute_process(COMMAND ${prefix}/bin/rotavia-example ${WORK}/demo RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Example Department")
  message(FATAL_ERROR "rotavia-example: ${rc} ${out} ${err}")
endif()
execute_process(COMMAND ${prefix}/bin/rotavia export csv --data ${WORK}/demo
                        --department "Example Department" --year 1994
                RESULT_VARIABLE rc OUTPUT_VARIABLE csv ERROR_VARIABLE err)
# Rows: the line ends counted as the length lost when they are taken out.
string(LENGTH "${csv}" full)
string(REPLACE "\n" "" joined "${csv}")
string(LENGTH "${joined}" short)
math(EXPR count "${full} - ${short}")
if(NOT rc EQUAL 0 OR NOT count EQUAL 13)
  message(FATAL_ERROR "installed rotavia export: ${rc} ${count} lines ${err}")
endif()
file(REMOVE_RECURSE ${WORK})
