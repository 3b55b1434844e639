#include <string>
#include <string_view>

#include "about/core/VersionInfo.h"
#include "platform/linux/ElfVersionStrings.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/MemoryFile.h"

namespace sorvane::fuzz {

namespace {

// A value has no leading or trailing characters of code 32 or below.
bool trimmed(const std::string& value) {
    return value.empty() ||
           (static_cast<unsigned char>(value.front()) > 32 && static_cast<unsigned char>(value.back()) > 32);
}

}  // namespace

bool fuzzVersionStrings(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bool held = true;
    for (std::string_view key : VersionKeys) {
        const std::string value = platform::VersionValueOf(bytes, key);
        held = held && trimmed(value) && value.size() <= size;
    }
    const MemoryFile file(data, size);
    if (file.path().empty()) return held;
    // The key is picked by the input, so that each is reached.
    const std::string_view key = VersionKeys[size == 0 ? 0 : data[size - 1] % VersionKeys.size()];
    const std::string value = GetVersionInfoString(key, file.path());
    return held && trimmed(value);
}

}  // namespace sorvane::fuzz
