# Holds the folders to what they may include:
# - toolkit-free folders (browser/, platform/ but its qt/, about/core/ and
#   the rules folders) include no Qt header at all;
# - the rules folders (*/rules/) also include no platform header but the
#   plain values of platform/types/, so that any front end can share them;
# - display/core/ uses Qt Gui but never a widget header.
set(failures "")

function(check_folders pattern description)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(f IN LISTS files)
      if(f MATCHES "^${ROOT}/platform/qt/")
        continue()
      endif()
      file(STRINGS "${f}" hits REGEX "${pattern}")
      if(hits)
        list(APPEND failures "${f} (${description}): ${hits}")
      endif()
    endforeach()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(rules_folders browser/rules display/rules about/rules)
check_folders("#include[ \t]*<Q" "a Qt header in toolkit-free code" browser platform about/core ${rules_folders})
check_folders("#include[ \t]*\"platform/([^t]|t[^y])" "a platform header in a rules folder" ${rules_folders})
check_folders("#include[ \t]*<(QtWidgets|QWidget|QApplication|QDialog|QMainWindow|QLabel|QListView|QListWidget|QMessageBox)"
              "a widget header in the display core" display/core)

if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "headers out of place:\n${failures}")
endif()
message(STATUS "toolkit-free folders include no Qt header, rules folders no platform service")
