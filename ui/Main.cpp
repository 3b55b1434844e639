/*
 * Builds the main window and passes its events on. The constructor makes the two lists and hands
 * them to the browser, builds the menu and then the panes, and lets FormCreate() show the first
 * folder last. After that, selections and most menu clicks go to browser_ or trash_, and the
 * browser has the window as its BrowserView for the caption, the preview and the wait cursor.
 * Focus changes of both lists meet in listGotFocus(), which moves the focus cue from one to the
 * other.
 */
#include "ui/Main.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "about/Info.h"
#include "display/PaneCopy.h"
#include "display/PreviewPaintBox.h"
#include "display/Viewer.h"
#include "display/core/AssociatedProgram.h"
#include "display/core/PrefetchOrder.h"
#include "platform/Application.h"
#include "platform/Collator.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"
#include "platform/RecycleBin.h"
#include "platform/UserFolders.h"
#include "platform/qt/WaitCursor.h"
#include "ui/MainFont.h"
#include "ui/MenuShortcut.h"
#include "ui/PaneSplitter.h"
#include "ui/RowDelegate.h"

namespace sorvane {

namespace {

constexpr int kListWidth = 153;
constexpr int kStatusHeight = 19;
const QRect kRestoredGeometry(192, 107, 696, 480);

// The caption has to be set before the code, because setShortcutCode() reads it back from the item
// and adds the key's name after a tab.
QAction* addItem(QMenu* menu, const char* caption, ShortcutCode code) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    setShortcutCode(*item, code);
    return item;
}

// Each menu needs a key filter of its own, as a filter acts while its one menu is the open popup.
QMenu* addMenu(QMenuBar* bar, const char* caption) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
    takeKeysWhileOpen(*menu);
    return menu;
}

}  // namespace

// Members are built in the order of their declaration, so both lists exist before browser_ takes
// them, and browser_ and prompt_ before trash_. The menu comes before the panes because the focus
// cues need the trash items, and FormCreate() comes last because setCaption() uses PaintBox.
TForm1::TForm1(QWidget* parent, const StartItem& start)
    : QMainWindow(parent),
      ListFolder(new PathListBox),
      ListFile(new PathListBox),
      browser_(platform::nativeFileSystem(), platform::userCollator(), platform::nativePathRules(),
               *ListFolder, *ListFile, *this),
      trash_(browser_, prompt_, platform::nativeRecycleBin(), platform::ApplicationTitle()) {
    setWindowTitle(QStringLiteral("Form1"));
    buildMenu();
    buildPanes();
    setFont(mainWindowFont());
    move(kRestoredGeometry.topLeft());
    resize(kRestoredGeometry.size());
    FormCreate(start);
}

TForm1::~TForm1() = default;

