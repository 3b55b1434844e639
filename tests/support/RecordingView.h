#pragma once

#include <string>
#include <vector>

#include "browser/BrowserView.h"

namespace sorvane::test {

// A window that records what the browser asks of it. `events` holds, in
// order, "caption <path>", "repaint", "wait" and "default".
class RecordingView final : public BrowserView {
public:
    void setCaption(const std::string& path) override {
        caption = path;
        events.push_back("caption " + path);
    }
    void repaintPreview() override {
        ++repaints;
        events.push_back("repaint");
    }
    void showWaitCursor() override {
        ++waitDepth;
        if (waitDepth > maxWaitDepth) maxWaitDepth = waitDepth;
        events.push_back("wait");
    }
    void showDefaultCursor() override {
        --waitDepth;
        events.push_back("default");
    }

    // Whether every wait cursor was reset and none was nested in another.
    [[nodiscard]] bool cursorsBalanced() const { return waitDepth == 0 && maxWaitDepth <= 1; }
    [[nodiscard]] int count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events) n += e == event ? 1 : 0;
        return n;
    }
    void forget() {
        events.clear();
        repaints = 0;
        maxWaitDepth = waitDepth;
    }

    std::string caption;  // what the window was created with until set
    std::vector<std::string> events;
    int repaints = 0;
    int waitDepth = 0;
    int maxWaitDepth = 0;
};

}  // namespace sorvane::test
