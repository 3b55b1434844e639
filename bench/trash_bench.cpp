// Throwing pictures away one after another: the whole trash step (guard,
// confirmation answered, move, next row selected, next picture shown) set
// beside the bare move to the trash, on the same kind of files in one run.
// Runs under a temporary home so that nothing reaches the user's own trash.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "browser/Browser.h"
#include "browser/BrowserView.h"
#include "browser/EntryList.h"
#include "browser/RowList.h"
#include "browser/TrashCommands.h"
#include "platform/Collator.h"
#include "platform/FileSystem.h"
#include "platform/MessagePrompt.h"
#include "platform/RecycleBin.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Moves may not exceed FilesPerFolder: the bare loop names files img00000 to img00499 directly,
// and the final check expects 2000 - 500 = 1500 rows to remain.
constexpr int FilesPerFolder = 2000;
constexpr int Moves = 500;

class Rows final : public sorvane::RowList {
public:
    // Copies the paths, since a reference from EntryList lasts only until that list next changes.
    // The selection is dropped with the old rows; Browser selects row 0 itself after a fill.
    void fill(const sorvane::EntryList& entries) override {
        paths_.clear();
        selected_ = -1;
        for (int i = 0; i < entries.count(); ++i) paths_.push_back(entries.path(i));
        ++fills;
    }
    [[nodiscard]] int rowCount() const override { return static_cast<int>(paths_.size()); }
    [[nodiscard]] std::string rowPath(int row) const override { return valid(row) ? paths_[index(row)] : ""; }
    [[nodiscard]] int rowFlag(int) const override { return 0; }
    [[nodiscard]] int selectedRow() const override { return selected_; }
    void setSelectedRow(int row) override { selected_ = valid(row) ? row : -1; }
    // selected_ keeps its number: with row 0 selected and removed, 0 now means the former row 1.
    // Once the last row goes, the number equals rowCount(), which Browser's selectedPath takes as
    // no selection.
    void removeRow(int row) override {
        if (valid(row)) paths_.erase(paths_.begin() + row);
    }
    int fills = 0;

private:
    [[nodiscard]] bool valid(int row) const { return row >= 0 && row < rowCount(); }
    [[nodiscard]] static std::size_t index(int row) { return static_cast<std::size_t>(row); }
    std::vector<std::string> paths_;
    int selected_ = -1;
};

class View final : public sorvane::BrowserView {
public:
    void setCaption(const std::string&) override {}
    void repaintPreview() override { ++repaints; }
    // Browser shows the wait cursor once per RefreshFolders or RefreshFiles, so counting these
    // calls counts scans.
    void showWaitCursor() override { ++scans; }
    void showDefaultCursor() override {}
    int repaints = 0;
    int scans = 0;
};

// Answers at once, so the measured step holds no waiting for a user.
class Yes final : public sorvane::platform::MessagePrompt {
public:
    sorvane::platform::Answer Show(const sorvane::platform::Message&) override {
        return sorvane::platform::Answer::Yes;
    }
};

void writeFiles(const fs::path& folder) {
    fs::create_directories(folder);
    for (int i = 0; i < FilesPerFolder; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "img%05d.jpg", i);
        // The temporary stream closes at the end of the statement, so each file is complete before
        // the next is made.
        std::ofstream(folder / name) << "picture";
    }
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/sorvane-bench-XXXXXX";
    // mkdtemp replaces the X's in place, so root can be taken from pattern only after this call.
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path root = pattern;
    // Before anything asks GLib where the home is.
    fs::create_directories(root / "home/.local/share");
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);

    writeFiles(root / "bare/A");
    // The pictures sit one level below docs because Browser::Start opens docs and then selects its
    // first folder row, A, whose files fill the list.
    writeFiles(root / "docs/A");

    // The move alone.
    sorvane::platform::RecycleBin& bin = sorvane::platform::nativeRecycleBin();
    const Clock::time_point bareStart = Clock::now();
    for (int i = 0; i < Moves; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "img%05d.jpg", i);
        if (bin.moveToTrash((root / "bare/A" / name).string()).code != 0) return 1;
    }
    const double bare = secondsSince(bareStart);

    // The whole command, from the first picture on.
    Rows folders;
    Rows files;
    View view;
    // Browser holds references to both row lists and the view, so they are declared first and
    // outlive it.
    sorvane::Browser browser(sorvane::platform::nativeFileSystem(), sorvane::platform::userCollator(),
                             sorvane::platform::nativePathRules(), folders, files, view);
    // Outside the timed part: this alone makes two scans (folders of docs, files of A), one fill
    // of files and one repaint, hence the baselines taken below.
    browser.Start((root / "docs").string());
    Yes yes;
    sorvane::TrashCommands commands(browser, yes, bin, "Sorvane");
    const int fillsBefore = files.fills;
    const int scansBefore = view.scans;
    view.repaints = 0;
    const Clock::time_point stepStart = Clock::now();
    // Nothing here reselects between clicks; each one relies on the selection the previous one
    // left.
    for (int i = 0; i < Moves; ++i) commands.MenuTrashFileClick();
    const double step = secondsSince(stepStart);

    std::printf("%d moves out of a folder of %d files\n", Moves, FilesPerFolder);
    // Seconds for the whole loop become milliseconds per picture: 0.25 s over 500 moves prints
    // 0.500.
    std::printf("move alone:        %8.3f ms per picture\n", bare * 1000 / Moves);
    std::printf("whole trash step:  %8.3f ms per picture (preview paint not included)\n",
                step * 1000 / Moves);
    std::printf("step / move:       %8.2f\n", step / bare);
    std::printf("per step: %.2f preview repaints, %.2f scans, %.2f list fills\n",
                static_cast<double>(view.repaints) / Moves,
                static_cast<double>(view.scans - scansBefore) / Moves,
                static_cast<double>(files.fills - fillsBefore) / Moves);

    // The error_code overload keeps a failed cleanup from throwing, so the exit code depends on
    // the row count alone.
    std::error_code ignored;
    fs::remove_all(root, ignored);
    // The clicks report nothing to this loop, so the 1500 rows left are the check that each one
    // took a picture off the list.
    return files.rowCount() == FilesPerFolder - Moves ? 0 : 1;
}
