#pragma once

#include <functional>
#include <string>

#include <QListWidget>

#include "browser/RowList.h"
#include "ui/TypeAhead.h"

namespace sorvane {

// A list box of full paths, each row with a flag, as the browser fills it.
// Changes made through RowList raise no selection event; every selection
// change the user makes (keys, typing, a click on a row) calls the
// selection handler once, and typing a match calls it even when the
// matched row was selected already.
class PathListBox : public QListWidget, public RowList {
public:
    static constexpr int PathRole = Qt::UserRole;      // QByteArray: the path's bytes
    static constexpr int FlagRole = Qt::UserRole + 1;  // int

    explicit PathListBox(QWidget* parent = nullptr);

    void setSelectionHandler(std::function<void()> handler) { selectionHandler_ = std::move(handler); }
    // Called each time the list gains the keyboard focus, window activation included.
    void setFocusHandler(std::function<void()> handler) { focusHandler_ = std::move(handler); }
    void setBackground(const QColor& colour);
    [[nodiscard]] QColor background() const;

    void fill(const EntryList& entries) override;
    [[nodiscard]] int rowCount() const override;
    [[nodiscard]] std::string rowPath(int row) const override;
    [[nodiscard]] int rowFlag(int row) const override;
    [[nodiscard]] int selectedRow() const override;
    void setSelectedRow(int row) override;
    void removeRow(int row) override;

    [[nodiscard]] QSize minimumSizeHint() const override;
    void keyboardSearch(const QString& search) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                                       const QEvent* event) const override;

private:
    [[nodiscard]] bool validRow(int row) const { return row >= 0 && row < count(); }
    void selectionChangedByUser();
    void drawEmptyFocusRectangle();

    std::function<void()> selectionHandler_;
    std::function<void()> focusHandler_;
    TypeAhead typeAhead_;
    bool typedMatch_ = false;
};

}  // namespace sorvane
