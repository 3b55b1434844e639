#pragma once

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>

#include "browser/Browser.h"
#include "browser/BrowserView.h"
#include "browser/TrashCommands.h"
#include "win32/BoxPrompt.h"
#include "win32/PictureDecoder.h"
#include "win32/PreviewPane.h"
#include "win32/RowListBox.h"
#include "win32/Splitter.h"

namespace sorvane::win32 {

class TForm2;

// The main window: the folder list, the file list and the preview side by
// side under the menu bar, an empty status bar below. It owns the browser
// state and turns every key and menu command into the operation that
// serves it.
class TForm1 final : public BrowserView {
public:
    static constexpr wchar_t kClassName[] = L"TForm1";
    // The lists' control ids, by which a test finds them.
    static constexpr int kListFolderId = 1001;
    static constexpr int kListFileId = 1002;

    // Creates the window hidden, at its restored place, and opens the
    // Documents folder.
    TForm1();
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    [[nodiscard]] HWND handle() const { return hwnd_; }
    void setViewer(TForm2* viewer) { Form2 = viewer; }
    // The listing's file test: an existing entry that is not a folder.
    [[nodiscard]] bool fileExists(const std::string& path) const {
        return browser_->listing().fileExists(path);
    }

    // Offers a key press of the program's message loop to the menu's
    // shortcuts and then to Tab, as the main window's own keys; true when it
    // was used up. `viewer` is the viewer window, where only the shortcuts
    // act.
    bool TakeKey(const MSG& message);

    void setCaption(const std::string& path) override;
    void repaintPreview() override;
    void showWaitCursor() override;
    void showDefaultCursor() override;

private:
    struct MenuItem;

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void buildMenu();
    void layout();
    void drawRow(const DRAWITEMSTRUCT& item);
    void listGotFocus(RowListBox* list);
    void setTrashItem(MenuItem& item, bool active);
    void focusList(RowListBox* list);
    void splitterDropped(int which, int x);
    // The files to decode ahead of the one shown.
    [[nodiscard]] std::vector<std::string> nextFile() const;

    void ListFolderClick();
    void ListFileClick();
    void ListFolderEnter();
    void ListFolderExit();
    void ListFileEnter();
    void ListFileExit();
    void MenuEnterFolderClick();
    void MenuLeaveFolderClick();
    void MenuRightClick();
    void MenuLeftClick();
    void MenuTrashFolderClick();
    void MenuTrashFileClick();
    void MenuFullViewClick();
    void MenuExecuteClick();
    void MenuVersionClick();

    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    HIMAGELIST ImageList = nullptr;
    HBRUSH aqua_ = nullptr;
    HMENU MainMenu = nullptr;
    std::vector<MenuItem> items_;
    std::unique_ptr<RowListBox> ListFolder;
    std::unique_ptr<RowListBox> ListFile;
    std::unique_ptr<Splitter> Splitter2;
    std::unique_ptr<Splitter> Splitter1;
    PictureDecoder decoder_;
    std::unique_ptr<PreviewPane> PaintBox;
    HWND Status = nullptr;
    int folderWidth_;
    int fileWidth_;
    RowListBox* cuedList_ = nullptr;
    std::unique_ptr<BoxPrompt> prompt_;
    std::unique_ptr<Browser> browser_;
    std::unique_ptr<TrashCommands> trash_;
    TForm2* Form2 = nullptr;
};

}  // namespace sorvane::win32
