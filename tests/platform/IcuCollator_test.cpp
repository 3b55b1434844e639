#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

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
    const int order = collator.sortKey(a).compare(collator.sortKey(b));
    return order < 0 ? Order::Less : order == 0 ? Order::Equal : Order::Greater;
}

class Collation : public ::testing::TestWithParam<CollationCase> {};

TEST_P(Collation, OrdersAsTheLocaleDoesWithCaseFolded) {
    const CollationCase& c = GetParam();
    const IcuCollator collator(c.locale);
    EXPECT_EQ(compare(collator, c.a, c.b), c.expected);
    // The order is antisymmetric.
    const Order reversed = c.expected == Order::Less      ? Order::Greater
                           : c.expected == Order::Greater ? Order::Less
                                                          : Order::Equal;
    EXPECT_EQ(compare(collator, c.b, c.a), reversed);
}

const CollationCase kCases[] = {
    {"CaseIsIgnored", "en_US", "Photos", "photos", Order::Equal},
    {"CaseIsIgnoredWholePath", "en_US", "/home/U/PHOTOS/", "/home/u/photos/", Order::Equal},
    {"LinguisticNotByteOrder", "en_US", "apple", "Banana", Order::Less},
    {"DigitsOneAtATime", "en_US", "img10.jpg", "img9.jpg", Order::Less},
    {"TrailingDelimiterCounts", "en_US", "/a/b/", "/a/b", Order::Greater},
    {"AccentIsNotCase", "en_US", "resume", "r\xC3\xA9sum\xC3\xA9", Order::Less},
    {"FullWidthIsNotFolded", "en_US", "A", "\xEF\xBC\xA1", Order::Less},               // A, Ａ
    {"FullWidthCaseIsFolded", "en_US", "\xEF\xBC\xA1", "\xEF\xBD\x81", Order::Equal},  // Ａ, ａ
    {"KanaTypeIsNotFolded", "en_US", "\xE3\x81\x82", "\xE3\x82\xA2", Order::Less},     // あ, ア
    {"KanaWidthIsNotFolded", "en_US", "\xE3\x82\xA2", "\xEF\xBD\xB1", Order::Less},    // ア, ｱ
    {"JapaneseKanaType", "ja_JP", "\xE3\x81\x82", "\xE3\x82\xA2", Order::Less},
    {"JapaneseKanaWidth", "ja_JP", "\xE3\x82\xA2", "\xEF\xBD\xB1", Order::Less},
    {"JapaneseCaseIsIgnored", "ja_JP", "Photos", "photos", Order::Equal},
    {"GermanSharpS", "de_DE", "STRASSE",
     "stra\xC3\x9F"
     "e",
     Order::Equal},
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

// The user's collator is made once, for the locale that the environment
// names; each locale is therefore tried in a process of its own, this test
// program run again with one test and the locale set.
constexpr const char* kLocaleChildVariable = "SORVANE_COLLATION_CHILD";

TEST(Collation, UserCollatorOfTheChildProcess) {
    const char* expected = std::getenv(kLocaleChildVariable);
    if (expected == nullptr)
        GTEST_SKIP() << "runs only as the child of UserCollatorFollowsTheEnvironmentLocale";
    const Collator& collator = userCollator();
    EXPECT_EQ(&collator, &userCollator());
    EXPECT_EQ(compare(collator, "Photos", "photos"), Order::Equal);
    EXPECT_EQ(compare(collator, "img10.jpg", "img9.jpg"), Order::Less);
    // Swedish sorts a-umlaut after z, the other locales beside a.
    EXPECT_EQ(compare(collator, "\xC3\xA4pple.jpg", "zebra.jpg"),
              std::string(expected) == "after" ? Order::Greater : Order::Less);
}

TEST(Collation, UserCollatorFollowsTheEnvironmentLocale) {
    struct LocaleCase {
        const char* environment;
        const char* umlautSorts;
    };
    const LocaleCase cases[] = {
        {"LC_ALL=sv_SE.UTF-8", "after"},
        {"LC_ALL=de_DE.UTF-8", "before"},
        {"LANG=sv_SE.UTF-8", "after"},
        {"LC_ALL=en_US.UTF-8 LANG=sv_SE.UTF-8", "before"},
    };
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.environment);
        const std::string command = std::string("env -u LC_ALL -u LC_MESSAGES -u LC_COLLATE -u LANG ") +
                                    c.environment + " " + kLocaleChildVariable + "=" + c.umlautSorts + " '" +
                                    self + "' --gtest_filter=Collation.UserCollatorOfTheChildProcess 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        EXPECT_EQ(::pclose(pipe), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }
}

