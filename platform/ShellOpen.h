#pragma once

#include <string>

namespace sorvane::platform {

// Opens a folder, a file, a web address or a mail link with the desktop's
// default handler for it. A folder or file path (bytes) starts the handler
// in the path's own part up to its last '/' (a folder given with its
// trailing '/' is that folder itself), unless its desktop entry names a
// folder of its own; a relative path is taken from the current folder. An
// address starts it where the program is. Never starts a shell; every error
// is swallowed.
void ShellOpen(const std::string& target);

// Opens the file at `path` (bytes) with the desktop's default application
// for `contentType` (such as "image/jpeg"), chosen by that type alone and
// never by the file's name; the program starts in the file's folder unless
// its desktop entry names a folder of its own. Every error is swallowed.
void ShellOpenAs(const std::string& path, const std::string& contentType);

}  // namespace sorvane::platform
