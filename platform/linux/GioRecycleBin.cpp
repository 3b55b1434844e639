#include "platform/RecycleBin.h"

#include <gio/gio.h>

namespace sorvane::platform {

namespace {

// The freedesktop trash through GIO: the item is renamed into the trash of
// its own file system (the home trash, or the top directory's .Trash/$uid or
// .Trash-$uid) beside a .trashinfo, so any file manager can restore it. GIO
// only ever renames; where that is impossible (a system-internal mount, no
// trash on that file system, a name too long for its .trashinfo) it fails
// and the item stays.
class GioRecycleBin final : public RecycleBin {
public:
    TrashResult moveToTrash(const std::string& path) override {
        if (path.empty()) return {-1, "No item to move."};
        // From the path's bytes, never through a URI or a display string.
        GFile* file = g_file_new_for_path(path.c_str());
        GError* error = nullptr;
        const bool moved = g_file_trash(file, nullptr, &error) != FALSE;
        g_object_unref(file);
        if (moved) return {};
        TrashResult result{-1, "Unknown error."};
        if (error != nullptr) {
            // G_IO_ERROR_FAILED is 0, which would read as success.
            if (error->code != 0) result.code = error->code;
            if (error->message != nullptr && *error->message != '\0') result.reason = error->message;
            g_error_free(error);
        }
        return result;
    }
};

}  // namespace

RecycleBin& nativeRecycleBin() {
    static GioRecycleBin bin;
    return bin;
}

}  // namespace sorvane::platform
