/*
 * Fills EntryList objects and checks that they read back in the collator's order, with duplicates
 * dropped and paths still paired with their flags. Small cases spell out the expected rows; larger
 * ones compare the list with insertByBisection, a slow reference that orders by whole-path keys.
 * Both sides must receive the same pairs in the same order, because the first of several
 * duplicates decides the flag. contents turns a list into plain pairs, so one comparison covers
 * order, paths and flags.
 */
#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "browser/EntryList.h"
#include "platform/linux/IcuCollator.h"

namespace sorvane {
namespace {

using Duplicates = EntryList::Duplicates;

// Built on first use and kept until the program ends, so the reference stays valid for the lists
// of all tests.
const platform::IcuCollator& collator() {
    static const platform::IcuCollator instance("en_US");
    return instance;
}

std::vector<std::pair<std::string, int>> contents(const EntryList& list) {
    std::vector<std::pair<std::string, int>> result;
    for (int i = 0; i < list.count(); ++i) result.emplace_back(list.path(i), list.flag(i));
    return result;
}

using Contents = std::vector<std::pair<std::string, int>>;

// Reads between two rounds of adding, so the later entries must fit into an order already read
// out. Digits compare one by one: '1' sorts before '9', which puts img10 at index 3 and img9 at
// index 4.
TEST(EntryList, KeepsLocaleOrderWhateverTheOrderOfAdding) {
    EntryList list(collator(), Duplicates::CompareEqual);
    list.add("/p/c/", 1);
    list.add("/p/A/", 0);
    list.add("/p/b/", 1);
    EXPECT_EQ(contents(list), (Contents{{"/p/A/", 0}, {"/p/b/", 1}, {"/p/c/", 1}}));
    list.add("/p/img9.jpg");
    list.add("/p/img10.jpg");
    EXPECT_EQ(list.path(0), "/p/A/");
    EXPECT_EQ(list.path(3), "/p/img10.jpg");
    EXPECT_EQ(list.path(4), "/p/img9.jpg");
}

// One run: the rows to add, the result add() must give for each, and the rows left at the end.
// accepted needs as many values as added, since the vectors are compared whole.
struct DuplicateCase {
    const char* name;
    Duplicates duplicates;
    std::vector<std::pair<std::string, int>> added;
    std::vector<bool> accepted;
    Contents expected;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }

class EntryListDuplicates : public ::testing::TestWithParam<DuplicateCase> {};

// Checks the return value of add() too: true for a path that went in, false for one dropped as a
// duplicate, whose flag is then ignored.
TEST_P(EntryListDuplicates, FirstAddedWins) {
    const DuplicateCase& c = GetParam();
    EntryList list(collator(), c.duplicates);
    std::vector<bool> accepted;
    for (const auto& [path, flag] : c.added) accepted.push_back(list.add(path, flag));
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(contents(list), c.expected);
}

// Paths that differ in case alone get equal sort keys here, so the mode decides. CompareEqual
// treats them as one: Photos goes in with flag 1, then photos and PHOTOS are refused.
// ByteIdentical keeps both and orders them by bytes, 'P' (0x50) before 'p' (0x70), while apple and
// zoo still sort around them by locale.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryListDuplicates,
    ::testing::Values(DuplicateCase{"WindowsCaseVariantsAreOne",
                                    Duplicates::CompareEqual,
                                    {{"/p/Photos/", 1}, {"/p/photos/", 0}, {"/p/PHOTOS/", 0}},
                                    {true, false, false},
                                    {{"/p/Photos/", 1}}},
                      DuplicateCase{"WindowsSamePathKeepsFirstFlag",
                                    Duplicates::CompareEqual,
                                    {{"/p/a/", 0}, {"/p/a/", 1}},
                                    {true, false},
                                    {{"/p/a/", 0}}},
                      DuplicateCase{"PosixCaseVariantsAreTwoOrderedByBytes",
                                    Duplicates::ByteIdentical,
                                    {{"/p/photos/", 0}, {"/p/Photos/", 1}, {"/p/apple/", 0}, {"/p/zoo/", 0}},
                                    {true, true, true, true},
                                    {{"/p/apple/", 0}, {"/p/Photos/", 1}, {"/p/photos/", 0}, {"/p/zoo/", 0}}},
                      DuplicateCase{"PosixSameBytesAreOneKeepingFirstFlag",
                                    Duplicates::ByteIdentical,
                                    {{"/p/a/", 1}, {"/p/A/", 0}, {"/p/a/", 0}},
                                    {true, true, false},
                                    {{"/p/A/", 0}, {"/p/a/", 1}}},
                      DuplicateCase{"PosixInvalidUtf8NamesStayApart",
                                    Duplicates::ByteIdentical,
                                    {{"/p/\xFF\xFE.jpg", 0}, {"/p/\xFE\xFF.jpg", 0}, {"/p/\xFF\xFE.jpg", 0}},
                                    {true, true, false},
                                    {{"/p/\xFE\xFF.jpg", 0}, {"/p/\xFF\xFE.jpg", 0}}},
                      DuplicateCase{"WindowsWidthIsNoDuplicate",
                                    Duplicates::CompareEqual,
                                    {{"/p/A", 0}, {"/p/\xEF\xBC\xA1", 0}},
                                    {true, true},
                                    {{"/p/A", 0}, {"/p/\xEF\xBC\xA1", 0}}}),
    [](const auto& param) { return std::string(param.param.name); });

// Alternates reads and changes, so an order worked out for one read must not serve again after an
// add or clear(). An add without a flag stores 0.
TEST(EntryList, ReadsStayRightAcrossChangesAndClear) {
    EntryList list(collator(), Duplicates::ByteIdentical);
    EXPECT_EQ(list.count(), 0);
    list.add("/b");
    EXPECT_EQ(list.path(0), "/b");
    list.add("/a", 1);  // after a read: the next read sees it in place
    EXPECT_EQ(contents(list), (Contents{{"/a", 1}, {"/b", 0}}));
    list.clear();
    EXPECT_EQ(list.count(), 0);
    list.add("/c");
    EXPECT_EQ(contents(list), (Contents{{"/c", 0}}));
}

// Index 1 is the first position past a one-entry list. Paths outside come back empty and flags 0,
// rather than as an error.
TEST(EntryList, PositionsOutsideTheListGiveNothing) {
    EntryList list(collator(), Duplicates::CompareEqual);
    list.add("/a", 1);
    EXPECT_EQ(list.path(-1), "");
    EXPECT_EQ(list.path(1), "");
    EXPECT_EQ(list.flag(1), 0);
    EXPECT_EQ(list.flag(-5), 0);
}

// Covers move construction and move assignment onto an existing list. The moved-from lists are not
// read again, so nothing here depends on what they then hold.
TEST(EntryList, MovesItsEntries) {
    EntryList list(collator(), Duplicates::CompareEqual);
    list.add("/a", 1);
    EntryList moved(std::move(list));
    EXPECT_EQ(contents(moved), (Contents{{"/a", 1}}));
    EntryList other(collator(), Duplicates::CompareEqual);
    other = std::move(moved);
    EXPECT_EQ(contents(other), (Contents{{"/a", 1}}));
}

// The list must read back exactly as the plain rule builds it: bisect, by
// whole-path keys, for the first position whose path compares greater than
// or equal, drop the new path when the entry there is its duplicate, else
// insert there.
Contents insertByBisection(const platform::Collator& collator,
                           const std::vector<std::pair<std::string, int>>& added, Duplicates duplicates) {
    struct Item {
        std::string key;
        std::string path;
        int flag;
    };
    // With CompareEqual, equal keys make neither item less, which is what marks duplicates.
    // ByteIdentical breaks the tie by path bytes: in en_US "/p/A/" and "/p/a/" share a key, yet
    // 'A' (0x41) comes before 'a' (0x61), so both stay.
    const auto less = [&](const Item& a, const Item& b) {
        if (a.key != b.key) return a.key < b.key;
        return duplicates == Duplicates::ByteIdentical && a.path < b.path;
    };
    // Stays sorted under less and free of duplicates after each pass; std::lower_bound relies on
    // that order.
    std::vector<Item> items;
    for (const auto& [path, flag] : added) {
        Item item{collator.sortKey(path), path, flag};
        auto at = std::lower_bound(items.begin(), items.end(), item, less);
        // lower_bound guarantees that *at is not less than item. If item is not less than *at
        // either, they are duplicates, and the earlier one stays with its flag.
        if (at != items.end() && !less(item, *at)) continue;
        items.insert(at, item);
    }
    Contents result;
    for (const Item& item : items) result.emplace_back(item.path, item.flag);
    return result;
}

struct BisectionCase {
    const char* name;
    const char* locale;
    Duplicates duplicates;
    bool oneFolder;  // every path in one folder, as in a listing
    unsigned seed;
};

void PrintTo(const BisectionCase& c, std::ostream* os) { *os << c.name; }

class EntryListAgainstBisection : public ::testing::TestWithParam<BisectionCase> {};

// Pieces that join across their neighbours in some locale: Czech ch,
// Danish aa, a combining acute, the kana length mark, sharp s, case
// variants, a delimiter, and the two bytes of é alone (not UTF-8).
const std::vector<std::string> kPieces = {"a",
                                          "A",
                                          "b",
                                          "c",
                                          "h",
                                          "ch",
                                          "aa",
                                          "e",
                                          "\xC3",
                                          "\xA9",
                                          "\xCC\x81",
                                          "\xE3\x82\xA2",
                                          "\xE3\x83\xBC",
                                          "ss",
                                          "\xC3\x9F",
                                          "/",
                                          "-",
                                          "1",
                                          "10"};

const std::vector<std::string> kStarts = {"a", "A", "b", "h", "e", "1", "-", "\xE3\x82\xA2", "\xC3\x9F"};

// Draws short paths from few pieces, so repeats occur and test the duplicate rule along with the
// order. Flags alternate with i, so keeping the later of two duplicates can show up as a wrong
// flag.
TEST_P(EntryListAgainstBisection, ReadsBackTheSameOrder) {
    const BisectionCase& c = GetParam();
    const platform::IcuCollator localeCollator(c.locale);
    std::mt19937 random(c.seed);
    std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
    // Zero pieces are allowed: a mixed path is then just "/", and a one-folder name is its
    // starting piece alone.
    std::uniform_int_distribution<int> length(0, 4);
    std::vector<std::pair<std::string, int>> added;
    std::uniform_int_distribution<std::size_t> pickStart(0, kStarts.size() - 1);
    for (int i = 0; i < 300; ++i) {
        std::string path = c.oneFolder ? "/photos/2004/" : "/";
        // In one folder, names begin with a character that joins with
        // nothing before it, as most names do, so the list keeps leaving
        // the folder out of its keys; mixed lists begin anyhow.
        if (c.oneFolder) path += kStarts[pickStart(random)];
        for (int n = length(random); n > 0; --n) {
            const std::string& piece = kPieces[pick(random)];
            // A delimiter drawn in a one-folder case is skipped, as it would put the name in a
            // subfolder. Drawing "a", "/", "b" after the start "h" gives "/photos/2004/hab".
            if (!c.oneFolder || piece != "/") path += piece;
        }
        if (c.oneFolder && i % 3 == 0) path += "/";  // a folder entry
        added.emplace_back(path, i % 2);
    }
    EntryList list(localeCollator, c.duplicates);
    for (const auto& [path, flag] : added) list.add(path, flag);
    EXPECT_EQ(contents(list), insertByBisection(localeCollator, added, c.duplicates));
    // Read, add more, read again.
    list.add("/photos/2004/zz", 1);
    // Lies outside /photos/2004/, so in the one-folder cases the order must still hold once the
    // entries no longer share a folder.
    list.add("/elsewhere", 0);
    added.emplace_back("/photos/2004/zz", 1);
    added.emplace_back("/elsewhere", 0);
    EXPECT_EQ(contents(list), insertByBisection(localeCollator, added, c.duplicates));
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, EntryListAgainstBisection,
    ::testing::Values(
        BisectionCase{"EnglishCompareEqualMixed", "en_US", Duplicates::CompareEqual, false, 1},
        BisectionCase{"EnglishByteIdenticalMixed", "en_US", Duplicates::ByteIdentical, false, 2},
        BisectionCase{"EnglishCompareEqualOneFolder", "en_US", Duplicates::CompareEqual, true, 3},
        BisectionCase{"EnglishByteIdenticalOneFolder", "en_US", Duplicates::ByteIdentical, true, 4},
        BisectionCase{"CzechOneFolder", "cs_CZ", Duplicates::ByteIdentical, true, 5},
        BisectionCase{"DanishOneFolder", "da_DK", Duplicates::CompareEqual, true, 6},
        BisectionCase{"JapaneseOneFolder", "ja_JP", Duplicates::ByteIdentical, true, 7},
        BisectionCase{"CanadianFrenchOneFolder", "fr_CA", Duplicates::ByteIdentical, true, 8},
        BisectionCase{"PosixLocaleOneFolder", "en_US_POSIX", Duplicates::ByteIdentical, true, 9},
        BisectionCase{"SpanishTraditionalMixed", "es_ES@collation=traditional", Duplicates::CompareEqual,
                      false, 10}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(EntryList, ManyEntriesInOneFolder) {
    // Enough to grow the duplicate table several times and to need the
    // sort's fallback where the leading key bytes agree.
    EntryList list(collator(), Duplicates::ByteIdentical);
    std::vector<std::pair<std::string, int>> added;
    for (int i = 0; i < 3000; ++i) {
        // 7 and 1000 share no factor, so each number turns up three times, 1000 passes apart. As
        // 1000 % 3 is 1, exactly one of the three gets .JPG: number 7 comes from i = 1 and 1001
        // with .jpg and from i = 2001 with .JPG.
        const std::string path = "/d/IMG_" + std::to_string(i * 7 % 1000) + (i % 3 == 0 ? ".JPG" : ".jpg");
        added.emplace_back(path, 0);
        list.add(path);
    }
    EXPECT_EQ(contents(list), insertByBisection(collator(), added, Duplicates::ByteIdentical));
    // One .JPG and one .jpg name remain for each of the 1000 numbers; the second .jpg is a
    // byte-identical duplicate.
    EXPECT_EQ(list.count(), 2000);
}

}  // namespace
}  // namespace sorvane
