/*
 * Builds the main window and routes its input. Key presses come in through TakeKey and menu
 * choices through WM_COMMAND, and both look up items_ and call the handler found there; most
 * handlers pass the work to browser_ or trash_. The browser answers through the BrowserView
 * overrides for caption, preview and cursor. cuedList_ is the list that last took the focus: it
 * decides which list is aqua, which trash item owns Del and where the focus returns on activation.
 */
#include "win32/Main.h"
#include "win32/WindowClass.h"

#include <algorithm>

#include <imm.h>

#include "platform/Application.h"
#include "platform/Collator.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"
#include "platform/RecycleBin.h"
#include "platform/ShellOpen.h"
#include "platform/UserFolders.h"
#include "platform/windows_rules/WideText.h"
#include "win32/Glyphs.h"
#include "win32/Info.h"
#include "win32/MainFont.h"
#include "win32/ShortcutCode.h"
#include "win32/Viewer.h"

namespace sorvane::win32 {

namespace {

constexpr int kListWidth = 153;
// A list dropped at this width or narrower closes to 0.
constexpr int kCollapseWidth = 30;
constexpr int kMinPreviewWidth = 30;
constexpr int kTextLeft = 20;
constexpr COLORREF kAqua = RGB(0, 255, 255);
constexpr RECT kRestored{192, 107, 192 + 696, 107 + 480};

enum MenuId : UINT {
    IdEnterFolder = 100,
    IdLeaveFolder,
    IdRight,
    IdTrashFolder,
    IdFullView = 110,
    IdExecute,
    IdLeft,
    IdTrashFile,
    IdVersion = 120,
};

void registerClass() {
    // The static's initialiser runs once, so further windows do not register the class again.
    static const bool registered =
        registerWindowClass(TForm1::kClassName, IDC_ARROW, ::GetSysColorBrush(COLOR_BTNFACE), true);
    (void)registered;
}

}  // namespace

// One menu command with its key and handler. `enabled` and `code` change at run time for the two
// trash items, and the menu's own text and grey state must be changed with them, as setTrashItem
// does.
struct TForm1::MenuItem {
    UINT id;
    const wchar_t* caption;
    const wchar_t* keyName;
    ShortcutCode code;
    void (TForm1::*handler)();
    HMENU menu;
    bool enabled;

    // The tab puts the key name in the menu's right-hand column. An item without a code shows its
    // caption alone, so Del is displayed only where it works at the moment.
    [[nodiscard]] std::wstring text() const {
        std::wstring shown = caption;
        if (code != kNoShortcut) shown += std::wstring(L"\t") + keyName;
        return shown;
    }
};

TForm1::TForm1() : folderWidth_(kListWidth), fileWidth_(kListWidth) {
    registerClass();
    font_ = CreateMainFont();
    ImageList = CreateGlyphList();
    aqua_ = ::CreateSolidBrush(kAqua);
    // The messages sent during creation go to the procedure the class was registered with. The
    // object pointer is stored before the procedure is replaced, so that `procedure` finds its
    // form from the first message on.
    hwnd_ =
        ::CreateWindowExW(0, kClassName, L"Form1", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, kRestored.left,
                          kRestored.top, kRestored.right - kRestored.left, kRestored.bottom - kRestored.top,
                          nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm1::procedure));
    buildMenu();

    // Tab order: the folder list first, so that it takes the focus at the
    // window's first activation.
    ListFolder = std::make_unique<RowListBox>(hwnd_, kListFolderId);
    ListFile = std::make_unique<RowListBox>(hwnd_, kListFileId);
    Splitter2 = std::make_unique<Splitter>(hwnd_, [this](int x) { splitterDropped(2, x); });
    Splitter1 = std::make_unique<Splitter>(hwnd_, [this](int x) { splitterDropped(1, x); });
    // The pane exists before browser_ does, so both callbacks must cope with a null browser: the
    // first then gives an empty path, nextFile an empty list.
    PaintBox = std::make_unique<PreviewPane>(
        hwnd_, [this] { return browser_ != nullptr ? browser_->CurrentPicture() : std::string(); },
        [this] { return nextFile(); });
    // Created without a size: the WM_SIZE that layout() sends makes the bar fit itself to the
    // window's bottom edge.
    Status = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd_, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
    for (HWND list : {ListFolder->handle(), ListFile->handle()}) {
        ::SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        ::ImmAssociateContextEx(list, nullptr, 0);  // no input method while a list has the focus
    }
    layout();

