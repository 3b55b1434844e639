#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitterHandle>
#include <QStatusBar>

#include "browser/Browser.h"
#include "browser/BrowserView.h"
#include "browser/StartItem.h"
#include "browser/TrashCommands.h"
#include "platform/qt/QtMessagePrompt.h"
#include "ui/FocusCue.h"
#include "ui/Glyphs.h"
#include "ui/PathListBox.h"

namespace sorvane {

class PaneSplitter;
class PreviewPaintBox;
class TForm2;

// The main window: the folder list, the file list and the preview side by
// side under the menu bar, over an empty status bar. It wires the lists,
// the menu and the panes to the browser, the trash commands and the
// preview, and shows which list has the keyboard focus.
class TForm1 : public QMainWindow, public BrowserView {
public:
    // Shows `start` first when it names a folder, else the Documents folder;
    // the file list takes the keys when `start` names a file it shows.
    explicit TForm1(QWidget* parent = nullptr, const StartItem& start = {});
    ~TForm1() override;

    // Components, by role; the window owns them all.
    PathListBox* ListFolder;
    Glyphs ImageList;
    PathListBox* ListFile;
    PaneSplitter* Panes;
    QSplitterHandle* Splitter2;  // resizes ListFolder
    QSplitterHandle* Splitter1;  // resizes ListFile
    QMenuBar* MainMenu;
    QMenu* MenuFolder;
    QAction* MenuEnterFolder;
    QAction* MenuLeaveFolder;
    QAction* MenuTrashFolder;
    QMenu* MenuHelp;
    QAction* MenuVersion;
    QStatusBar* Status;
    QMenu* File1;
    QAction* MenuTrashFile;
    QWidget* Panel1;
    PreviewPaintBox* PaintBox;
    QAction* MenuRight;
    QAction* MenuLeft;
    QAction* MenuExecute;
    QAction* MenuFullView;

    // The full-size viewer, created hidden once the window itself is made;
    // owned by the window.
    TForm2* Form2 = nullptr;
    void CreateViewer();

    [[nodiscard]] const Browser& browser() const { return browser_; }

    // BrowserView
    void setCaption(const std::string& path) override;
    void repaintPreview() override;
    void showWaitCursor() override;
    void showDefaultCursor() override;

private:
    void FormCreate(const StartItem& start);
    void buildMenu();
    void buildPanes();

    void ListFolderClick();
    void ListFileClick();
    void ListFolderEnter();
    void ListFolderExit();
    void ListFileEnter();
    void ListFileExit();
    void listGotFocus(PathListBox* list);

    void MenuEnterFolderClick();
    void MenuLeaveFolderClick();
    void MenuRightClick();
    void MenuLeftClick();
    void MenuTrashFolderClick();
    void MenuTrashFileClick();
    void MenuFullViewClick();
    void MenuExecuteClick();
    void MenuVersionClick();
    void focusList(PathListBox* list);
    // The file list's pictures to decode ahead of the selected row.
    std::vector<std::string> neighbourPictures();

    Browser browser_;
    platform::QtMessagePrompt prompt_;
    TrashCommands trash_;
    std::unique_ptr<FocusCue> folderCue_;
    std::unique_ptr<FocusCue> fileCue_;
    // The list whose focus cue shows; none before the first activation.
    PathListBox* cuedList_ = nullptr;
    // The file row at the last paint of the preview: the direction of travel.
    int lastPaintedRow_ = -1;
};

}  // namespace sorvane
