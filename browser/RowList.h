#pragma once

#include <string>

namespace sorvane {

class EntryList;

// The rows of one list box as the browser sees them: each row stores a full
// path and a flag. Nothing done through this interface raises the list's
// selection event; only the user's own selection changes do.
class RowList {
public:
    virtual ~RowList() = default;

    // Suspend redrawing, remove all rows (no row is selected afterwards),
    // append one row per entry in the list's order, resume and repaint.
    virtual void fill(const EntryList& entries) = 0;
    [[nodiscard]] virtual int rowCount() const = 0;
    [[nodiscard]] virtual std::string rowPath(int row) const = 0;
    [[nodiscard]] virtual int rowFlag(int row) const = 0;
    // -1 when no row is selected.
    [[nodiscard]] virtual int selectedRow() const = 0;
    // -1 clears the selection.
    virtual void setSelectedRow(int row) = 0;
    // An index that names no row removes nothing.
    virtual void removeRow(int row) = 0;
};

}  // namespace sorvane