    // From here on each object is given ones made before it: the browser the two lists, the trash
    // commands the browser and the prompt. The order cannot be changed freely.
    prompt_ = std::make_unique<BoxPrompt>(hwnd_);
    browser_ = std::make_unique<Browser>(platform::nativeFileSystem(), platform::userCollator(),
                                         platform::nativePathRules(), *ListFolder, *ListFile, *this);
    trash_ = std::make_unique<TrashCommands>(*browser_, *prompt_, platform::nativeRecycleBin(),
                                             platform::ApplicationTitle());
    browser_->Start(platform::GetSpecialFolder(platform::SpecialFolder::Personal));
}

// After WM_CLOSE the window is already gone and only the GDI objects are left to free. Otherwise
// the object pointer is cleared first, so that the messages of destruction get default handling
// instead of reaching a form being torn down; WM_DESTROY then posts no quit message.
TForm1::~TForm1() {
    if (::IsWindow(hwnd_)) {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
    ::ImageList_Destroy(ImageList);
    ::DeleteObject(aqua_);
    ::DeleteObject(font_);
}

void TForm1::buildMenu() {
    MainMenu = ::CreateMenu();
    HMENU MenuFolder = ::CreatePopupMenu();
    HMENU File1 = ::CreatePopupMenu();
    HMENU MenuHelp = ::CreatePopupMenu();
    ::AppendMenuW(MainMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(MenuFolder), L"フォルダ");
    ::AppendMenuW(MainMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(File1), L"ファイル");
    ::AppendMenuW(MainMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(MenuHelp), L"ヘルプ");
    // Positions matter: the focus handlers address the trash items as items_[3] and items_[7], so
    // a row added above them must move those indices. Both start without a shortcut, and Del is
    // first assigned when a list takes the focus.
    items_ = {
        {IdEnterFolder, L"フォルダに入る", L"Enter", 0x000D, &TForm1::MenuEnterFolderClick, MenuFolder, true},
        {IdLeaveFolder, L"フォルダを出る", L"BkSp", 0x0008, &TForm1::MenuLeaveFolderClick, MenuFolder, true},
        {IdRight, L"ファイル一覧へ", L"Right", 0x0027, &TForm1::MenuRightClick, MenuFolder, true},
        {IdTrashFolder, L"フォルダ削除", L"Del", kNoShortcut, &TForm1::MenuTrashFolderClick, MenuFolder,
         true},
        {IdFullView, L"原寸表示", L"Space", 0x0020, &TForm1::MenuFullViewClick, File1, true},
        {IdExecute, L"関連付けられたビューアで開く", L"F1", 0x0070, &TForm1::MenuExecuteClick, File1, true},
        {IdLeft, L"フォルダ一覧へ", L"Left", 0x0025, &TForm1::MenuLeftClick, File1, true},
        {IdTrashFile, L"ファイル削除", L"Del", kNoShortcut, &TForm1::MenuTrashFileClick, File1, false},
        {IdVersion, L"バージョン", L"", kNoShortcut, &TForm1::MenuVersionClick, MenuHelp, true},
    };
    for (const MenuItem& item : items_)
        ::AppendMenuW(item.menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), item.id,
                      item.text().c_str());
    ::SetMenu(hwnd_, MainMenu);
}

