/*
 * Counts outward from the current row, ahead before behind, dropping rows that fall outside the
 * list.
 */
#include "display/core/PrefetchOrder.h"

namespace sorvane {

namespace {

constexpr int kAhead = 3;
constexpr int kBehind = 1;

}  // namespace

std::vector<int> prefetchRows(int current, int previous, int count) {
    std::vector<int> rows;
    if (current < 0 || current >= count) return rows;
    const int step = current < previous ? -1 : 1;
    auto add = [&](int row) {
        if (row >= 0 && row < count) rows.push_back(row);
    };
    // Moving from row 5 to 4 of 10 gives 3, 2, 1, then 5.
    for (int i = 1; i <= kAhead; ++i) add(current + i * step);
    for (int i = 1; i <= kBehind; ++i) add(current - i * step);
    return rows;
}

}  // namespace sorvane
