// The screen's profile as a colour manager gives it on X11: the
// _ICC_PROFILE property of the root window, read on a private X server.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include <QByteArray>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/qt/ScreenProfile.h"
#include "platform/qt/linux/XcbAtoms.h"
#include "platform/qt/linux/XcbScreenProfile.h"
#include "tests/support/PrivateDisplay.h"

namespace sorvane::platform {
namespace {

// Bytes of every value, as a profile's are; `size` of them.
std::string profileLike(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

struct PropertyCase {
    const char* name;
    // What the colour manager sets, as 8-bit items unless `format` says
    // otherwise; nothing is set when empty.
    std::string value;
    std::uint8_t format;
    bool read;  // whether the value is what is read
};

void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.name; }

// A private X server, this test setting the property as a colour manager
// does and the program reading it through a connection of its own.
class RootWindowProfile : public testing::TestWithParam<PropertyCase> {
protected:
    void SetUp() override {
        server_ = std::make_unique<test::PrivateXServer>("320x240x24");
        if (server_->display().empty()) GTEST_SKIP() << "no Xvfb";
        manager_ = xcb_connect(server_->display().c_str(), nullptr);
        program_ = xcb_connect(server_->display().c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(manager_));
        ASSERT_FALSE(xcb_connection_has_error(program_));
    }

    void TearDown() override {
        if (program_ != nullptr) xcb_disconnect(program_);
        if (manager_ != nullptr) xcb_disconnect(manager_);
    }

    void setProperty(const std::string& value, std::uint8_t format) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(manager_)).data->root;
        const auto items = static_cast<std::uint32_t>(value.size() / (format / 8));
        xcb_generic_error_t* error = xcb_request_check(
            manager_, xcb_change_property_checked(manager_, XCB_PROP_MODE_REPLACE, root,
                                                  AtomNamed(manager_, "_ICC_PROFILE"), XCB_ATOM_CARDINAL,
                                                  format, items, value.data()));
        EXPECT_EQ(error, nullptr);
        std::free(error);
    }

    std::unique_ptr<test::PrivateXServer> server_;
    xcb_connection_t* manager_ = nullptr;
    xcb_connection_t* program_ = nullptr;
};

TEST_P(RootWindowProfile, IsReadAsSet) {
    const PropertyCase& c = GetParam();
    if (!c.value.empty()) setProperty(c.value, c.format);
    const QByteArray read = IccProfileOfRootWindow(program_);
    EXPECT_EQ(read, c.read ? QByteArray::fromStdString(c.value) : QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Properties, RootWindowProfile,
                         testing::Values(PropertyCase{"NotSet", {}, 8, false},
                                         PropertyCase{"SmallProfile", profileLike(3144), 8, true},
                                         PropertyCase{"OddLength", profileLike(557), 8, true},
                                         // Beyond the 256 KB that one X request carries without
                                         // the big-requests extension.
                                         PropertyCase{"LargeProfile", profileLike(700 * 1024), 8, true},
                                         PropertyCase{"ThirtyTwoBitItems", profileLike(4096), 32, false}),
                         [](const testing::TestParamInfo<PropertyCase>& param) {
                             return std::string(param.param.name);
                         });

// A property set and then removed (the colour manager gone) is read as none.
TEST_F(RootWindowProfile, RemovedIsNone) {
    setProperty(profileLike(1024), 8);
    ASSERT_FALSE(IccProfileOfRootWindow(program_).isEmpty());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(manager_)).data->root;
    xcb_generic_error_t* error = xcb_request_check(
        manager_, xcb_delete_property_checked(manager_, root, AtomNamed(manager_, "_ICC_PROFILE")));
    EXPECT_EQ(error, nullptr);
    std::free(error);
    EXPECT_TRUE(IccProfileOfRootWindow(program_).isEmpty());
}

TEST(ScreenProfileElsewhere, IsNoneWithoutX11) {
    EXPECT_TRUE(ScreenIccProfile().isEmpty());  // the offscreen platform
    EXPECT_TRUE(IccProfileOfRootWindow(nullptr).isEmpty());
}

}  // namespace
}  // namespace sorvane::platform