// Places the five panes from left to right over the full height above the status bar. The lists
// keep their stored widths and the preview takes what remains, so resizing the window changes only
// the preview until it reaches 0.
void TForm1::layout() {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    ::SendMessageW(Status, WM_SIZE, 0, 0);
    RECT status{};
    ::GetWindowRect(Status, &status);
    // A minimised window has no client area, which would make this negative without the clamp.
    const int height = std::max(0, static_cast<int>(client.bottom - (status.bottom - status.top)));
    const int width = client.right;
    int x = 0;
    HDWP moves = ::BeginDeferWindowPos(5);
    // DeferWindowPos may return a different handle, so each call must continue with the last
    // result. x advances by the clamped width, which keeps the panes adjoining.
    auto place = [&](HWND child, int paneWidth) {
        moves = ::DeferWindowPos(moves, child, nullptr, x, 0, std::max(0, paneWidth), height,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
        x += std::max(0, paneWidth);
    };
    place(ListFolder->handle(), folderWidth_);
    place(Splitter2->handle(), Splitter::kWidth);
    place(ListFile->handle(), fileWidth_);
    place(Splitter1->handle(), Splitter::kWidth);
    place(PaintBox->handle(), width - x);
    ::EndDeferWindowPos(moves);
}

// Splitter 2 sets the folder list's width, splitter 1 the file list's. The new width is the
// distance from that list's left edge to x, limited so that the other list, both splitters and 30
// pixels of preview still fit. For splitter 2, x = 31 gives a width of 31 if there is room, while
// x = 30 or a negative x closes the list; a later drop further right opens it again.
void TForm1::splitterDropped(int which, int x) {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    const int left = which == 2 ? 0 : folderWidth_ + Splitter::kWidth;
    const int other = which == 2 ? fileWidth_ : folderWidth_;
    const int widest =
        std::max(0, static_cast<int>(client.right) - other - 2 * Splitter::kWidth - kMinPreviewWidth);
    int width = std::min(x - left, widest);
    // Comes after the limit, so a window too narrow to leave more than 30 pixels closes the list
    // as well and no negative width is stored.
    if (width <= kCollapseWidth) width = 0;
    (which == 2 ? folderWidth_ : fileWidth_) = width;
    layout();
}

void TForm1::drawRow(const DRAWITEMSTRUCT& item) {
    RowListBox* list = item.hwndItem == ListFolder->handle() ? ListFolder.get() : ListFile.get();
    HDC dc = item.hDC;
    if (item.itemID == static_cast<UINT>(-1)) {
        // An empty list: the box's own dotted rectangle where the first row
        // would be, the only focus rectangle the lists ever show.
        if ((item.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(dc, &item.rcItem);
        return;
    }
    const int row = static_cast<int>(item.itemID);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    // Must agree with the WM_CTLCOLORLISTBOX answer, which colours the area below the last row.
    HBRUSH background = list == cuedList_ ? aqua_ : ::GetSysColorBrush(COLOR_WINDOW);
    ::FillRect(dc, &item.rcItem, selected ? ::GetSysColorBrush(COLOR_HIGHLIGHT) : background);
    int glyph = Glyph::File;
    if (list == ListFolder.get())
        glyph = list->rowFlag(row) != 0 ? Glyph::FolderWithSubfolders : Glyph::Folder;
    ::ImageList_Draw(ImageList, glyph, dc, item.rcItem.left, item.rcItem.top, ILD_TRANSPARENT);
    const std::wstring name = platform::wideOfBytes(browser_->listing().DisplayName(list->rowPath(row)));
    HGDIOBJ oldFont = ::SelectObject(dc, font_);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // The name starts 20 pixels in, leaving the left for the glyph. DT_NOPREFIX shows an ampersand
    // in a file name as it is, not as an underline.
    RECT text = item.rcItem;
    text.left += kTextLeft;
    ::DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    ::SelectObject(dc, oldFont);
    // No row keeps a focus rectangle: which list has the focus shows
    // through its colour, its row through the selection colours.
}

bool TForm1::TakeKey(const MSG& message) {
    // Keys pressed with Alt arrive as WM_SYSKEYDOWN, so both kinds are looked at.
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    const bool inViewer = Form2 != nullptr && root == Form2->handle();
    if (root != hwnd_ && !inViewer) return false;
    // GetKeyState is negative while a key is down, and it tells the state as of the message being
    // handled, not the present one.
    const ShortcutCode code =
        ShortcutCodeOf(static_cast<unsigned>(message.wParam), ::GetKeyState(VK_SHIFT) < 0,
                       ::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_MENU) < 0);
    for (MenuItem& item : items_) {
        if (item.code == kNoShortcut || item.code != code) continue;
        // While the main window is disabled, as behind a modal box, a matching key does nothing
        // but still counts as used, so it does not go on to the focused control.
        if (item.enabled && ::IsWindowEnabled(hwnd_)) (this->*item.handler)();
        return true;
    }
    if (inViewer) return false;
    // Shift is not tested: with two lists, Tab and Shift+Tab lead to the same place. If neither
    // list has the focus, the folder list gets it.
    if (message.wParam == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0) {
        focusList(::GetFocus() == ListFolder->handle() ? ListFile.get() : ListFolder.get());
        return true;
    }
    return false;
}

// Gives Del to an item or takes it away. TakeKey runs the first item whose code matches, so the
// two trash items must not hold the code together; listGotFocus sees to that by leaving the old
// list before entering the new one. The menu text is rebuilt because it depends on the code.
void TForm1::setTrashItem(MenuItem& item, bool active) {
    item.enabled = active;
    item.code = active ? 0x002E : kNoShortcut;
    ::ModifyMenuW(item.menu, item.id, MF_BYCOMMAND | MF_STRING | (active ? MF_ENABLED : MF_GRAYED), item.id,
                  item.text().c_str());
}

void TForm1::listGotFocus(RowListBox* list) {
    // Only a change of the focused list counts: the window losing and
    // regaining activation leaves the cues as they were.
    if (list == cuedList_) return;
    if (cuedList_ == ListFolder.get()) ListFolderExit();
    if (cuedList_ == ListFile.get()) ListFileExit();
    // The lists are only invalidated by the enter and exit handlers. Their painting comes later
    // and compares against this pointer, so the old list turns white or whatever the window colour
    // is, and the new one aqua.
    cuedList_ = list;
    if (list == ListFolder.get()) ListFolderEnter();
    if (list == ListFile.get()) ListFileEnter();
}

void TForm1::ListFolderEnter() {
    setTrashItem(items_[3], true);
    ::InvalidateRect(ListFolder->handle(), nullptr, TRUE);
}

void TForm1::ListFolderExit() {
    setTrashItem(items_[3], false);
    ::InvalidateRect(ListFolder->handle(), nullptr, TRUE);
}

void TForm1::ListFileEnter() {
    setTrashItem(items_[7], true);
    ::InvalidateRect(ListFile->handle(), nullptr, TRUE);
}

void TForm1::ListFileExit() {
    setTrashItem(items_[7], false);
    ::InvalidateRect(ListFile->handle(), nullptr, TRUE);
}

void TForm1::focusList(RowListBox* list) {
    // Called from the viewer, the main window has to be activated first. Its WM_ACTIVATE puts the
    // focus on the previously cued list, so the SetFocus for the wanted list must follow.
    if (::GetActiveWindow() != hwnd_) ::SetForegroundWindow(hwnd_);
    ::SetFocus(list->handle());
}

void TForm1::setCaption(const std::string& path) {
    ::SetWindowTextW(hwnd_, platform::wideOfBytes(path).c_str());
}

void TForm1::repaintPreview() { PaintBox->repaintNow(); }

std::vector<std::string> TForm1::nextFile() const {
    // The row below the selected one: where stepping through the list goes.
    const int next = ListFile->selectedRow() + 1;
    // A selected row of -1 gives next = 0, which is refused, so row 0 is never offered. With five
    // rows, selecting row 4 gives 5, past the end, and nothing is decoded ahead.
    if (browser_ == nullptr || next <= 0 || next >= ListFile->rowCount()) return {};
    return {ListFile->rowPath(next)};
}

void TForm1::showWaitCursor() { ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT)); }

