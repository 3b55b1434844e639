#pragma once

#include <string>
#include <string_view>

namespace sorvane::platform {

// The running executable's full path (bytes), as the system reports it.
[[nodiscard]] std::string ExecutablePath();

// The application title for an executable's file name: the name without its
// folder, cut at its first '.', every character after the first in lower
// case (Sorvane gives Sorvane, My.Viewer.exe gives My).
[[nodiscard]] std::string ApplicationTitleOf(std::string_view executablePath);

// The title of the running program.
[[nodiscard]] std::string ApplicationTitle();

// Pictures come and go in buffers of megabytes, on several threads at once:
// the threads share a few heaps rather than each keeping one, so that what
// one thread freed serves the next picture on any, and the process's
// memory follows the pictures it holds. Called first thing in main.
void ShareHeapsAmongThreads();

}  // namespace sorvane::platform
