#pragma once

#include <string>

namespace sorvane {

// A folder, or a file in it, that the main window shows first instead of
// the Documents folder: the folder's parent is opened with the folder
// selected and, when a file is named, that file selected and shown.
struct StartItem {
    std::string folder;  // absolute, with or without a trailing delimiter; empty: none
    std::string file;    // absolute path of a file in `folder`; empty: none
};

}  // namespace sorvane
