#include "platform/Collator.h"

#include <windows.h>

#include "platform/windows_rules/WideText.h"

namespace sorvane::platform {

namespace {

// The user's locale order with case folded and nothing else: the flags of
// CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE). The Entry list
// orders by keys, so the keys are the sort keys that LCMapStringEx makes
// with the same locale and flags, which order byte by byte exactly as
// CompareStringW orders the texts.
constexpr DWORD kCompareFlags = NORM_IGNORECASE;

std::wstring wideForKey(std::string_view text) {
    std::wstring wide;
    if (wideOfBytes(text, wide)) return wide;
    // Not a name from the file system: bad bytes sort as U+FFFD.
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    if (length > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

class WindowsCollator final : public Collator {
public:
    std::string sortKey(std::string_view text) const override {
        std::string key;
        appendSortKey(text, key);
        return key;
    }

    void appendSortKey(std::string_view text, std::string& keys) const override {
        const std::wstring wide = wideForKey(text);
        if (wide.empty()) return;
        const int source = static_cast<int>(wide.size());
        const int size = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | kCompareFlags,
                                         wide.c_str(), source, nullptr, 0, nullptr, nullptr, 0);
        if (size <= 0) return;
        const std::size_t start = keys.size();
        keys.resize(start + static_cast<std::size_t>(size));
        // LCMAP_SORTKEY writes bytes, though the buffer is declared wide.
        const int written =
            ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | kCompareFlags, wide.c_str(), source,
                            reinterpret_cast<LPWSTR>(keys.data() + start), size, nullptr, nullptr, 0);
        std::size_t length = written > 0 ? static_cast<std::size_t>(written) : 0;
        // The key ends with a NUL, the same for every key.
        if (length > 0 && keys[start + length - 1] == '\0') --length;
        keys.resize(start + length);
    }
};

}  // namespace

const Collator& userCollator() {
    static const WindowsCollator collator;
    return collator;
}

}  // namespace sorvane::platform
