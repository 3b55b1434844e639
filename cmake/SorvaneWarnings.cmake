# Every target of the project gets the same warning set; CI turns them into errors.
add_library(sorvane_warnings INTERFACE)
target_compile_options(sorvane_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(SORVANE_WERROR)
  target_compile_options(sorvane_warnings INTERFACE -Werror)
endif()
if(SORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(SORVANE_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# sorvane_library(<name> <glob>... HEADERS <folder>...): a static library of
# the sources that the globs find, whose headers are those directly in the
# folders named (relative to the project root), seen by whoever links it.
function(sorvane_library name)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_UNPARSED_ARGUMENTS})
  if(NOT sources)
    set(sources "${PROJECT_SOURCE_DIR}/cmake/nothing_yet.cpp")
  endif()
  add_library(${name} STATIC ${sources})
  sorvane_header_root(${name} PUBLIC ${ARG_HEADERS})
  target_link_libraries(${name} PRIVATE sorvane_warnings)
endfunction()
