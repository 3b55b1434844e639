# Builds TARGET in BUILD_DIR: a header within REACH must build, one outside
# must fail, and fail for that header not being found.
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD_DIR}" --target "${TARGET}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(REACH STREQUAL "within")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${HEADER} is within reach but does not build:\n${output}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "${HEADER} is outside the layer's reach but builds")
endif()
string(REPLACE "." "\\." pattern "${HEADER}")
# GCC: "x.h: No such file or directory"; clang: "'x.h' file not found".
if(NOT output MATCHES "${pattern}'?:? (No such file or directory|file not found)")
  message(FATAL_ERROR "${HEADER} failed to build for another reason:\n${output}")
endif()
message(STATUS "${HEADER} is out of reach: ${CMAKE_MATCH_0}")
