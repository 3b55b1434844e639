#include "ui/PathListBox.h"

#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "browser/EntryList.h"
#include "ui/RowDelegate.h"

namespace sorvane {

PathListBox::PathListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setSortingEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // Names are chosen with the keys; an input method would swallow them.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void PathListBox::setBackground(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colour);
    setPalette(palette);
    viewport()->update();
}

QColor PathListBox::background() const { return palette().color(QPalette::Active, QPalette::Base); }

void PathListBox::fill(const EntryList& entries) {
    setUpdatesEnabled(false);
    clear();
    for (int i = 0; i < entries.count(); ++i) {
        auto* item = new QListWidgetItem;
        item->setData(PathRole, QByteArray::fromStdString(entries.path(i)));
        item->setData(FlagRole, entries.flag(i));
        addItem(item);
    }
    setUpdatesEnabled(true);
    if (isVisible()) viewport()->repaint();
}

int PathListBox::rowCount() const { return count(); }

std::string PathListBox::rowPath(int row) const {
    return validRow(row) ? item(row)->data(PathRole).toByteArray().toStdString() : std::string();
}

int PathListBox::rowFlag(int row) const { return validRow(row) ? item(row)->data(FlagRole).toInt() : 0; }

int PathListBox::selectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void PathListBox::setSelectedRow(int row) {
    if (!validRow(row)) {
        selectionModel()->clear();
        return;
    }
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(row));
}

void PathListBox::removeRow(int row) {
    if (!validRow(row)) return;
    const bool wasSelected = selectedRow() == row;
    delete takeItem(row);
    // Qt would select a neighbour of the removed row; a list box keeps none.
    if (wasSelected) selectionModel()->clear();
}

QSize PathListBox::minimumSizeHint() const {
    // The splitters may take a list down to nothing.
    return {0, QListWidget::minimumSizeHint().height()};
}

void PathListBox::keyboardSearch(const QString& search) {
    // Matches the stored full path, not the name shown, from the first row on.
    const QString typed = typeAhead_.add(search, TypeAhead::Clock::now());
    for (int row = 0; row < count(); ++row) {
        if (QFile::decodeName(item(row)->data(PathRole).toByteArray())
                .startsWith(typed, Qt::CaseInsensitive)) {
            setSelectedRow(row);
            typedMatch_ = true;
            return;
        }
    }
}

void PathListBox::keyPressEvent(QKeyEvent* event) {
    const int before = selectedRow();
    typedMatch_ = false;
    QListWidget::keyPressEvent(event);
    if (typedMatch_ || selectedRow() != before) selectionChangedByUser();
    typedMatch_ = false;
}

void PathListBox::mousePressEvent(QMouseEvent* event) {
    // Only a left click on a row selects; elsewhere the click just focuses.
    if (event->button() != Qt::LeftButton || !indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
    selectionChangedByUser();
}

void PathListBox::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        event->accept();
        return;
    }
    const int before = selectedRow();
    QListWidget::mouseMoveEvent(event);
    if (selectedRow() != before) selectionChangedByUser();
}

void PathListBox::mouseReleaseEvent(QMouseEvent* event) {
    const int before = selectedRow();
    QListWidget::mouseReleaseEvent(event);
    if (selectedRow() != before) selectionChangedByUser();
}

void PathListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Nothing beyond the first click.
    event->accept();
}

void PathListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    if (focusHandler_) focusHandler_();
}

void PathListBox::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (count() == 0 && hasFocus()) drawEmptyFocusRectangle();
}

QItemSelectionModel::SelectionFlags PathListBox::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    // Qt lets Ctrl with a click or Space take the selection off the row; a
    // list box keeps one, so a trash command always has the row it acts on.
    QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (command.testFlag(QItemSelectionModel::Deselect) || command.testFlag(QItemSelectionModel::Toggle))
        command = QItemSelectionModel::ClearAndSelect;
    return command;
}

void PathListBox::selectionChangedByUser() {
    if (selectionHandler_) selectionHandler_();
}

void PathListBox::drawEmptyFocusRectangle() {
    // The one focus mark the lists show: a dotted rectangle, every other
    // pixel inverted, where the first row would be.
    const QRect rect(0, 0, viewport()->width(), RowDelegate::kRowHeight);
    if (rect.width() <= 0) return;
    QPainter painter(viewport());
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(Qt::black);
    auto dot = [&](int x, int y) {
        if ((x + y) % 2 == 0) painter.drawPoint(x, y);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        dot(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        dot(rect.right(), y);
    }
}

}  // namespace sorvane
