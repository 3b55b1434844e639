#pragma once

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "browser/RowList.h"

namespace sorvane::win32 {

// One of the main window's list boxes: owner-drawn rows of fixed height,
// each row a full path (bytes) and a flag kept beside the box, so that the
// box itself stores no text. Rows set or removed here raise no selection
// event (LB_SETCURSEL and LB_DELETESTRING notify nobody); the user's own
// changes come as LBN_SELCHANGE to the parent.
class RowListBox final : public RowList {
public:
    static constexpr int kRowHeight = 16;

    // Makes the box as a child of `parent` with the control id `id`.
    RowListBox(HWND parent, int id);

    [[nodiscard]] HWND handle() const { return hwnd_; }

    void fill(const EntryList& entries) override;
    [[nodiscard]] int rowCount() const override;
    [[nodiscard]] std::string rowPath(int row) const override;
    [[nodiscard]] int rowFlag(int row) const override;
    [[nodiscard]] int selectedRow() const override;
    void setSelectedRow(int row) override;
    void removeRow(int row) override;

    // A typed character (WM_CHARTOITEM): selects the first row whose full
    // path begins, ignoring case, with everything typed since the last pause
    // of 500 ms or more, and then calls `selected` (also when that row was
    // already selected); no match keeps the selection. `time` is the
    // message's time in milliseconds.
    void typed(wchar_t character, DWORD time, const std::function<void()>& selected);

private:
    HWND hwnd_;
    std::vector<std::string> paths_;
    std::vector<int> flags_;
    std::wstring typed_;
    DWORD lastTyped_ = 0;
};

}  // namespace sorvane::win32
