#pragma once

#include <string>
#include <string_view>

#include "browser/EntryList.h"
#include "browser/Listing.h"
#include "browser/StartItem.h"

namespace sorvane {

class BrowserView;
class RowList;
namespace platform {
class Collator;
class FileSystem;
}  // namespace platform

// The browser's state (current folder, selected folder, current picture)
// and the operations that move it. Fills the folder and file lists from its
// Entry lists and reads paths back only from their rows.
class Browser {
public:
    Browser(const platform::FileSystem& fileSystem, const platform::Collator& collator,
            const platform::PathRules& rules, RowList& folderList, RowList& fileList, BrowserView& view);

    // Opens `documentsFolder` (as GetSpecialFolder gives it; empty opens the
    // root) as the last step of creating the main window.
    void Start(const std::string& documentsFolder);
    // Opens the parent of `item.folder` instead, with that folder selected
    // and `item.file` (when given) selected and shown; what the lists do
    // not hold keeps the selection that opening the parent makes.
    void Start(const StartItem& item);

    void OpenFolder(std::string_view path);
    void SelectFolder(std::string_view path);
    void SelectFile(std::string_view path);
    void ListFolderClick();
    void ListFileClick();
    void MenuEnterFolderClick();
    void MenuLeaveFolderClick();

    void RefreshFolders();
    void RefreshFiles();

    [[nodiscard]] const std::string& CurrentFolder() const { return currentFolder_; }
    [[nodiscard]] const std::string& SelectedFolder() const { return selectedFolder_; }
    [[nodiscard]] const std::string& CurrentPicture() const { return currentPicture_; }
    [[nodiscard]] const EntryList& FolderEntries() const { return folderEntries_; }
    [[nodiscard]] const EntryList& FileEntries() const { return fileEntries_; }
    [[nodiscard]] const Listing& listing() const { return listing_; }
    [[nodiscard]] RowList& folderList() { return folderList_; }
    [[nodiscard]] RowList& fileList() { return fileList_; }

private:
    Listing listing_;
    RowList& folderList_;
    RowList& fileList_;
    BrowserView& view_;

    std::string currentFolder_;
    EntryList folderEntries_;
    std::string selectedFolder_;
    EntryList fileEntries_;
    std::string currentPicture_;
};

}  // namespace sorvane
