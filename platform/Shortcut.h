#pragma once

#include <string>

namespace sorvane::platform {

// Writes a shortcut "<folder>/<name>.desktop" to the program at `target`
// (on Windows a shell link "<folder>\<name>.lnk", with the same argument
// and folder, and the system's text in the error):
// a desktop entry that starts it with the argument "/starup" in the
// target's folder. The folder is made if it is missing; an entry in the
// desktop folder is marked executable, as desktops require to trust it.
// The file is written whole or not at all. Throws std::runtime_error with
// a text for the user when the entry cannot be written, when the target is
// no absolute path, when it is no UTF-8 text, which a desktop entry cannot
// hold, or when it holds a '%', which desktops do not start.
void CreateShortcut(const std::string& target, const std::string& folder, const std::string& name);

// The Exec value that runs `program` with `argument`, each quoted and
// escaped so that no character of either can split or add an argument
// or be expanded (before the key file's own escaping of the value).
[[nodiscard]] std::string DesktopEntryExec(const std::string& program, const std::string& argument);

}  // namespace sorvane::platform
