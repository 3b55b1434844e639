#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// The about window's caption: "Sorvane Ver.0.8.3.10 - InfoForm".
[[nodiscard]] std::string InfoFormCaption(std::string_view applicationTitle, std::string_view fileVersion);

// The executable's file name without its folder ("Sorvane", "My.Viewer.exe").
[[nodiscard]] std::string ExecutableFileName(std::string_view executablePath);

// The executable's folder with its trailing delimiter ("/opt/sorvane/").
[[nodiscard]] std::string ExecutableFolder(std::string_view executablePath);

// A shortcut's name: the file name without its last extension
// ("My.Viewer.exe" gives "My.Viewer"); a leading '.' starts no extension.
[[nodiscard]] std::string ShortcutName(std::string_view executablePath);

// "MailTo:<address>?subject=from [<file name>] user", the file name as
// display text, percent-encoded; the rest as it stands.
[[nodiscard]] std::string MailLink(std::string_view address, std::string_view executableFileName);

}  // namespace sorvane
