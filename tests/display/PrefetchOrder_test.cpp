/*
 * Checks which rows prefetchRows picks around the current one: up to three in the direction of
 * travel, nearest first, then one behind.
 */
#include "display/core/PrefetchOrder.h"

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

struct OrderCase {
    // Becomes part of the GoogleTest name, so it must be unique and without spaces.
    const char* name;
    int current;
    // Only a value above `current` turns the order upwards; -1 or the same row goes down.
    int previous;
    int count;
    std::vector<int> expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class PrefetchOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(PrefetchOrderTest, RowsAsTheTableSays) {
    const OrderCase& c = GetParam();
    EXPECT_EQ(prefetchRows(c.current, c.previous, c.count), c.expected);
}

// The row behind adjoins `current`: jumping from 2 to 10 ends with 9, not 2. Rows outside the list
// are dropped.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrefetchOrderTest,
    testing::Values(OrderCase{"Down", 5, 4, 20, {6, 7, 8, 4}}, OrderCase{"Up", 5, 6, 20, {4, 3, 2, 6}},
                    OrderCase{"FirstShowingGoesDown", 0, -1, 20, {1, 2, 3}},
                    OrderCase{"SameRowAgainGoesDown", 5, 5, 20, {6, 7, 8, 4}},
                    OrderCase{"JumpDown", 10, 2, 20, {11, 12, 13, 9}},
                    OrderCase{"NearTheEnd", 18, 17, 20, {19, 17}}, OrderCase{"UpAtTheTop", 1, 2, 20, {0, 2}},
                    OrderCase{"OneRow", 0, -1, 1, {}}, OrderCase{"NoRowSelected", -1, 3, 20, {}},
                    OrderCase{"RowBeyondTheList", 20, 19, 20, {}}),
    [](const testing::TestParamInfo<OrderCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
