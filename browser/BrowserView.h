#pragma once

#include <string>

namespace sorvane {

// What the browser asks of the window around it.
class BrowserView {
public:
    virtual ~BrowserView() = default;

    // The window's caption: the selected folder's full path (bytes).
    virtual void setCaption(const std::string& path) = 0;
    // Paint the preview pane now, before returning, if it is on screen; a
    // picture that is still being decoded follows once it is.
    virtual void repaintPreview() = 0;
    // The application-wide wait cursor around a scan, and back to default.
    virtual void showWaitCursor() = 0;
    virtual void showDefaultCursor() = 0;
};

}  // namespace sorvane
