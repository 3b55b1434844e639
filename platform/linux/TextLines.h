#pragma once

#include <string_view>
#include <vector>

namespace sorvane::platform {

// How a line of a text file ends.
enum class LineEnd {
    // At '\n' only: a '\r' before it stays in the line, as a byte of a name
    // may be anything but '/' and NUL.
    LineFeed,
    // At '\n', with one '\r' at the end of each line dropped, for text
    // that a Windows editor may have written.
    LineFeedOrCrLf,
};

// The lines of `text`, views into it, in order. Empty lines stay (empty
// views); the last line needs no end of line, and an end of line at the end
// starts no further line, so "" gives none and "a\n" gives one.
[[nodiscard]] std::vector<std::string_view> splitLines(std::string_view text,
                                                       LineEnd end = LineEnd::LineFeed);

}  // namespace sorvane::platform