TEST(Collation, LongTextsGetWholeKeys) {
    const IcuCollator collator("en_US");
    const std::string longer(5000, 'x');
    EXPECT_LT(collator.sortKey(longer + "a"), collator.sortKey(longer + "b"));
    // Folding that lengthens text (ß to ss) past any first guess of a size.
    const std::string sharp = [] {
        std::string s;
        for (int i = 0; i < 3000; ++i) s += "\xC3\x9F";
        return s;
    }();
    EXPECT_EQ(collator.sortKey(sharp), collator.sortKey(std::string(6000, 's')));
}

// Texts that share a beginning may be keyed by the rest alone where the
// collator says so: the partial keys must order and equate them exactly as
// the whole keys do.
class SplitKeys : public ::testing::TestWithParam<const char*> {};

TEST_P(SplitKeys, OrderAsWholeKeysWhereverAllowed) {
    const IcuCollator collator(GetParam());
    const std::vector<std::string> pieces = {
        "a",        "A", "c", "h", "ch", "aa",  "e", "\xCC\x81", "\xE3\x82\xA2", "\xE3\x83\xBC",
        "\xC3\x9F", "s", "1", "-", "/",  "\xFF"};
    const std::string shared = "/photos/2004/";
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::vector<std::string> names;
    for (int i = 0; i < 120; ++i) {
        std::string name;
        for (int n = static_cast<int>(random() % 4); n >= 0; --n) name += pieces[pick(random)];
        names.push_back(name);
    }
    int compared = 0;
    for (const std::string& x : names) {
        if (!collator.splitsAt(shared + x, shared.size())) continue;
        for (const std::string& y : names) {
            if (!collator.splitsAt(shared + y, shared.size())) continue;
            const int whole = collator.sortKey(shared + x).compare(collator.sortKey(shared + y));
            const int partial = collator.sortKey(x).compare(collator.sortKey(y));
            EXPECT_EQ(whole < 0, partial < 0) << x << " / " << y;
            EXPECT_EQ(whole == 0, partial == 0) << x << " / " << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 1000);  // most names may be split
}

INSTANTIATE_TEST_SUITE_P(Locales, SplitKeys,
                         ::testing::Values("en_US", "en_US_POSIX", "cs_CZ", "da_DK", "ja_JP", "th_TH",
                                           "de_DE", "es_ES@collation=traditional"),
                         [](const auto& param) {
                             std::string name = param.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(SplitKeys, RefusedWhereNeighboursJoin) {
    const IcuCollator english("en_US");
    EXPECT_TRUE(english.splitsAt("/d/a.jpg", 3));
    EXPECT_TRUE(english.splitsAt("/d/", 3));            // nothing after the split
    EXPECT_FALSE(english.splitsAt("/d/\xCC\x81", 3));   // a combining mark after it
    EXPECT_FALSE(english.splitsAt("/d\xC3\xA9/x", 4));  // inside a character
    EXPECT_FALSE(english.splitsAt("/d/a", 0));
    EXPECT_FALSE(english.splitsAt("/d/a", 9));
    const IcuCollator czech("cs_CZ");
    EXPECT_FALSE(czech.splitsAt("/d/c/h", 3));  // c begins the letter ch
    // Secondary differences read backwards: a shared beginning is never left out.
    const IcuCollator canadianFrench("fr_CA");
    EXPECT_FALSE(canadianFrench.splitsAt("/d/a.jpg", 3));
}

}  // namespace
}  // namespace sorvane::platform