void TForm1::buildMenu() {
    MainMenu = menuBar();
    // The menu bar, like the panes and the status bar below, refuses the focus, so that a click
    // there does not take it from a list.
    MainMenu->setFocusPolicy(Qt::NoFocus);
    // The menu bar keeps the system's menu font, whatever the window's is.
    QFont menuFont = QApplication::font(MainMenu);
    menuFont.setResolveMask(QFont::AllPropertiesResolved);  // or it would follow the window's font
    MainMenu->setFont(menuFont);

    MenuFolder = addMenu(MainMenu, "フォルダ");
    // Plain virtual-key codes without modifiers: 0x000D is Enter, 0x0008 BkSp and 0x0027 Right.
    MenuEnterFolder = addItem(MenuFolder, "フォルダに入る", 0x000D);
    MenuLeaveFolder = addItem(MenuFolder, "フォルダを出る", 0x0008);
    MenuRight = addItem(MenuFolder, "ファイル一覧へ", 0x0027);
    MenuTrashFolder = addItem(MenuFolder, "フォルダ削除", kNoShortcut);

    File1 = addMenu(MainMenu, "ファイル");
    // 0x0020 is Space and 0x0025 Left; 0x0070 is the first function key, as 0x70 - 0x70 + 1 gives
    // F1.
    MenuFullView = addItem(File1, "原寸表示", 0x0020);
    MenuExecute = addItem(File1, "関連付けられたビューアで開く", 0x0070);
    MenuLeft = addItem(File1, "フォルダ一覧へ", 0x0025);
    MenuTrashFile = addItem(File1, "ファイル削除", kNoShortcut);
    // Stays disabled until the file list gets the focus and fileCue_ enables it.
    MenuTrashFile->setEnabled(false);

    MenuHelp = addMenu(MainMenu, "ヘルプ");
    MenuVersion = addItem(MenuHelp, "バージョン", kNoShortcut);

    connect(MenuEnterFolder, &QAction::triggered, this, [this] { MenuEnterFolderClick(); });
    connect(MenuLeaveFolder, &QAction::triggered, this, [this] { MenuLeaveFolderClick(); });
    connect(MenuRight, &QAction::triggered, this, [this] { MenuRightClick(); });
    connect(MenuTrashFolder, &QAction::triggered, this, [this] { MenuTrashFolderClick(); });
    connect(MenuFullView, &QAction::triggered, this, [this] { MenuFullViewClick(); });
    connect(MenuExecute, &QAction::triggered, this, [this] { MenuExecuteClick(); });
    connect(MenuLeft, &QAction::triggered, this, [this] { MenuLeftClick(); });
    connect(MenuTrashFile, &QAction::triggered, this, [this] { MenuTrashFileClick(); });
    connect(MenuVersion, &QAction::triggered, this, [this] { MenuVersionClick(); });
}

void TForm1::buildPanes() {
    const Listing& listing = browser_.listing();
    auto displayName = [&listing](std::string_view path) { return listing.DisplayName(path); };
    ListFolder->setItemDelegate(new RowDelegate(
        displayName,
        [this](int flag) -> const QPixmap& {
            // A nonzero row flag selects the glyph with the plus; the file list below ignores its
            // flag.
            return ImageList[flag != 0 ? Glyphs::FolderWithSubfolders : Glyphs::Folder];
        },
        ListFolder));
    ListFile->setItemDelegate(new RowDelegate(
        displayName, [this](int) -> const QPixmap& { return ImageList[Glyphs::File]; }, ListFile));
    ListFolder->setSelectionHandler([this] { ListFolderClick(); });
    ListFile->setSelectionHandler([this] { ListFileClick(); });
    ListFolder->setFocusHandler([this] { listGotFocus(ListFolder); });
    ListFile->setFocusHandler([this] { listGotFocus(ListFile); });
    // Each cue ties a list to its trash item, which buildMenu() must have created by now.
    folderCue_ = std::make_unique<FocusCue>(*ListFolder, *MenuTrashFolder);
    fileCue_ = std::make_unique<FocusCue>(*ListFile, *MenuTrashFile);

    Panel1 = new QWidget;
    Panel1->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PaintBox = new PreviewPaintBox([this] { return browser_.CurrentPicture(); }, primaryScreenDevicePixels(),
                                   Panel1);
    PaintBox->setFocusPolicy(Qt::NoFocus);
    PaintBox->setNeighbours([this] { return neighbourPictures(); });
    layout->addWidget(PaintBox);

    Panes = new PaneSplitter(ListFolder, ListFile, Panel1, kListWidth);
    Panes->setFocusPolicy(Qt::NoFocus);
    // A splitter handle has the index of the widget after it, so handle 1 lies between the two
    // lists and handle 2 between the file list and the preview.
    Splitter2 = Panes->handle(1);
    Splitter1 = Panes->handle(2);
    setCentralWidget(Panes);
    setTabOrder(ListFolder, ListFile);

    Status = statusBar();
    Status->setFixedHeight(kStatusHeight);
    Status->setFocusPolicy(Qt::NoFocus);
}

