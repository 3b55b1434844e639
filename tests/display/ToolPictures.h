#pragma once

// Pictures in the formats that Qt does not write, made by the encoders that
// Debian ships (heif-enc, avifenc, cjxl) from a picture Qt writes.

#include <string>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "tests/display/TestPictures.h"
#include "tests/support/TempTree.h"

namespace sorvane::test {

// A picture whose left half is `left` and right half `right`, so that
// turning and mirroring show.
inline QImage halvesOf(int width, int height, QColor left, QColor right) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, width / 2, height, left);
    painter.fillRect(width / 2, 0, width - width / 2, height, right);
    return image;
}

// Runs `program` with `arguments`; true when it ran and exited with 0.
inline bool runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// How an encoder is asked for a file of its format: the tool, the
// arguments before the input and output paths, and the extension it
// decides its output format by.
struct Encoder {
    const char* program;
    QStringList arguments;
    const char* extension;
    // Whether the output path follows "-o" rather than the input.
    bool outputOption = false;
};

inline Encoder heicLossless() {
    return {"heif-enc", {"-L", "-p", "chroma=444", "--matrix_coefficients=0"}, "heic", true};
}
inline Encoder avifLossless(QStringList extra = {}) {
    return {"avifenc", QStringList{"-l", "-s", "9"} + extra, "avif"};
}
inline Encoder jxlLossless() { return {"cjxl", {"-d", "0", "-e", "3"}, "jxl"}; }

// The bytes of `source` (PNG or JPEG bytes, by `sourceExtension`) encoded
// by `encoder`; empty when the tool failed.
inline std::string encodeWithTool(const Encoder& encoder, const std::string& source,
                                  const char* sourceExtension = "png") {
    TempTree work;
    const std::string input = work.writeFile(std::string("source.") + sourceExtension, source);
    const std::string output = work.path(std::string("encoded.") + encoder.extension);
    QStringList arguments = encoder.arguments;
    arguments << QString::fromStdString(input);
    if (encoder.outputOption) arguments << "-o";
    arguments << QString::fromStdString(output);
    if (!runTool(encoder.program, arguments)) return {};
    return readWholeFile(output);
}

}  // namespace sorvane::test