void TForm1::showDefaultCursor() { ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW)); }

void TForm1::ListFolderClick() { browser_->ListFolderClick(); }

void TForm1::ListFileClick() { browser_->ListFileClick(); }

void TForm1::MenuEnterFolderClick() { browser_->MenuEnterFolderClick(); }

void TForm1::MenuLeaveFolderClick() { browser_->MenuLeaveFolderClick(); }

// Only moves the focus. The list's LBN_SETFOCUS then reaches listGotFocus, which changes the
// colours and the trash items, just as after a mouse click.
void TForm1::MenuRightClick() { focusList(ListFile.get()); }

void TForm1::MenuLeftClick() { focusList(ListFolder.get()); }

void TForm1::MenuTrashFolderClick() { trash_->MenuTrashFolderClick(); }

void TForm1::MenuTrashFileClick() { trash_->MenuTrashFileClick(); }

void TForm1::MenuFullViewClick() {
    // Form2 is null until setViewer is called, and the command does nothing until then.
    if (Form2 != nullptr) Form2->ShowPicture(browser_->CurrentPicture());
}

void TForm1::MenuExecuteClick() {
    // The picture is only tested, and released at once, so that the file
    // is not held open while the other program starts.
    const std::string& picture = browser_->CurrentPicture();
    // Only a file for which the decoder reports a size is handed to the shell.
    if (decoder_.rasterSize(picture)) platform::ShellOpen(picture);
}

