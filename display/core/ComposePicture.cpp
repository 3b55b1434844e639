#include "display/core/ComposePicture.h"

#include "display/core/FittedPicture.h"
#include "platform/ReadOnlyFile.h"

namespace sorvane {

void composeFitted(QImage& buffer, QSize pane, const std::string& path) {
    // A collapsed pane shows nothing; the file is not even opened.
    drawFitted(buffer, pane,
               decodeFitted(pane.isEmpty() ? platform::ReadOnlyFile() : platform::ReadOnlyFile::open(path),
                            pane, buffer.size()));
}

void composeNatural(QImage& buffer, QSize pane, const std::string& path) {
    drawFitted(buffer, pane, decodeOwnSize(platform::ReadOnlyFile::open(path), buffer.size()));
}

}  // namespace sorvane
