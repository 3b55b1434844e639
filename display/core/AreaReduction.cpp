#include "display/core/AreaReduction.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

namespace {

constexpr int kChannels = 4;

}  // namespace

AreaReduction::AreaReduction(QSize source, QSize target, RowOrder order)
    : source_(source),
      target_(target, QImage::Format_ARGB32_Premultiplied),
      columns_(static_cast<std::size_t>(source.width())),
      scaleX_(static_cast<double>(target.width()) / source.width()),
      scaleY_(static_cast<double>(target.height()) / source.height()),
      current_(static_cast<std::size_t>(target.width()) * kChannels),
      next_(current_.size()) {
    if (target_.isNull()) {
        nextRow_ = source.height();  // nothing to fill: complete, with a null result
        return;
    }
    if (order == RowOrder::Any) all_.assign(static_cast<std::size_t>(target.height()) * current_.size(), 0.0);
    // Measured in units of 1 / source width of a target column, source
    // column x spans [x * tw, (x + 1) * tw) and target column j spans
    // [j * sw, (j + 1) * sw): exact integers, and since tw <= sw a source
    // pixel lies within one target column or straddles the border of two.
    const std::int64_t sw = source.width();
    const std::int64_t tw = target.width();
    for (std::int64_t x = 0; x < sw; ++x) {
        const std::int64_t start = x * tw;
        const std::int64_t end = start + tw;
        Column& column = columns_[static_cast<std::size_t>(x)];
        column.first = static_cast<int>(start / sw);
        const std::int64_t border = (column.first + 1) * sw;
        column.firstShare =
            end <= border ? 1.0 : static_cast<double>(border - start) / static_cast<double>(tw);
    }
}

AreaReduction::RowPart AreaReduction::rowPart(int y) const {
    // The same integer measure as for the columns, in rows.
    const std::int64_t sh = source_.height();
    const std::int64_t th = target_.height();
    const std::int64_t start = static_cast<std::int64_t>(y) * th;
    const std::int64_t end = start + th;
    RowPart part;
    part.row = static_cast<int>(start / sh);
    const std::int64_t border = (part.row + 1) * sh;
    part.firstShare = end <= border ? 1.0 : static_cast<double>(border - start) / static_cast<double>(th);
    part.endsRow = end >= border;
    return part;
}

void AreaReduction::addWeighted(const std::uint32_t* pixels, double* sums, double weight) const {
    for (int x = 0; x < source_.width(); ++x) {
        const std::uint32_t pixel = pixels[x];
        const double channels[kChannels] = {
            static_cast<double>(pixel >> 24), static_cast<double>((pixel >> 16) & 0xFF),
            static_cast<double>((pixel >> 8) & 0xFF), static_cast<double>(pixel & 0xFF)};
        const Column& column = columns_[static_cast<std::size_t>(x)];
        const double first = weight * column.firstShare;
        const double rest = weight - first;
        double* into = &sums[static_cast<std::size_t>(column.first) * kChannels];
        for (int c = 0; c < kChannels; ++c) into[c] += channels[c] * first;
        if (rest > 0)
            for (int c = 0; c < kChannels; ++c) into[kChannels + c] += channels[c] * rest;
    }
}

void AreaReduction::addRow(const std::uint32_t* pixels) {
    if (complete() || !all_.empty()) return;
    const RowPart part = rowPart(nextRow_++);
    addWeighted(pixels, current_.data(), part.firstShare);
    if (part.firstShare < 1.0) addWeighted(pixels, next_.data(), 1.0 - part.firstShare);
    // The target row is whole once a source row reaches its lower border.
    if (part.endsRow) {
        finishRow(part.row, current_.data());
        current_.swap(next_);
        std::fill(next_.begin(), next_.end(), 0.0);
    }
}

void AreaReduction::addRowAt(int y, const std::uint32_t* pixels) {
    if (complete() || all_.empty() || y < 0 || y >= source_.height()) return;
    const RowPart part = rowPart(y);
    const std::size_t rowSums = current_.size();
    addWeighted(pixels, &all_[static_cast<std::size_t>(part.row) * rowSums], part.firstShare);
    if (part.firstShare < 1.0)
        addWeighted(pixels, &all_[static_cast<std::size_t>(part.row + 1) * rowSums], 1.0 - part.firstShare);
    if (++nextRow_ < source_.height()) return;
    for (int row = 0; row < target_.height(); ++row)
        finishRow(row, &all_[static_cast<std::size_t>(row) * rowSums]);
    all_ = {};
}

void AreaReduction::finishRow(int y, const double* sums) {
    // Each target pixel gathers the area of 1 / (scaleX_ * scaleY_) source
    // pixels, each weighted by the part of it that it covers (in target
    // units of one source pixel: scaleX_ * scaleY_ each time).
    const double area = 1.0 / (scaleX_ * scaleY_);
    auto* line = reinterpret_cast<std::uint32_t*>(target_.scanLine(y));
    for (int x = 0; x < target_.width(); ++x) {
        const double* sum = &sums[static_cast<std::size_t>(x) * kChannels];
        std::uint32_t pixel = 0;
        for (int c = 0; c < kChannels; ++c) {
            const double value = std::clamp(std::round(sum[c] / area), 0.0, 255.0);
            pixel = (pixel << 8) | static_cast<std::uint32_t>(value);
        }
        // Rounding must not leave a colour above its alpha.
        const std::uint32_t alpha = pixel >> 24;
        std::uint32_t red = std::min((pixel >> 16) & 0xFF, alpha);
        std::uint32_t green = std::min((pixel >> 8) & 0xFF, alpha);
        std::uint32_t blue = std::min(pixel & 0xFF, alpha);
        line[x] = (alpha << 24) | (red << 16) | (green << 8) | blue;
    }
}

}  // namespace sorvane
