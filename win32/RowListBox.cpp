/*
 * Keeps the paths and flags of the rows in two vectors that match the system list box index for
 * index, while the box holds the selection and rows without text. Filling and removing change all
 * three together, and row numbers are checked against the vectors. Typed characters gather into a
 * prefix that is searched for from the top.
 */
#include "win32/RowListBox.h"

#include "browser/EntryList.h"
#include "platform/windows_rules/WideText.h"

namespace sorvane::win32 {

namespace {

constexpr DWORD kTypingPause = 500;

bool beginsWithIgnoringCase(const std::wstring& text, const std::wstring& prefix) {
    // Must come first: the comparison reads as many characters of the text as the prefix has.
    if (text.size() < prefix.size()) return false;
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.c_str(),
                            static_cast<int>(prefix.size()), prefix.c_str(),
                            static_cast<int>(prefix.size())) == CSTR_EQUAL;
}

}  // namespace

RowListBox::RowListBox(HWND parent, int id)
    : hwnd_(::CreateWindowExW(0, L"LISTBOX", L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                                  LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT,
                              0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              ::GetModuleHandleW(nullptr), nullptr)) {
    ::SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, kRowHeight);
}

// Redrawing is off while rows are added, so the box is painted once at the end. The reset also
// drops the selection, which is not restored here.
void RowListBox::fill(const EntryList& entries) {
    ::SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    paths_.clear();
    flags_.clear();
    for (int i = 0; i < entries.count(); ++i) {
        paths_.push_back(entries.path(i));
        flags_.push_back(entries.flag(i));
        // The row's item data is unused: what it shows is worked out from
        // its path when it is drawn.
        ::SendMessageW(hwnd_, LB_ADDSTRING, 0, 0);
    }
    ::SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hwnd_, nullptr, TRUE);
}

int RowListBox::rowCount() const { return static_cast<int>(paths_.size()); }

std::string RowListBox::rowPath(int row) const {
    // A row out of range gives an empty path, so the -1 of selectedRow may be passed straight in.
    return row >= 0 && row < rowCount() ? paths_[static_cast<std::size_t>(row)] : std::string();
}

int RowListBox::rowFlag(int row) const {
    return row >= 0 && row < rowCount() ? flags_[static_cast<std::size_t>(row)] : 0;
}

int RowListBox::selectedRow() const {
    const LRESULT row = ::SendMessageW(hwnd_, LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? -1 : static_cast<int>(row);
}

// A row out of range clears the selection.
void RowListBox::setSelectedRow(int row) {
    ::SendMessageW(hwnd_, LB_SETCURSEL,
                   row >= 0 && row < rowCount() ? static_cast<WPARAM>(row) : static_cast<WPARAM>(-1), 0);
}

void RowListBox::removeRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    ::SendMessageW(hwnd_, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    paths_.erase(paths_.begin() + row);
    flags_.erase(flags_.begin() + row);
}

void RowListBox::typed(wchar_t character, DWORD time, const std::function<void()>& selected) {
    // The unsigned difference survives the wrap of the tick count: from 0xFFFFFF00 to 0x64 is 356
    // ms, so the prefix goes on.
    if (typed_.empty() || time - lastTyped_ >= kTypingPause) typed_.clear();
    typed_ += character;
    lastTyped_ = time;
    // The search starts at the top, not at the selection, so typing a letter twice looks for the
    // doubled letter and not for the next match. A prefix without a match is kept, and further
    // characters extend it until a pause.
    for (int row = 0; row < rowCount(); ++row) {
        if (!beginsWithIgnoringCase(platform::wideOfBytes(paths_[static_cast<std::size_t>(row)]), typed_))
            continue;
        setSelectedRow(row);
        selected();
        return;
    }
}

}  // namespace sorvane::win32
