/*
 * Checks which row is selected after a removal: the same index, now held by the row that moved up,
 * or the last row when the index is past the end, and -1 when none was selected or none is left.
 */
#include <gtest/gtest.h>

#include "browser/rules/NextRow.h"

namespace sorvane {
namespace {

struct NextRowCase {
    int removed;
    // Counted after the removal: taking index 2 from three rows leaves 2, so the selection falls
    // back to index 1.
    int rowsLeft;
    int next;
};

void PrintTo(const NextRowCase& c, std::ostream* out) {
    *out << "removed " << c.removed << ", " << c.rowsLeft << " rows left";
}

class NextRowTest : public ::testing::TestWithParam<NextRowCase> {};

TEST_P(NextRowTest, SelectsTheRowThatMovedUpOrTheNewLast) {
    EXPECT_EQ(NextRowAfterRemoval(GetParam().removed, GetParam().rowsLeft), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Rows, NextRowTest,
                         ::testing::Values(NextRowCase{0, 2, 0},    // first of three
                                           NextRowCase{1, 2, 1},    // middle
                                           NextRowCase{2, 2, 1},    // last
                                           NextRowCase{0, 0, -1},   // only row
                                           NextRowCase{-1, 0, -1},  // none selected, empty
                                           NextRowCase{-1, 3, -1},  // none selected, rows left
                                           NextRowCase{5, 2, 1}));  // beyond the end

}  // namespace
}  // namespace sorvane