void TForm1::MenuVersionClick() { ShowAboutBox(hwnd_); }

LRESULT CALLBACK TForm1::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The pointer is null once the destructor has cleared it.
    if (form == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return form->handle(message, wParam, lParam);
}

LRESULT TForm1::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            layout();
            return 0;
        case WM_MEASUREITEM:
            // Can arrive while a list box is still being created and its member is unset, so the
            // answer uses nothing but a constant.
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = RowListBox::kRowHeight;
            return TRUE;
        case WM_DRAWITEM:
            drawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_CTLCOLORLISTBOX: {
            const bool cued = cuedList_ != nullptr && reinterpret_cast<HWND>(lParam) == cuedList_->handle();
            ::SetBkColor(reinterpret_cast<HDC>(wParam), cued ? kAqua : ::GetSysColor(COLOR_WINDOW));
            // The list box paints its background with this brush but does not take it over: aqua_
            // stays the form's to delete, and a system brush is never deleted.
            return reinterpret_cast<LRESULT>(cued ? aqua_ : ::GetSysColorBrush(COLOR_WINDOW));
        }
        case WM_CHARTOITEM: {
            RowListBox* list =
                reinterpret_cast<HWND>(lParam) == ListFolder->handle() ? ListFolder.get() : ListFile.get();
            // A selection set by code sends no LBN_SELCHANGE, so the click handler is passed along
            // to be run for a typed choice. The message's own time, not the current one, is given
            // for the key press.
            list->typed(static_cast<wchar_t>(LOWORD(wParam)), static_cast<DWORD>(::GetMessageTime()),
                        [this, list] { list == ListFolder.get() ? ListFolderClick() : ListFileClick(); });
            // Tells the list box that the character is dealt with and that it must not search or
            // select by itself.
            return -2;
        }
        case WM_VKEYTOITEM:
            // Asks the list box for its default action, so arrow and paging keys work as usual.
            return -1;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            // The list ids, 1001 and 1002, lie outside the menu ids, which run from 100 to 120, so
            // one test separates notifications from commands.
            if (id == kListFolderId || id == kListFileId) {
                RowListBox* list = id == kListFolderId ? ListFolder.get() : ListFile.get();
                if (code == LBN_SELCHANGE) id == kListFolderId ? ListFolderClick() : ListFileClick();
                if (code == LBN_SETFOCUS) listGotFocus(list);
                return 0;
            }
            for (MenuItem& item : items_)
                if (item.id == static_cast<UINT>(id) && item.enabled) {
                    (this->*item.handler)();
                    break;
                }
            return 0;
        }
        case WM_ACTIVATE:
            // The focus goes back to the list that had it; the first time,
            // to the first list in tab order.
            if (LOWORD(wParam) != WA_INACTIVE)
                ::SetFocus(cuedList_ != nullptr ? cuedList_->handle() : ListFolder->handle());
            return 0;
        case WM_SETFOCUS:
            ::SetFocus(cuedList_ != nullptr ? cuedList_->handle() : ListFolder->handle());
            return 0;
        // Destroys only the window; the object lives on until its owner deletes it. The WM_DESTROY
        // that follows ends the message loop.
        case WM_CLOSE:
            ::DestroyWindow(hwnd_);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace sorvane::win32
