/*
 * Starts a message bus for the test, registers a small file manager on it and checks what
 * ShowFileProperties sends there. SetUp puts the bus address into the environment, which has to
 * happen before the call under test. The request arrives through GLib's default main context,
 * which waitForCall runs, so methodCall works on the test's own thread and its records need no
 * lock. The last test points the address at a socket that does not exist and expects a quiet
 * return.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <QTest>

#undef signals  // GLib's headers use the word as a member name
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/FileProperties.h"
#include "tests/support/TempTree.h"

namespace sorvane::platform {
namespace {

// GLib checks incoming calls against this description and answers unfitting ones with an error
// itself, so methodCall can unpack its parameters without checking their type.
constexpr const char* Introspection =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItemProperties'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
    "</interface></node>";

// A private session bus with a file manager on it that records what it is
// asked to show.
class FileManagerOnPrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        // With --nofork the process started is the bus itself, so the pid kept is the right one to
        // end in TearDown. The address is printed to standard output, which is the one stream
        // piped back.
        const gchar* argv[] = {"dbus-daemon", "--session",         "--nofork",
                               "--nopidfile", "--print-address=1", nullptr};
        gint out = -1;
        GError* error = nullptr;
        if (!g_spawn_async_with_pipes(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH,
                                      nullptr, nullptr, &daemon_, nullptr, &out, nullptr, &error)) {
            std::string message = error->message;
            g_clear_error(&error);
            // Skips rather than fails, as the machine may have no bus daemon. gtest still calls
            // TearDown after this.
            GTEST_SKIP() << "no dbus-daemon: " << message;
        }
        GIOChannel* channel = g_io_channel_unix_new(out);
        gchar* line = nullptr;
        // The daemon prints its address once it can be reached, so this read also waits for it to
        // start. If it ends without printing, `line` stays null.
        g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr);
        g_io_channel_shutdown(channel, FALSE, nullptr);
        g_io_channel_unref(channel);
        ASSERT_NE(line, nullptr);
        // Takes the newline off in place; the string keeps a copy, so `line` can be freed.
        address_ = g_strstrip(line);
        g_free(line);

        // The message bus flag makes GLib say hello to the daemon, without which the connection
        // could not own a name.
        service_ = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        ASSERT_NE(service_, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(Introspection, nullptr);
        static const GDBusInterfaceVTable table{&FileManagerOnPrivateBus::methodCall, nullptr, nullptr, {}};
        registration_ = g_dbus_connection_register_object(
            service_, "/org/freedesktop/FileManager1", node->interfaces[0], &table, this, nullptr, nullptr);
        g_dbus_node_info_unref(node);
        // The name is asked for only after the object is registered, so that whoever finds the
        // name also finds the object behind it.
        GVariant* reply = g_dbus_connection_call_sync(
            service_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.FileManager1", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
            nullptr, nullptr);
        ASSERT_NE(reply, nullptr);
        g_variant_unref(reply);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }

    // Also runs when SetUp ended early, hence the checks of what was really made. The connection
    // is closed while the daemon still runs.
    void TearDown() override {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (service_ != nullptr) {
            g_dbus_connection_unregister_object(service_, registration_);
            g_dbus_connection_close_sync(service_, nullptr, nullptr);
            g_object_unref(service_);
        }
        if (daemon_ > 0) {
            ::kill(daemon_, SIGTERM);
            g_spawn_close_pid(daemon_);
        }
    }

    static void methodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        // `self` is the fixture that was handed over at registration.
        auto* test = static_cast<FileManagerOnPrivateBus*>(self);
        test->method_ = method;
        GVariantIter* uris = nullptr;
        const gchar* startupId = nullptr;
        // The iterator is new and has to be freed, while the "&s" strings point into `parameters`
        // and must not be.
        g_variant_get(parameters, "(as&s)", &uris, &startupId);
        const gchar* uri = nullptr;
        while (g_variant_iter_next(uris, "&s", &uri)) test->uris_.emplace_back(uri);
        g_variant_iter_free(uris);
        // Answers the caller, who may be waiting, and gives up the invocation, which must not be
        // used afterwards.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    bool waitForCall() {
        return QTest::qWaitFor(
            [&] {
                // Handles what is pending in GLib's context without blocking, so that the ten
                // seconds stay under the control of qWaitFor.
                while (g_main_context_iteration(nullptr, FALSE)) {
                }
                return !method_.empty();
            },
            10000);
    }

    test::TempTree tree;
    GPid daemon_ = 0;
    std::string address_;
    GDBusConnection* service_ = nullptr;
    guint registration_ = 0;
    // Empty until a call has come in, which is what waitForCall looks at.
    std::string method_;
    std::vector<std::string> uris_;
};

TEST_F(FileManagerOnPrivateBus, IsAskedForThePropertiesOfTheFile) {
    // The blanks, "#" and "%" have to be escaped in a URI: left as it is, everything from "#" on
    // would be taken for a fragment. Decoding the URI must give the same path again.
    std::string file = tree.writeFile("Ein Bild #1 100%.jpg");
    ShowFileProperties(file);
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(method_, "ShowItemProperties");
    ASSERT_EQ(uris_.size(), 1u);
    gchar* path = g_filename_from_uri(uris_[0].c_str(), nullptr, nullptr);
    ASSERT_NE(path, nullptr) << uris_[0];
    EXPECT_EQ(std::string(path), file);
    g_free(path);
}

TEST(FilePropertiesWithoutFileManager, ReturnsSilently) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/sorvane-test-bus", 1);
    ShowFileProperties("/usr/bin/env");
    ShowFileProperties("relative/path");  // no file URI for it: nothing is sent
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace sorvane::platform
