#pragma once

#include <array>

#include <QImage>
#include <QPixmap>

namespace sorvane {

// The three masked 16 x 16 row glyphs of the lists: everything outside the
// shape is transparent.
class Glyphs {
public:
    enum Index : int {
        FolderWithSubfolders = 0,
        Folder = 1,
        File = 2,
    };

    Glyphs();

    // Drawn pixel by pixel; needs no running application.
    [[nodiscard]] static QImage draw(Index index);

    [[nodiscard]] const QPixmap& operator[](Index index) const {
        return pixmaps_[static_cast<std::size_t>(index)];
    }

private:
    std::array<QPixmap, 3> pixmaps_;
};

}  // namespace sorvane
