#include "ui/RowDelegate.h"

#include <utility>

#include <QFile>
#include <QPainter>

#include "ui/PathListBox.h"

namespace sorvane {

RowDelegate::RowDelegate(DisplayName displayName, GlyphFor glyphFor, QObject* parent)
    : QAbstractItemDelegate(parent), displayName_(std::move(displayName)), glyphFor_(std::move(glyphFor)) {}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    // The selection colours are the same whether or not the list or the
    // window is active; the focus shows through the list's background.
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    const QColor fill = palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
    const QColor text =
        palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect row = option.rect;
    const std::string path = index.data(PathListBox::PathRole).toByteArray().toStdString();

    painter->save();
    painter->setClipRect(row);
    painter->fillRect(row, fill);
    painter->drawPixmap(row.topLeft(), glyphFor_(index.data(PathListBox::FlagRole).toInt()));
    painter->setFont(option.font);
    painter->setPen(text);
    // No mnemonic flag, so '&' is drawn as itself; no elision, the clip cuts.
    const QRect textRect(row.left() + kTextIndent, row.top(), row.width() - kTextIndent, row.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFile::decodeName(QByteArray::fromStdString(displayName_(path))));
    painter->restore();
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // No width of its own: a row is as wide as the list and never scrolls it
    // sideways.
    return {1, kRowHeight};
}

}  // namespace sorvane
