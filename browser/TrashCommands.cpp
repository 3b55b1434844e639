#include "browser/TrashCommands.h"

#include <optional>
#include <utility>

#include "browser/Browser.h"
#include "browser/RowList.h"
#include "browser/rules/NextRow.h"
#include "platform/FileSystem.h"
#include "platform/MessagePrompt.h"
#include "platform/RecycleBin.h"

namespace sorvane {

namespace {

constexpr const char* RefusalText = "サブフォルダがあるフォルダは事故が怖いので消しません。";
constexpr const char* ConfirmationSuffix = "をゴミ箱に移しますか？";
constexpr const char* ConfirmationCaption = "削除の確認";
constexpr const char* FailureSuffix = "をゴミ箱に移せませんでした。";
constexpr const char* ChangedSuffix = "は確認している間に変更されたので、ゴミ箱に移しませんでした。";

}  // namespace

TrashCommands::TrashCommands(Browser& browser, platform::MessagePrompt& prompt, platform::RecycleBin& bin,
                             std::string applicationTitle)
    : browser_(browser), prompt_(prompt), bin_(bin), applicationTitle_(std::move(applicationTitle)) {}

bool TrashCommands::TrashPath(const std::string& path) {
    const Listing& listing = browser_.listing();
    const std::string item = listing.rules().withoutTrailingDelimiter(path);
    if (item.empty()) return false;

    // The item the user is asked about; only that very item may go.
    const std::optional<platform::EntryIdentity> asked = listing.fileSystem().identity(item);
    // Asked of the disk now: a subfolder made since the scan counts.
    if (listing.HasSubFolder(item)) {
        prompt_.TopMessageBox(RefusalText, applicationTitle_, platform::MB_ICONINFORMATION);
        return false;
    }

    const std::string name = QuotedName(listing.rules().lastComponent(item));
    const int answer = prompt_.TopMessageBox(name + ConfirmationSuffix, ConfirmationCaption,
                                             platform::MB_YESNO | platform::MB_ICONQUESTION);
    if (answer != platform::IDYES) return false;

    // Other programs go on while the question is open: the path may hold
    // another item by now, or the folder a subfolder, which is what the
    // refusal exists for. Both are asked of the disk again.
    if (listing.fileSystem().identity(item) != asked) {
        prompt_.TopMessageBox(name + ChangedSuffix, applicationTitle_, platform::MB_ICONINFORMATION);
        return false;
    }
    if (listing.HasSubFolder(item)) {
        prompt_.TopMessageBox(RefusalText, applicationTitle_, platform::MB_ICONINFORMATION);
        return false;
    }

    const platform::TrashResult result = bin_.moveToTrash(item);
    if (result.code == 0) return true;
    prompt_.TopMessageBox(name + FailureSuffix + "\n" + result.reason, applicationTitle_,
                          platform::MB_ICONERROR | platform::MB_OK);
    return false;
}

void TrashCommands::MenuTrashFolderClick() {
    trashSelectedRow(browser_.folderList(), browser_.SelectedFolder(), &Browser::SelectFolder);
}

void TrashCommands::MenuTrashFileClick() {
    trashSelectedRow(browser_.fileList(), browser_.CurrentPicture(), &Browser::SelectFile);
}

void TrashCommands::trashSelectedRow(RowList& list, const std::string& path, SelectOperation select) {
    const int removed = list.selectedRow();
    if (!TrashPath(path)) return;
    // Only the one row goes: no rescan, so the next picture shows at once.
    list.removeRow(removed);
    const int next = NextRowAfterRemoval(removed, list.rowCount());
    list.setSelectedRow(next);
    if (next != -1) (browser_.*select)(list.rowPath(next));
}

std::string QuotedName(std::string_view text) {
    if (text.empty()) return {};
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace sorvane
