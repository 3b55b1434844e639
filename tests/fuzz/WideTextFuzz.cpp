#include <string>
#include <string_view>

#include "platform/windows_rules/WideText.h"
#include "tests/fuzz/FuzzHarness.h"

namespace sorvane::fuzz {

bool fuzzWideText(const std::uint8_t* data, std::size_t size) {
    // As bytes at the interface: bytes that stand for units give those
    // units, each 16 bits and none a NUL, and the units give the same bytes.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::wstring units;
    if (platform::wideOfBytes(bytes, units)) {
        for (wchar_t unit : units)
            if (unit == 0 || static_cast<unsigned long>(unit) > 0xFFFF) return false;
        if (platform::bytesOfWide(units) != bytes) return false;
    }

    // As units from the system, pairs of bytes, any of them unpaired
    // surrogates: every name but one with a NUL goes to bytes and back.
    std::wstring name;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
        if (unit != 0) name += unit;
    }
    std::wstring back;
    if (!platform::wideOfBytes(platform::bytesOfWide(name), back) || back != name) return false;
    // What is shown is UTF-8 throughout: it converts too.
    return platform::wideOfBytes(platform::utf8OfWide(name), back);
}

}  // namespace sorvane::fuzz
