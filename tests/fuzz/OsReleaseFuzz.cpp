#include <string>
#include <string_view>

#include "platform/SystemFigures.h"
#include "tests/fuzz/FuzzHarness.h"

namespace sorvane::fuzz {

namespace {

// Whether some line of `text` begins with `key`.
bool hasLineStartingWith(std::string_view text, std::string_view key) {
    if (text.substr(0, key.size()) == key) return true;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
        if (text.substr(at + 1, key.size()) == key) return true;
    return false;
}

}  // namespace

bool fuzzOsRelease(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string name = platform::OsReleasePrettyName(text);
    // A name always, of one line, and the default one where no line gives one.
    if (name.empty() || name.find('\n') != std::string::npos) return false;
    return hasLineStartingWith(text, "PRETTY_NAME=") || name == "Linux";
}

}  // namespace sorvane::fuzz
