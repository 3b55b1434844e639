#include "display/core/ComposePicture.h"

#include "display/core/FittedPicture.h"
#include "display/core/RegularFile.h"

namespace sorvane {

void composeFitted(QImage& buffer, QSize pane, const std::string& path) {
    // A collapsed pane shows nothing; the file is not even opened.
    const int fd = pane.isEmpty() ? -1 : openRegularFile(path);
    drawFitted(buffer, pane, decodeFitted(fd, pane, buffer.size()));
}

void composeNatural(QImage& buffer, QSize pane, const std::string& path) {
    drawFitted(buffer, pane, decodeOwnSize(openRegularFile(path), buffer.size()));
}

}  // namespace sorvane
