#include "display/core/BmpRunLength.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "display/core/AreaReduction.h"

namespace sorvane::bmp {

namespace {

// The file's bytes from one place on, a piece at a time.
class ByteReader {
public:
    explicit ByteReader(QIODevice& file) : file_(file), piece_(64 * 1024) {}

    // false at the end of the file or when a read fails.
    bool next(unsigned char& byte) {
        if (at_ == length_) {
            const qint64 got =
                file_.read(reinterpret_cast<char*>(piece_.data()), static_cast<qint64>(piece_.size()));
            if (got <= 0) return false;
            length_ = static_cast<std::size_t>(got);
            at_ = 0;
        }
        byte = piece_[at_++];
        return true;
    }

private:
    QIODevice& file_;
    std::vector<unsigned char> piece_;
    std::size_t at_ = 0;
    std::size_t length_ = 0;
};

// Run-length codes, rows in the file's order, decoded as the Qt reader
// decodes them: the first row stops every run at its end; on the others a
// run that passes the end of its row goes on into the row's padding (to a
// multiple of four pixels) and from there into the row decoded before,
// which only holding the whole picture can follow, so such a file is left
// to the Qt reader. A pixel that no code writes is index 0.
class RunLengthRows {
public:
    RunLengthRows(QIODevice& file, const Layout& layout, QSize target)
        : file_(file),
          width_(layout.width),
          height_(std::abs(layout.storedHeight)),
          padded_((width_ + 3) / 4 * 4),
          colours_(layout.palette, layout.bits),
          reduction_(QSize(width_, height_), target),
          indices_(static_cast<std::size_t>(padded_), 0),
          row_(static_cast<std::size_t>(width_)) {}

    enum class Put { Done, Overflow };

    // `count` pixels at the current place from `index(i)`, the i-th of
    // them.
    template <typename Index>
    Put put(int count, Index index) {
        if (y_ == 0) count = std::min(count, width_ - x_);
        if (x_ + count > padded_) return Put::Overflow;
        for (int i = 0; i < count; ++i)
            indices_[static_cast<std::size_t>(x_) + static_cast<std::size_t>(i)] =
                static_cast<unsigned char>(index(i));
        x_ += count;
        return Put::Done;
    }
    // How many of `count` pixels the next put takes, for the bytes that an
    // absolute run of them then reads.
    [[nodiscard]] int taken(int count) const { return y_ == 0 ? std::min(count, width_ - x_) : count; }

    void endOfLine() {
        finishRowsTo(y_ + 1);
        x_ = 0;
    }
    void delta(int right, int up) {
        x_ = std::min(x_ + right, width_ - 1);
        const int y = std::min(y_ + up, height_ - 1);
        if (y != y_) finishRowsTo(y);
    }
    [[nodiscard]] bool allRows() const { return y_ >= height_; }
    // Whether a read of the file failed while rows were finished.
    [[nodiscard]] bool abandoned() const { return abandoned_; }
    QImage finish(bool topDown) {
        finishRowsTo(height_);
        return abandoned_ ? QImage() : inShownOrder(reduction_.result(), topDown);
    }

private:
    // The current row into the reduction, and the rows up to `y` that no
    // code reached. A few codes can leave many rows to finish without a
    // read, so the file is asked from time to time whether the decode is
    // still wanted (its reads fail once it is not).
    void finishRowsTo(int y) {
        constexpr int kRowsBetweenReads = 256;
        while (y_ < y && y_ < height_ && !abandoned_) {
            char byte = 0;
            if (++rowsWithoutRead_ == kRowsBetweenReads) {
                rowsWithoutRead_ = 0;
                abandoned_ = file_.peek(&byte, 1) < 0;
            }
            for (int x = 0; x < width_; ++x)
                row_[static_cast<std::size_t>(x)] = colours_[indices_[static_cast<std::size_t>(x)]];
            reduction_.addRow(row_.data());
            std::fill(indices_.begin(), indices_.end(), 0);
            ++y_;
        }
    }

    QIODevice& file_;
    int width_;
    int height_;
    int padded_;
    PaletteColours colours_;
    AreaReduction reduction_;
    std::vector<unsigned char> indices_;
    std::vector<std::uint32_t> row_;
    int x_ = 0;
    int y_ = 0;
    int rowsWithoutRead_ = 0;
    bool abandoned_ = false;
};

}  // namespace

std::optional<QImage> decodeRunLength(QIODevice& file, const Layout& layout, QSize target) {
    if (layout.pixelsAt >= file.size() || !file.seek(layout.pixelsAt)) return QImage();
    const bool fourBits = layout.compression == kRunLength4;
    RunLengthRows rows(file, layout, target);
    ByteReader in(file);
    unsigned char count = 0;
    unsigned char code = 0;
    // Data that ends before the end of the bitmap is a file cut short.
    while (!rows.allRows()) {
        if (!in.next(count) || !in.next(code)) return QImage();
        RunLengthRows::Put put = RunLengthRows::Put::Done;
        if (count > 0) {  // `count` pixels of one index, or of two by turns
            put = rows.put(count,
                           [&](int i) { return fourBits ? (i % 2 == 0 ? code >> 4 : code & 0xF) : code; });
        } else if (code == 0) {
            rows.endOfLine();
        } else if (code == 1) {
            break;
        } else if (code == 2) {
            unsigned char right = 0;
            unsigned char up = 0;
            if (!in.next(right) || !in.next(up)) return QImage();
            rows.delta(right, up);
        } else {  // `code` pixels as they are, to a multiple of two bytes
            const int pixels = rows.taken(code);
            const int bytes = fourBits ? (pixels + 1) / 2 : pixels;
            std::vector<unsigned char> data(static_cast<std::size_t>(bytes));
            for (unsigned char& byte : data)
                if (!in.next(byte)) return QImage();
            if (bytes % 2 == 1 && !in.next(count)) return QImage();
            put = rows.put(pixels, [&](int i) {
                const unsigned char byte = data[static_cast<std::size_t>(fourBits ? i / 2 : i)];
                return fourBits ? (i % 2 == 0 ? byte >> 4 : byte & 0xF) : byte;
            });
        }
        if (put == RunLengthRows::Put::Overflow) return std::nullopt;
        if (rows.abandoned()) return QImage();
    }
    return rows.finish(layout.storedHeight < 0);
}

}  // namespace sorvane::bmp
