/*
 * Checks the order of names that the collator's sort keys produce, for fixed locales and for the
 * user's own. Each comparison builds a key for both texts and compares the keys as plain strings,
 * so the keys alone must carry the whole order. A table of cases runs in both directions, and
 * separate tests cover invalid UTF-8, key endings, the shared user collator and very long texts.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/Collator.h"
#include "platform/linux/IcuCollator.h"

namespace sorvane::platform {
namespace {

enum class Order { Less, Equal, Greater };

struct CollationCase {
    const char* name;
    const char* locale;
    std::string a;
    std::string b;
    Order expected;
};

void PrintTo(const CollationCase& c, std::ostream* os) { *os << c.name << " [" << c.locale << "]"; }

Order compare(const Collator& collator, const std::string& a, const std::string& b) {
    // std::string compares bytes as unsigned values, so key bytes from 0x80 up sort after the
    // lower ones, as binary sort keys require.
    const int order = collator.sortKey(a).compare(collator.sortKey(b));
    return order < 0 ? Order::Less : order == 0 ? Order::Equal : Order::Greater;
}

class Collation : public ::testing::TestWithParam<CollationCase> {};

TEST_P(Collation, OrdersAsTheLocaleDoesWithCaseFolded) {
    const CollationCase& c = GetParam();
    const IcuCollator collator(c.locale);
    EXPECT_EQ(compare(collator, c.a, c.b), c.expected);
    // The order is antisymmetric.
    const Order reversed = c.expected == Order::Less ? Order::Greater
                           : c.expected == Order::Greater ? Order::Less
                                                          : Order::Equal;
    EXPECT_EQ(compare(collator, c.b, c.a), reversed);
}

// "img10.jpg" comes before "img9.jpg" because 1 is compared with 9, not 10 with 9. "Banana" would
// come first by bytes, as B is 0x42 and a is 0x61. In the German case the literal is split after
// \x9F, or the following e would be read as another hex digit.
const CollationCase kCases[] = {
    {"CaseIsIgnored", "en_US", "Photos", "photos", Order::Equal},
    {"CaseIsIgnoredWholePath", "en_US", "/home/U/PHOTOS/", "/home/u/photos/", Order::Equal},
    {"LinguisticNotByteOrder", "en_US", "apple", "Banana", Order::Less},
    {"DigitsOneAtATime", "en_US", "img10.jpg", "img9.jpg", Order::Less},
    {"TrailingDelimiterCounts", "en_US", "/a/b/", "/a/b", Order::Greater},
    {"AccentIsNotCase", "en_US", "resume", "r\xC3\xA9sum\xC3\xA9", Order::Less},
    {"FullWidthIsNotFolded", "en_US", "A", "\xEF\xBC\xA1", Order::Less},              // A, Ａ
    {"FullWidthCaseIsFolded", "en_US", "\xEF\xBC\xA1", "\xEF\xBD\x81", Order::Equal},  // Ａ, ａ
    {"KanaTypeIsNotFolded", "en_US", "\xE3\x81\x82", "\xE3\x82\xA2", Order::Less},     // あ, ア
    {"KanaWidthIsNotFolded", "en_US", "\xE3\x82\xA2", "\xEF\xBD\xB1", Order::Less},    // ア, ｱ
    {"JapaneseKanaType", "ja_JP", "\xE3\x81\x82", "\xE3\x82\xA2", Order::Less},
    {"JapaneseKanaWidth", "ja_JP", "\xE3\x82\xA2", "\xEF\xBD\xB1", Order::Less},
    {"JapaneseCaseIsIgnored", "ja_JP", "Photos", "photos", Order::Equal},
    {"GermanSharpS", "de_DE", "STRASSE", "stra\xC3\x9F" "e", Order::Equal},
    {"SwedishAfterZ", "sv_SE", "\xC3\xA4pple", "zebra", Order::Greater},
    {"InvalidUtf8StillSorts", "en_US", "\xFF\xFE.jpg", "a.jpg", Order::Greater},
    {"EmptyFirst", "en_US", "", "a", Order::Less},
};

INSTANTIATE_TEST_SUITE_P(Locales, Collation, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Collation, InvalidUtf8NamesGetKeysLikeTheirReplacement) {
    // Two different invalid names may share a key: the Entry list keeps
    // them apart by their bytes, not the collator.
    const IcuCollator collator("en_US");
    // The differing bytes FF and FE must give equal keys, and the next check rules out that both
    // are merely empty.
    EXPECT_EQ(collator.sortKey("\xFF.jpg"), collator.sortKey("\xFE.jpg"));
    EXPECT_FALSE(collator.sortKey("\xFF.jpg").empty());
}

TEST(Collation, KeysHoldNoTerminator) {
    const IcuCollator collator("en_US");
    const std::string key = collator.sortKey("abc");
    ASSERT_FALSE(key.empty());
    EXPECT_NE(key.back(), '\0');
    // A prefix sorts first, which a stray terminator would not change but a
    // missing level separator would.
    EXPECT_LT(collator.sortKey("ab"), key);
}

TEST(Collation, UserCollatorFollowsTheEnvironmentLocale) {
    const Collator& collator = userCollator();
    // Comparing addresses shows that repeated calls return the same object.
    EXPECT_EQ(&collator, &userCollator());
    EXPECT_EQ(compare(collator, "Photos", "photos"), Order::Equal);
    EXPECT_EQ(compare(collator, "img10.jpg", "img9.jpg"), Order::Less);
    EXPECT_EQ(compare(collator, "apple", "Banana"), Order::Less);
}

TEST(Collation, LongTextsGetWholeKeys) {
    const IcuCollator collator("en_US");
    const std::string longer(5000, 'x');
    // The texts differ only in character 5001, so keys cut short would compare equal.
    EXPECT_LT(collator.sortKey(longer + "a"), collator.sortKey(longer + "b"));
    // Folding that lengthens text (ß to ss) past any first guess of a size.
    const std::string sharp = [] {
        std::string s;
        for (int i = 0; i < 3000; ++i) s += "\xC3\x9F";
        return s;
    }();
    // 3000 ß fold to 6000 s, so both keys must match in full.
    EXPECT_EQ(collator.sortKey(sharp), collator.sortKey(std::string(6000, 's')));
}

}  // namespace
}  // namespace sorvane::platform
