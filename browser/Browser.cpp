#include "browser/Browser.h"

#include "browser/BrowserView.h"
#include "browser/RowList.h"

namespace sorvane {

namespace {

EntryList::Duplicates duplicatesFor(const platform::PathRules& rules) {
    // On a case-sensitive file system two names that differ only in case
    // are two files; both must be listed to be judged or thrown away.
    return rules.caseSensitiveNames() ? EntryList::Duplicates::ByteIdentical
                                      : EntryList::Duplicates::CompareEqual;
}

// The wait cursor for the length of one scan, reset also if the scan throws.
class WaitCursor {
public:
    explicit WaitCursor(BrowserView& view) : view_(view) { view_.showWaitCursor(); }
    ~WaitCursor() { view_.showDefaultCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    BrowserView& view_;
};

// The path of the selected row, or nothing when no row is selected.
bool selectedPath(const RowList& rows, std::string& path) {
    const int row = rows.selectedRow();
    if (row < 0 || row >= rows.rowCount()) return false;
    path = rows.rowPath(row);
    return true;
}

// Selects the row that holds `path`; false when no row does.
bool selectRowOf(RowList& rows, std::string_view path) {
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.rowPath(row) != path) continue;
        rows.setSelectedRow(row);
        return true;
    }
    return false;
}

}  // namespace

Browser::Browser(const platform::FileSystem& fileSystem, const platform::Collator& collator,
                 const platform::PathRules& rules, RowList& folderList, RowList& fileList, BrowserView& view)
    : listing_(fileSystem, rules),
      folderList_(folderList),
      fileList_(fileList),
      view_(view),
      folderEntries_(collator, duplicatesFor(rules)),
      fileEntries_(collator, duplicatesFor(rules)) {}

void Browser::Start(const std::string& documentsFolder) {
    const platform::PathRules& rules = listing_.rules();
    OpenFolder(documentsFolder.empty() ? rules.withTrailingDelimiter("") : documentsFolder);
}

void Browser::Start(const StartItem& item) {
    // The folder list holds folders with their trailing delimiter.
    const platform::PathRules& rules = listing_.rules();
    const std::string folder = rules.withTrailingDelimiter(item.folder);
    OpenFolder(rules.pathPart(rules.withoutTrailingDelimiter(folder)));
    if (folder != SelectedFolder()) {
        if (!selectRowOf(folderList_, folder)) return;
        SelectFolder(folder);
    }
    if (!item.file.empty() && selectRowOf(fileList_, item.file)) SelectFile(item.file);
}

void Browser::OpenFolder(std::string_view path) {
    currentFolder_ = listing_.rules().withTrailingDelimiter(path);
    RefreshFolders();
    folderList_.fill(folderEntries_);
    if (folderList_.rowCount() == 0) return;
    folderList_.setSelectedRow(0);
    std::string folder;
    if (selectedPath(folderList_, folder)) SelectFolder(folder);
}

void Browser::SelectFolder(std::string_view path) {
    selectedFolder_ = path;
    view_.setCaption(selectedFolder_);
    RefreshFiles();
    fileList_.fill(fileEntries_);
    if (fileList_.rowCount() == 0) return;
    fileList_.setSelectedRow(0);
    std::string file;
    if (selectedPath(fileList_, file)) SelectFile(file);
}

void Browser::SelectFile(std::string_view path) {
    currentPicture_ = path;
    view_.repaintPreview();
}

void Browser::ListFolderClick() {
    std::string folder;
    if (selectedPath(folderList_, folder)) SelectFolder(folder);
}

void Browser::ListFileClick() {
    std::string file;
    if (selectedPath(fileList_, file)) SelectFile(file);
}

void Browser::MenuEnterFolderClick() {
    // Asked of the disk now, not taken from the row's flag of the last scan.
    if (listing_.HasSubFolder(selectedFolder_)) OpenFolder(std::string(selectedFolder_));
}

void Browser::MenuLeaveFolderClick() {
    // At the root this gives the root again ("/" → "" → "/", "C:\" → "C:" → "C:\").
    const platform::PathRules& rules = listing_.rules();
    OpenFolder(rules.pathPart(rules.withoutTrailingDelimiter(currentFolder_)));
}

void Browser::RefreshFolders() {
    WaitCursor wait(view_);
    folderEntries_.clear();
    listing_.ScanFolders(currentFolder_, folderEntries_);
}

void Browser::RefreshFiles() {
    WaitCursor wait(view_);
    fileEntries_.clear();
    listing_.ScanFiles(selectedFolder_, fileEntries_);
}

}  // namespace sorvane
