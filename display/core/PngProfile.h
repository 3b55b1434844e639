#pragma once

#include <QByteArray>
#include <QIODevice>

namespace sorvane {

// The ICC profile in the iCCP chunk of the PNG open in `file`, as libpng
// accepts it (a profile that fits the picture's colour type: a grey one
// for grey pixels, an RGB one for colour); empty when there is none or the
// headers do not read. Reads the chunks before the picture data only, and
// leaves the position where it was.
[[nodiscard]] QByteArray pngProfile(QIODevice& file);

}  // namespace sorvane
