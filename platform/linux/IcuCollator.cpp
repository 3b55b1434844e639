#include "platform/linux/IcuCollator.h"

#include <algorithm>
#include <array>
#include <climits>

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace sorvane::platform {

namespace {

constexpr UChar32 kReplacementCharacter = 0xFFFD;
constexpr std::size_t kLongestText = INT32_MAX / 4;

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// `text` as case-folded UTF-16 into `out`, each ill-formed UTF-8 sequence
// read as U+FFFD.
void foldedUtf16(std::string_view text, std::u16string& out) {
    text = text.substr(0, std::min(text.size(), kLongestText));
    if (isAscii(text)) {
        // Case folding of ASCII is lowering A-Z; most names need no more.
        out.resize(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            out[i] = static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        return;
    }
    thread_local std::u16string utf16;
    // UTF-16 never needs more units than UTF-8 has bytes, replacement included.
    utf16.resize(text.size());
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(utf16.data(), static_cast<int32_t>(utf16.size()), &written, text.data(),
                         static_cast<int32_t>(text.size()), kReplacementCharacter, nullptr, &status);
    utf16.resize(U_SUCCESS(status) ? static_cast<std::size_t>(written) : 0);
    // Folding can lengthen text (ß becomes ss); a short buffer is grown once.
    out.resize(utf16.size() + utf16.size() / 2 + 4);
    for (int attempt = 0; attempt < 2; ++attempt) {
        status = U_ZERO_ERROR;
        const int32_t length =
            u_strFoldCase(out.data(), static_cast<int32_t>(out.size()), utf16.data(),
                          static_cast<int32_t>(utf16.size()), U_FOLD_CASE_DEFAULT, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (U_FAILURE(status)) break;
        out.resize(static_cast<std::size_t>(length));
        return;
    }
    out = utf16;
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

    // With secondary differences read backwards, a shared beginning of two
    // texts can still decide their order, so they are never split.
    if (ucol_getAttribute(collator_, UCOL_FRENCH_COLLATION, &status) == UCOL_ON || U_FAILURE(status)) return;
    unsafe_ = uset_openEmpty();
    ucol_getUnsafeSet(collator_, unsafe_, &status);
    if (U_FAILURE(status)) {
        uset_close(unsafe_);
        unsafe_ = nullptr;
    }
}

IcuCollator::~IcuCollator() {
    if (unsafe_ != nullptr) uset_close(unsafe_);
    ucol_close(collator_);
}

std::string IcuCollator::sortKey(std::string_view text) const {
    std::string key;
    appendSortKey(text, key);
    return key;
}

void IcuCollator::appendSortKey(std::string_view text, std::string& keys) const {
    // Scratch space kept between calls: a scan makes one key per entry.
    thread_local std::u16string folded;
    thread_local std::array<uint8_t, 512> shortKey;
    foldedUtf16(text, folded);
    if (collator_ == nullptr) {
        // Without ICU's tables, code-unit order of the folded text still
        // ignores case; big-endian bytes keep that order.
        for (char16_t unit : folded) {
            keys += static_cast<char>(unit >> 8);
            keys += static_cast<char>(unit & 0xFF);
        }
        return;
    }
    const auto length = static_cast<int32_t>(folded.size());
    const int32_t needed = ucol_getSortKey(collator_, folded.data(), length, shortKey.data(),
                                           static_cast<int32_t>(shortKey.size()));
    if (needed <= 0) return;
    // The key's terminating zero byte is not part of it.
    const auto keyLength = static_cast<std::size_t>(needed) - 1;
    if (static_cast<std::size_t>(needed) <= shortKey.size()) {
        keys.append(reinterpret_cast<const char*>(shortKey.data()), keyLength);
        return;
    }
    const std::size_t start = keys.size();
    keys.resize(start + static_cast<std::size_t>(needed));
    ucol_getSortKey(collator_, folded.data(), length, reinterpret_cast<uint8_t*>(keys.data() + start),
                    needed);
    keys.resize(start + keyLength);
}

bool IcuCollator::splitsAt(std::string_view text, std::size_t position) const {
    if (unsafe_ == nullptr || position == 0 || position > text.size()) return false;
    // An ASCII character before the split ends every UTF-8 sequence, so the
    // two sides convert and fold on their own; neither it nor the first
    // character after it may join with its neighbour.
    const auto before = static_cast<unsigned char>(text[position - 1]);
    if (before >= 0x80 || uset_contains(unsafe_, before)) return false;
    if (position == text.size()) return true;
    UChar32 first = 0;
    std::size_t next = position;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    U8_NEXT(bytes, next, text.size(), first);
    if (first < 0) first = kReplacementCharacter;  // as the conversion reads it
    std::array<UChar, 2> single{};
    int32_t units = 0;
    U16_APPEND_UNSAFE(single.data(), units, first);
    std::array<UChar, 8> foldedFirst{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t foldedLength = u_strFoldCase(foldedFirst.data(), static_cast<int32_t>(foldedFirst.size()),
                                               single.data(), units, U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status) || foldedLength <= 0) return false;
    UChar32 foldedCharacter = 0;
    int32_t offset = 0;
    U16_NEXT(foldedFirst.data(), offset, foldedLength, foldedCharacter);
    return !uset_contains(unsafe_, foldedCharacter);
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
