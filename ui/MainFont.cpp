#include "ui/MainFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace sorvane {

QFont mainWindowFont() {
    // fontconfig may know MS Gothic by its English name only.
    static const QStringList kFamilies{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                                       QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")};
    QFont font;
    for (const QString& family : kFamilies) {
        if (QFontDatabase::hasFamily(family)) {
            font.setFamily(family);
            break;
        }
    }
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(12);
    return font;
}

}  // namespace sorvane
