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

# sorvane_library(<name> <glob>...): a static library of the sources that the
# globs find, with the project root as include root.
function(sorvane_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${ARGN})
  if(NOT sources)
    set(sources "${PROJECT_SOURCE_DIR}/cmake/nothing_yet.cpp")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE sorvane_warnings)
endfunction()
