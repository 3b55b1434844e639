#include "display/core/AssociatedProgram.h"

#include "display/core/RasterPicture.h"
#include "platform/ShellOpen.h"

namespace sorvane {

void OpenInAssociatedProgram(const std::string& path) {
    RasterPicture picture = LoadRasterPicture(path);
    const bool raster = picture.isRaster();
    const std::string contentType = picture.contentType();
    picture.release();
    // By content type, never by name: a picture named like a script or a
    // desktop entry must not start a program.
    if (raster) platform::ShellOpenAs(path, contentType);
}

}  // namespace sorvane
