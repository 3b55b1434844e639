#pragma once

#include <cstdint>
#include <vector>

#include <QImage>
#include <QSize>

namespace sorvane {

// A picture reduced to a smaller size as its rows come, by averaging the
// area of source pixels that each target pixel covers: the smooth reduction
// of the whole picture, whatever the picture's size. Rows that come top to
// bottom need only two rows of sums beside the target; rows in any other
// order (an interlaced GIF) a sum for every target pixel.
class AreaReduction {
public:
    enum class RowOrder { TopToBottom, Any };

    // `target` no larger than `source` either way, both non-empty.
    AreaReduction(QSize source, QSize target, RowOrder order = RowOrder::TopToBottom);

    // The next source row, `source.width()` premultiplied ARGB pixels
    // (0xAARRGGBB, as QImage::Format_ARGB32_Premultiplied holds them).
    void addRow(const std::uint32_t* pixels);
    // Source row `y`, in a reduction of RowOrder::Any; each row once.
    void addRowAt(int y, const std::uint32_t* pixels);

    // Whether every source row has come.
    [[nodiscard]] bool complete() const { return nextRow_ == source_.height(); }
    // The reduced picture, Format_ARGB32_Premultiplied; null until complete
    // or when the target could not be allocated.
    [[nodiscard]] QImage result() const { return complete() ? target_ : QImage(); }

private:
    // Where source column x falls: its first target column, and the part of
    // it (in target units) that goes there; the rest goes to the next one.
    struct Column {
        int first = 0;
        double firstShare = 1;
    };

    // The target row that source row `y` adds to first, and its share there
    // (the rest goes to the row below); whether it ends that target row.
    struct RowPart {
        int row = 0;
        double firstShare = 1;
        bool endsRow = false;
    };
    [[nodiscard]] RowPart rowPart(int y) const;
    void addWeighted(const std::uint32_t* pixels, double* sums, double weight) const;
    void finishRow(int y, const double* sums);

    QSize source_;
    QImage target_;
    std::vector<Column> columns_;
    double scaleX_;
    double scaleY_;
    int nextRow_ = 0;
    std::vector<double> current_;  // sums of the target row being filled
    std::vector<double> next_;     // of the one below it
    std::vector<double> all_;      // RowOrder::Any: the sums of every target row
};

}  // namespace sorvane
