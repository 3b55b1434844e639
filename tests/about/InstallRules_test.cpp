#include <cstdlib>
#include <string>

#include <QImage>
#include <QString>

#undef signals  // GLib's headers use the word as a member name
#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

// The build tree this test program belongs to (Qt Test names its folder).
std::string buildTree() { return std::string(QT_TESTCASE_BUILDDIR) + "/.."; }

TEST(InstallRules, PutTheProgramItsMenuEntryIconsAndMetadataInTheUsualPlaces) {
    test::TempTree prefix;
    const gchar* argv[] = {"cmake", "--install", nullptr, "--prefix", prefix.root().c_str(), nullptr};
    std::string tree = buildTree();
    argv[2] = tree.c_str();
    gint status = -1;
    gchar* output = nullptr;
    gchar* errors = nullptr;
    ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                             nullptr, &output, &errors, &status, nullptr));
    std::string log = std::string(output) + errors;
    g_free(output);
    g_free(errors);
    ASSERT_TRUE(g_spawn_check_wait_status(status, nullptr)) << log;

    std::string program = prefix.path("bin/Sorvane");
    EXPECT_TRUE(g_file_test(program.c_str(), G_FILE_TEST_IS_EXECUTABLE)) << log;
    // The command is a link to the program, so its windows keep the program's name.
    gchar* command = g_file_read_link(prefix.path("bin/sorvane").c_str(), nullptr);
    EXPECT_STREQ(command, "Sorvane");
    g_free(command);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        QImage icon(QString::fromStdString(prefix.path("share/icons/hicolor/" + name + "/apps/sorvane.png")));
        EXPECT_EQ(icon.size(), QSize(size, size)) << name;
    }
    for (const char* file :
         {"share/icons/hicolor/scalable/apps/sorvane.svg", "share/metainfo/org.example.Sorvane.metainfo.xml",
          "share/man/man1/sorvane.1.gz"})
        EXPECT_TRUE(g_file_test(prefix.path(file).c_str(), G_FILE_TEST_IS_REGULAR)) << file;

    // The menu entry as the desktop reads it: its program found on PATH.
    std::string path = prefix.path("bin") + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    ::setenv("PATH", path.c_str(), 1);
    GDesktopAppInfo* entry = g_desktop_app_info_new_from_filename(
        prefix.path("share/applications/org.example.Sorvane.desktop").c_str());
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(g_app_info_get_name(G_APP_INFO(entry)), "Sorvane");
    EXPECT_STREQ(g_app_info_get_executable(G_APP_INFO(entry)), "sorvane");
    // "Open with" offers it for one folder or picture at a time.
    EXPECT_TRUE(g_app_info_supports_files(G_APP_INFO(entry)));
    EXPECT_FALSE(g_app_info_supports_uris(G_APP_INFO(entry)));
    const char* const* types = g_app_info_get_supported_types(G_APP_INFO(entry));
    ASSERT_NE(types, nullptr);
    for (const char* type :
         {"inode/directory", "image/jpeg", "image/png", "image/gif", "image/bmp", "image/webp", "image/tiff"})
        EXPECT_TRUE(g_strv_contains(types, type)) << type;
    EXPECT_TRUE(g_app_info_should_show(G_APP_INFO(entry)));
    EXPECT_NE(std::string(g_desktop_app_info_get_categories(entry)).find("Graphics;"), std::string::npos);
    gchar* iconName = g_icon_to_string(g_app_info_get_icon(G_APP_INFO(entry)));
    EXPECT_STREQ(iconName, "sorvane");
    g_free(iconName);
    g_object_unref(entry);
}

}  // namespace
}  // namespace sorvane
