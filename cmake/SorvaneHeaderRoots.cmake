# Every library sees the headers of the libraries it links and no others.
# Sources include headers by their path from the project root
# ("browser/Browser.h"), but the project root itself is on no include path:
# each library gets a root of its own under the build tree that holds only
# its own headers (a link for each), and passes it on as it passes on its
# link. A layer that includes a header of a layer it does not link fails to
# build.
#
# sorvane_header_root(<target> <PUBLIC|PRIVATE|INTERFACE> <folder>...): the
# headers directly in each folder (relative to the project root) go into the
# target's root, which the target gets with the given scope.
function(sorvane_header_root target scope)
  set(root "${PROJECT_BINARY_DIR}/header_roots/${target}")
  file(REMOVE_RECURSE "${root}")
  foreach(folder IN LISTS ARGN)
    file(GLOB headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.h")
    file(MAKE_DIRECTORY "${root}/${folder}")
    foreach(header IN LISTS headers)
      get_filename_component(file_name "${header}" NAME)
      # A system without symbolic links gets copies, brought up to date by
      # every configure (a changed header list configures again).
      file(CREATE_LINK "${header}" "${root}/${folder}/${file_name}" SYMBOLIC COPY_ON_ERROR)
    endforeach()
  endforeach()
  target_include_directories(${target} ${scope} "${root}")
endfunction()
