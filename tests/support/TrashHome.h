#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "tests/support/PrivateHome.h"
#include "tests/support/TempTree.h"

namespace sorvane::test {

// One item in the trash, as its .trashinfo tells of it.
struct TrashedItem {
    std::string file;          // full path of the item under Trash/files
    std::string originalPath;  // Path=, percent-decoded to bytes
    std::string rawPath;       // Path= as written
    std::string deletionDate;  // DeletionDate= as written
};

// The trash of the test program's own home (PrivateHome), the freedesktop
// home trash $XDG_DATA_HOME/Trash. GLib keeps the first answer about the
// home for the process's life, so the home must exist before anything asks
// GLib: take it at static initialisation (`const TrashHome& home =
// TrashHome::instance();` at namespace scope).
// Items made with TempTree lie on the home's device, where GIO trashes into
// the home trash; a temporary folder on tmpfs or overlay (which GIO refuses)
// is replaced by one under the working directory.
class TrashHome {
public:
    static TrashHome& instance() {
        static TrashHome home;
        return home;
    }

    [[nodiscard]] std::string trash() const { return dataHome_ + "/Trash"; }

    // The items of the home trash whose .trashinfo names `originalPath`.
    [[nodiscard]] std::vector<TrashedItem> itemsFrom(const std::string& originalPath) const {
        return itemsIn(trash(), originalPath);
    }

    // The items of the trash folder `trash` (holding files/ and info/) whose
    // .trashinfo names `originalPath`: absolute in the home trash, relative
    // to the top directory in a file system's own trash.
    static std::vector<TrashedItem> itemsIn(const std::string& trash, const std::string& originalPath) {
        std::vector<TrashedItem> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(trash + "/info", error)) {
            const std::string infoName = entry.path().filename().string();
            const std::string_view suffix = ".trashinfo";
            if (infoName.size() <= suffix.size() || !infoName.ends_with(suffix)) continue;
            TrashedItem item = readInfo(entry.path().string());
            if (item.originalPath != originalPath) continue;
            item.file = trash + "/files/" + infoName.substr(0, infoName.size() - suffix.size());
            found.push_back(item);
        }
        return found;
    }

    static std::string percentDecoded(std::string_view text) {
        std::string bytes;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])) {
                bytes += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
                i += 2;
            } else {
                bytes += text[i];
            }
        }
        return bytes;
    }

private:
    TrashHome() : dataHome_((useDiskTemporaryFolder(), PrivateHome::forProcess().dataHome())) {}

    static void useDiskTemporaryFolder() {
        const char* base = std::getenv("TMPDIR");
        const std::string folder = base != nullptr && *base != '\0' ? base : "/tmp";
        struct statfs info {};
        if (::statfs(folder.c_str(), &info) != 0) return;
        const auto type = static_cast<unsigned long>(info.f_type);
        if (type != TMPFS_MAGIC && type != OVERLAYFS_SUPER_MAGIC && type != RAMFS_MAGIC) return;
        const std::string scratch = std::filesystem::current_path().string() + "/test-scratch";
        std::filesystem::create_directories(scratch);
        ::setenv("TMPDIR", scratch.c_str(), 1);
    }

    static TrashedItem readInfo(const std::string& infoFile) {
        TrashedItem item;
        std::ifstream in(infoFile, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (line.starts_with("Path=")) {
                item.rawPath = line.substr(5);
                item.originalPath = percentDecoded(item.rawPath);
            } else if (line.starts_with("DeletionDate=")) {
                item.deletionDate = line.substr(13);
            }
        }
        return item;
    }

    static bool isHex(char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    static int hexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return c - 'A' + 10;
    }

    std::string dataHome_;
};

}  // namespace sorvane::test