// Without a start folder the browser opens the Documents folder. The file list gets the focus if
// the browser really ended on the requested file; when the file is not the current picture, the
// focus is left alone.
void TForm1::FormCreate(const StartItem& start) {
    if (start.folder.empty())
        browser_.Start(platform::GetSpecialFolder(platform::SpecialFolder::Personal));
    else
        browser_.Start(start);
    // Opened on a picture, the keys act on the pictures: Down steps to the
    // next one and Delete asks about this one, not about its folder.
    if (!start.file.empty() && browser_.CurrentPicture() == start.file)
        ListFile->setFocus(Qt::OtherFocusReason);
}

void TForm1::CreateViewer() {
    // A second call keeps the existing viewer.
    if (Form2 == nullptr) Form2 = new TForm2(this);
}

// Has a side effect: it remembers the selected row for the next call. prefetchRows() must see the
// old value first, since the pair gives the direction: after row 4, a call at row 5 passes 5 and
// 4, a step down. On the first call the old row is -1.
std::vector<std::string> TForm1::neighbourPictures() {
    const int row = ListFile->selectedRow();
    std::vector<std::string> paths;
    for (int near : prefetchRows(row, lastPaintedRow_, ListFile->rowCount()))
        paths.push_back(ListFile->rowPath(near));
    lastPaintedRow_ = row;
    return paths;
}

void TForm1::setCaption(const std::string& path) {
    // Another folder: what was decoded ahead in the last one goes.
    PaintBox->forgetDecoded();
    // The path is a string of bytes in the file system's encoding, which decodeName() turns into
    // text.
    setWindowTitle(QFile::decodeName(QByteArray::fromStdString(path)));
}

void TForm1::repaintPreview() { PaintBox->repaintNow(); }

void TForm1::showWaitCursor() { platform::ShowWaitCursor(); }

void TForm1::showDefaultCursor() { platform::ShowDefaultCursor(); }

void TForm1::ListFolderClick() { browser_.ListFolderClick(); }

void TForm1::ListFileClick() { browser_.ListFileClick(); }

void TForm1::ListFolderEnter() { folderCue_->enter(); }

void TForm1::ListFolderExit() { folderCue_->exit(); }

void TForm1::ListFileEnter() { fileCue_->enter(); }

void TForm1::ListFileExit() { fileCue_->exit(); }

void TForm1::listGotFocus(PathListBox* list) {
    // Only a change of the focused list counts; the window losing and
    // regaining activation brings the focus back to the list that had it.
    if (list == cuedList_) return;
    // The old cue is withdrawn before the new one shows, so that both trash items never hold
    // Delete at once; Qt treats a shortcut held twice as ambiguous and triggers neither item. At
    // the first focus cuedList_ is null and there is nothing to withdraw.
    if (cuedList_ == ListFolder) ListFolderExit();
    if (cuedList_ == ListFile) ListFileExit();
    cuedList_ = list;
    if (list == ListFolder) ListFolderEnter();
    if (list == ListFile) ListFileEnter();
}

void TForm1::MenuEnterFolderClick() { browser_.MenuEnterFolderClick(); }

void TForm1::MenuLeaveFolderClick() { browser_.MenuLeaveFolderClick(); }

void TForm1::MenuRightClick() { focusList(ListFile); }

void TForm1::MenuLeftClick() { focusList(ListFolder); }

// The menu shortcuts act in the whole program, so this can run while another of its windows is
// active. A focus set in an inactive window takes no keys until that window is activated, hence
// the activation first.
void TForm1::focusList(PathListBox* list) {
    if (!isActiveWindow()) activateWindow();
    list->setFocus(Qt::OtherFocusReason);
}

void TForm1::MenuTrashFolderClick() { trash_.MenuTrashFolderClick(); }

void TForm1::MenuTrashFileClick() { trash_.MenuTrashFileClick(); }

void TForm1::MenuFullViewClick() {
    // Does nothing until CreateViewer() has made the viewer.
    if (Form2 != nullptr) Form2->ShowPicture(browser_.CurrentPicture());
}

void TForm1::MenuExecuteClick() { OpenInAssociatedProgram(browser_.CurrentPicture()); }

void TForm1::MenuVersionClick() { ShowAboutBox(); }

}  // namespace sorvane
