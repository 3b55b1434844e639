/*
 * Cuts a text into views of its lines, so the text's storage must outlive the result.
 */
#include "platform/linux/TextLines.h"

namespace sorvane::platform {

std::vector<std::string_view> splitLines(std::string_view text, LineEnd end) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        if (end == LineEnd::LineFeedOrCrLf && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // With no '\n' left, feed + 1 would wrap from npos to 0 and the loop would never end.
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
    }
    return lines;
}

}  // namespace sorvane::platform
