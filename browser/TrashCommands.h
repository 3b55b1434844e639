#pragma once

#include <string>
#include <string_view>

namespace sorvane {

class Browser;
class RowList;
namespace platform {
class MessagePrompt;
class RecycleBin;
}  // namespace platform

// The two trash commands of the main window: the selected folder or the
// current picture goes to the trash after a confirmation, its row goes from
// its list and the neighbouring row is selected. A folder that still holds a
// visible subfolder is refused. Nothing is ever deleted outright.
class TrashCommands {
public:
    TrashCommands(Browser& browser, platform::MessagePrompt& prompt, platform::RecycleBin& bin,
                  std::string applicationTitle);

    // Asks, then moves the file or folder at `path` (a folder with or without
    // its trailing delimiter) to the trash. True only when it has been moved;
    // false when refused, declined or failed (a failure is shown to the user
    // with its reason, and the item stays). The move goes ahead only when the
    // path still holds the item asked about, and a folder still has no
    // visible subfolder, right after the answer; else the user is told and
    // nothing moves.
    bool TrashPath(const std::string& path);

    void MenuTrashFolderClick();
    void MenuTrashFileClick();

private:
    using SelectOperation = void (Browser::*)(std::string_view);
    void trashSelectedRow(RowList& list, const std::string& path, SelectOperation select);

    Browser& browser_;
    platform::MessagePrompt& prompt_;
    platform::RecycleBin& bin_;
    std::string applicationTitle_;
};

// `text` between two double quotes, each double quote inside doubled; an
// empty text stays empty, without quotes.
[[nodiscard]] std::string QuotedName(std::string_view text);

}  // namespace sorvane
