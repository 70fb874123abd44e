# common/numeric.h must refuse to compile under the flags that let the
# compiler change its arithmetic, with the message naming the flag. Each case
# runs the compiler on a file that only includes it, syntax only, so the
# checks cost a fraction of a second. The first case shows that the file
# compiles at all, so that the refusals are not some other error.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()

# numeric_build_case(<name> <expected message or "">  <flags...>)
function(numeric_build_case name message)
  add_test(NAME NumericBuild.${name}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${PROJECT_SOURCE_DIR} ${ARGN}
                   ${CMAKE_CURRENT_LIST_DIR}/includes_numeric.cpp)
  if(message)
    set_tests_properties(NumericBuild.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${message}")
  endif()
endfunction()

numeric_build_case(CompilesByDefault "")
numeric_build_case(RefusesFastMath "build without -ffast-math" -ffast-math)
numeric_build_case(RefusesFiniteMathOnly "build without -ffinite-math-only" -ffinite-math-only)
# Only GCC names these parts of -ffast-math and -frounding-math.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  numeric_build_case(RefusesAssociativeMath "build without -fassociative-math"
                     -fassociative-math -fno-signed-zeros -fno-trapping-math)
  numeric_build_case(RefusesNoSignedZeros "build without -fno-signed-zeros" -fno-signed-zeros)
  numeric_build_case(RefusesRoundingMath "build without -frounding-math" -frounding-math)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
    numeric_build_case(RefusesX87 "FLT_EVAL_METHOD 0 or 1" -mfpmath=387)
  endif()
endif()
