#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <QAbstractItemDelegate>
#include <QPixmap>

namespace sorvane {

// Draws one row of a path list: the row filled with the list's background
// or the selection colour, the glyph at its top-left corner, and the name
// the path shows, 20 pixels in, vertically centred on one line, cut off at
// the row's right edge. No row ever gets a focus rectangle.
class RowDelegate : public QAbstractItemDelegate {
public:
    static constexpr int kRowHeight = 16;
    static constexpr int kTextIndent = 20;

    using DisplayName = std::function<std::string(std::string_view path)>;
    using GlyphFor = std::function<const QPixmap&(int flag)>;

    RowDelegate(DisplayName displayName, GlyphFor glyphFor, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DisplayName displayName_;
    GlyphFor glyphFor_;
};

}  // namespace sorvane
