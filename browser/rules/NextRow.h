#pragma once

namespace sorvane {

// The row to select after row `removedRow` of a list has been removed and
// `rowCount` rows remain: the row that moved up into its place, or the new
// last row when the removed row was the last, or -1 when the list is now
// empty. No row was selected (-1) stays no row.
[[nodiscard]] constexpr int NextRowAfterRemoval(int removedRow, int rowCount) {
    if (removedRow < 0) return -1;
    return removedRow >= rowCount ? rowCount - 1 : removedRow;
}

}  // namespace sorvane
