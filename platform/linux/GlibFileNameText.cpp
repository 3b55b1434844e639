#include "platform/FileNameText.h"

#include <glib.h>

namespace sorvane::platform {

namespace {

std::string taken(gchar* text) {
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

}  // namespace

// GLib knows the file-name encoding (G_FILENAME_ENCODING, the locale).
std::string FileNameDisplayText(std::string_view fileName) {
    return taken(g_filename_display_name(std::string(fileName).c_str()));
}

std::string PercentEncoded(std::string_view text) {
    return taken(g_uri_escape_string(std::string(text).c_str(), nullptr, FALSE));
}

}  // namespace sorvane::platform
