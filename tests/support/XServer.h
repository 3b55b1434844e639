#pragma once

#include <string>

#include <QImage>
#include <QRect>

#undef signals  // GLib's headers use the word as a member name
#include <glib.h>
#include <gtest/gtest.h>

#include "tests/support/TempTree.h"

namespace sorvane::test {

// Whether this test program runs as the client of a private X server that
// an XServerTest started; client tests skip otherwise.
[[nodiscard]] bool runsOnPrivateXServer();

// A private X server (Xvfb) with openbox managing its windows, for what only
// a real window system shows: properties of the native windows, the pixels
// on the screen, minimising. The test program's other tests run on the
// offscreen platform, so it runs itself again on the server as an xcb
// client, with a filter that names the client tests.
class XServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs this program's tests matching `filter` on the server; expects
    // them to run and pass.
    void runClientTests(const std::string& filter);

private:
    bool startWindowManager();

    TempTree home_;
    std::string display_;
    GPid server_ = 0;
    GPid manager_ = 0;
    gchar** environment_ = nullptr;
};

// What the screen shows in `area` (global coordinates), as the X server
// holds it, whichever window lies on top there; an xcb client only.
[[nodiscard]] QImage screenArea(const QRect& area);

}  // namespace sorvane::test
