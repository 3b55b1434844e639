#include "platform/linux/IcuCollator.h"

#include <climits>
#include <vector>

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

namespace sorvane::platform {

namespace {

constexpr UChar32 kReplacementCharacter = 0xFFFD;

std::u16string fromUtf8(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT32_MAX / 2)) text = text.substr(0, INT32_MAX / 2);
    const auto length = static_cast<int32_t>(text.size());
    // UTF-16 never needs more units than UTF-8 has bytes, replacement included.
    std::u16string result(text.size(), u'\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(result.data(), length, &written, text.data(), length, kReplacementCharacter, nullptr,
                         &status);
    if (U_FAILURE(status)) return {};
    result.resize(static_cast<std::size_t>(written));
    return result;
}

std::u16string foldCase(const std::u16string& text) {
    // Folding can lengthen text (ß becomes ss); ask for the size when short.
    std::u16string result(text.size() + 16, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = u_strFoldCase(result.data(), static_cast<int32_t>(result.size()), text.data(),
                                             static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            result.assign(static_cast<std::size_t>(length), u'\0');
            continue;
        }
        if (U_FAILURE(status)) return text;
        result.resize(static_cast<std::size_t>(length));
        return result;
    }
    return text;
}

}  // namespace

IcuCollator::IcuCollator(const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open(locale != nullptr ? locale : uloc_getDefault(), &status);
    if (U_FAILURE(status)) {
        ucol_close(collator_);
        collator_ = nullptr;
        return;
    }
    // Case is folded before the key is made, so nothing else may be folded:
    // width and kana type are tertiary differences in most tailorings, but
    // Japanese puts kana type at the quaternary level and width only at the
    // identical one. The identical level decides ties only, so the locale's
    // order stands; texts compare equal when their folded forms are the same.
    ucol_setStrength(collator_, UCOL_IDENTICAL);
}

IcuCollator::~IcuCollator() { ucol_close(collator_); }

std::string IcuCollator::sortKey(std::string_view text) const {
    const std::u16string folded = foldCase(fromUtf8(text));
    if (collator_ == nullptr) {
        // Without ICU's tables, code-unit order of the folded text still
        // ignores case; big-endian bytes keep that order.
        std::string key;
        key.reserve(folded.size() * 2);
        for (char16_t unit : folded) {
            key += static_cast<char>(unit >> 8);
            key += static_cast<char>(unit & 0xFF);
        }
        return key;
    }
    const auto length = static_cast<int32_t>(folded.size());
    std::string key(folded.size() * 4 + 16, '\0');
    auto* buffer = reinterpret_cast<uint8_t*>(key.data());
    int32_t needed = ucol_getSortKey(collator_, folded.data(), length, buffer, static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.assign(static_cast<std::size_t>(needed), '\0');
        buffer = reinterpret_cast<uint8_t*>(key.data());
        needed = ucol_getSortKey(collator_, folded.data(), length, buffer, needed);
    }
    // The key's terminating zero byte is not part of it.
    key.resize(needed > 0 ? static_cast<std::size_t>(needed - 1) : 0);
    return key;
}

std::string IcuCollator::actualLocale() const {
    if (collator_ == nullptr) return {};
    UErrorCode status = U_ZERO_ERROR;
    const char* name = ucol_getLocaleByType(collator_, ULOC_ACTUAL_LOCALE, &status);
    return U_SUCCESS(status) && name != nullptr ? name : std::string();
}

const Collator& userCollator() {
    static const IcuCollator collator(nullptr);
    return collator;
}

}  // namespace sorvane::platform
