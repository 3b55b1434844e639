include(GoogleTest)

# sorvane_add_tests(DIR <dir> LIBS <targets...> [GUI] [SOURCES <files...>]
#                   [FIXTURES <fixtures...>])
# Each *_test.cpp in the folder (or each of SOURCES, in it) becomes one test
# executable; its tests need the ctest FIXTURES named. GUI tests get a
# main() that makes a QApplication and run on Qt's offscreen platform.
function(sorvane_add_tests)
  cmake_parse_arguments(ARG "GUI" "DIR" "LIBS;SOURCES;FIXTURES" ${ARGN})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND "${ARG_DIR}/" OUTPUT_VARIABLE test_sources)
  else()
    file(GLOB test_sources CONFIGURE_DEPENDS "${ARG_DIR}/*_test.cpp")
  endif()
  # One variable only (the discovery reads a list as more properties); the
  # other sanitizer options are built into the programs
  # (support/SanitizerOptions.cpp), and the GUI main picks the offscreen
  # platform itself.
  set(env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  if(ARG_GUI)
    set(main_lib sorvane_test_gui_main)
  else()
    set(main_lib GTest::gtest_main)
  endif()
  set(fixtures "")
  if(ARG_FIXTURES)
    set(fixtures FIXTURES_REQUIRED "${ARG_FIXTURES}")
  endif()
  # The folder's own helpers, seen by its tests alone.
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${ARG_DIR}")
  string(REPLACE "/" "_" helpers "sorvane_test_helpers_${folder}")
  add_library(${helpers} INTERFACE)
  sorvane_header_root(${helpers} INTERFACE ${folder})
  foreach(source IN LISTS test_sources)
    get_filename_component(name "${source}" NAME_WE)
    add_executable(${name} "${source}")
    target_link_libraries(${name} PRIVATE ${helpers} sorvane_test_sanitizer_options)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} sorvane_test_support ${main_lib}
                          GTest::gtest GTest::gmock sorvane_warnings)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120 ${fixtures})
  endforeach()
endfunction()
