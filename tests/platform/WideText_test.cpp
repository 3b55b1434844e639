#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/windows_rules/WideText.h"

namespace sorvane::platform {
namespace {

// Names as the system gives them (UTF-16 units, written out one by one:
// wchar_t is 32 bits wide on Linux, where these run too), and their bytes
// at the interface.
struct NameCase {
    const char* label;
    std::wstring units;
    std::string bytes;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class WideNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(WideNames, GoToBytesAndBackUnitForUnit) {
    const NameCase& c = GetParam();
    EXPECT_EQ(bytesOfWide(c.units), c.bytes);
    std::wstring back;
    ASSERT_TRUE(wideOfBytes(c.bytes, back));
    EXPECT_EQ(back, c.units);
}

INSTANTIATE_TEST_SUITE_P(
    Names, WideNames,
    ::testing::Values(
        NameCase{"ascii", L"img9.jpg", "img9.jpg"},
        NameCase{"japanese", L"\u5199\u771f.jpg", "\xE5\x86\x99\xE7\x9C\x9F.jpg"},
        // 表 is 0x95 0x5C in code page 932: no '\' byte in UTF-8.
        NameCase{"hyou", L"\u8868", "\xE8\xA1\xA8"},
        NameCase{
            "non-BMP pair", {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)}, "\xF0\x9F\x98\x80"},
        NameCase{"lone high surrogate", std::wstring(1, static_cast<wchar_t>(0xD800)) + L"a",
                 "\xED\xA0\x80"
                 "a"},
        NameCase{"lone low surrogate", std::wstring(1, static_cast<wchar_t>(0xDFFF)), "\xED\xBF\xBF"},
        NameCase{"low before high",
                 {static_cast<wchar_t>(0xDC00), static_cast<wchar_t>(0xD800)},
                 "\xED\xB0\x80\xED\xA0\x80"}));

struct BadBytesCase {
    const char* label;
    std::string bytes;
};

void PrintTo(const BadBytesCase& c, std::ostream* os) { *os << c.label; }

class BadBytes : public ::testing::TestWithParam<BadBytesCase> {};

// Such bytes name no file: they must not be read as some other name.
TEST_P(BadBytes, NameNothing) {
    std::wstring units = L"left over";
    EXPECT_FALSE(wideOfBytes(GetParam().bytes, units));
    EXPECT_EQ(wideOfBytes(GetParam().bytes), L"");
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, BadBytes,
    ::testing::Values(BadBytesCase{"stray continuation", "a\x80"}, BadBytesCase{"cut sequence", "\xE5\x86"},
                      BadBytesCase{"overlong slash", "\xC0\xAF"},
                      BadBytesCase{"overlong three bytes", "\xE0\x80\xAF"},
                      BadBytesCase{"past U+10FFFF", "\xF4\x90\x80\x80"},
                      BadBytesCase{"NUL inside", std::string("a\0b", 3)},
                      BadBytesCase{"pair as two code points", "\xED\xA0\xBD\xED\xB8\x80"},
                      BadBytesCase{"cp932 bytes", "\x95\x5C"}));

TEST(WideText, ShowsAnUnpairedSurrogateAsTheReplacementCharacter) {
    const std::wstring name = {L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0xD83D),
                               static_cast<wchar_t>(0xDE00)};
    EXPECT_EQ(utf8OfWide(name), "a\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace sorvane::platform
