#pragma once

#include <string>
#include <string_view>

// The parts of a POSIX path (bytes, delimiter '/'), by the POSIX rules of
// platform/PathRules.h.
namespace sorvane::platform {

// The path without its trailing '/'s; "/" stays.
[[nodiscard]] std::string withoutTrailingSlashes(std::string path);

// The last name in the path, trailing '/'s ignored: "/a/b/" gives "b";
// the whole path when it holds no '/'; empty for the root and for "".
[[nodiscard]] std::string fileNameOf(std::string_view path);

// The path up to its last '/', which is dropped unless it is the first
// byte or follows another '/': "/a/b" gives "/a", "/x" gives "/", and a
// folder written with its trailing '/' gives the folder itself ("/a/b/"
// gives "/a/b"). Empty when the path holds no '/'.
[[nodiscard]] std::string folderOf(std::string_view path);

}  // namespace sorvane::platform
