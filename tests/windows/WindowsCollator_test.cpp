/*
 * Compares the order of the collator's sort keys with the answer CompareStringW gives for the same
 * two strings. Each pair is widened for the system call, while the collator gets the original
 * bytes. The system's answer is first checked against the expected one, then serves as the measure
 * for the keys. A separate test checks that appending a key to a buffer and asking for it alone
 * give the same bytes.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/Collator.h"
#include "platform/windows_rules/WideText.h"

// The Entry list orders by keys; the keys must order exactly as the
// system's own comparison, CompareStringW with NORM_IGNORECASE, does.
namespace sorvane::platform {
namespace {

struct OrderCase {
    const char* label;
    std::string left;
    std::string right;
    int expected;  // -1 left first, 0 the same entry, 1 right first; 2 apart, in the locale's order
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.label; }

// compare() promises just the sign of its result, not its size, so this brings it to -1, 0 or 1:
// for -7 it is 0 - 1 = -1.
int sign(int value) { return (value > 0) - (value < 0); }

class UserOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(UserOrder, KeysOrderAsCompareStringW) {
    const OrderCase& c = GetParam();
    const std::wstring left = wideOfBytes(c.left);
    const std::wstring right = wideOfBytes(c.right);
    const int system =
        ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, left.c_str(), static_cast<int>(left.size()),
                         right.c_str(), static_cast<int>(right.size()));
    // CompareStringW returns 0 on failure and 1, 2 or 3 for less, equal and greater. Subtracting
    // CSTR_EQUAL (2) gives -1, 0 or 1, so a failure must stop here before it turns into -2.
    ASSERT_NE(system, 0);
    if (c.expected == 2)
        EXPECT_NE(system, CSTR_EQUAL);
    else
        EXPECT_EQ(system - CSTR_EQUAL, c.expected);
    const Collator& collator = userCollator();
    EXPECT_EQ(sign(collator.sortKey(c.left).compare(collator.sortKey(c.right))), system - CSTR_EQUAL);
}

INSTANTIATE_TEST_SUITE_P(Pairs, UserOrder,
                         ::testing::Values(OrderCase{"case folded", "Photos", "photos", 0},
                                           OrderCase{"case folded in a path", "C:\\A\\", "c:\\a\\", 0},
                                           OrderCase{"letters before case", "apple", "Banana", -1},
                                           OrderCase{"digit by digit", "img10.jpg", "img9.jpg", -1},
                                           // Ａ (full width) and A stay apart, as do あ and ア.
                                           OrderCase{"width significant", "\xEF\xBC\xA1", "A", 2},
                                           OrderCase{"kana type significant", "\xE3\x81\x82", "\xE3\x82\xA2",
                                                     2},
                                           OrderCase{"trailing delimiter counts", "C:\\a\\", "C:\\a", 1},
                                           OrderCase{"non-BMP", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", -1}));

TEST(UserCollator, AppendsTheSameKeyItGivesAlone) {
    const Collator& collator = userCollator();
    // The buffer starts with text so that a key that replaced it, instead of following it, would
    // show.
    std::string keys = "prefix";
    collator.appendSortKey("\xE5\x86\x99\xE7\x9C\x9F.jpg", keys);
    EXPECT_EQ(keys, "prefix" + collator.sortKey("\xE5\x86\x99\xE7\x9C\x9F.jpg"));
    EXPECT_FALSE(collator.sortKey("a").empty());
}

}  // namespace
}  // namespace sorvane::platform
