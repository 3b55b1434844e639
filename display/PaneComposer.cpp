#include "display/PaneComposer.h"

#include <utility>

#include <QPainter>
#include <QRegion>

#include "display/core/FittedPicture.h"

namespace sorvane {

PaneComposer::PaneComposer(std::function<void(const std::string&)> decoded) : loader_(std::move(decoded)) {}

void PaneComposer::compose(QImage& buffer, QSize pane, const Key& key, const std::vector<Key>& ahead) {
    // A collapsed pane shows nothing; the file is not even looked at.
    const std::optional<platform::FileIdentity> identity =
        pane.isEmpty() ? std::nullopt : platform::regularFileIdentity(key.path);
    std::shared_ptr<const FittedPicture> picture = identity ? loader_.find(key, *identity) : nullptr;
    if (picture || !identity) {
        drawFitted(buffer, pane, picture ? *picture : FittedPicture{});
        composedPane_ = pane;
        shownPath_ = key.path;
        shownIdentity_ = picture ? identity : std::nullopt;
        waiting_ = false;
        loader_.want(std::nullopt, std::nullopt, ahead);
        return;
    }
    waiting_ = true;
    loader_.want(key, identity, ahead);
    keepShown(buffer, pane, key.path, identity);
}

std::optional<QSize> PaneComposer::keptPictureSize(const Key& key) {
    const std::optional<platform::FileIdentity> identity = platform::regularFileIdentity(key.path);
    if (!identity) return std::nullopt;
    const std::shared_ptr<const FittedPicture> picture = loader_.find(key, *identity);
    if (!picture || !picture->drawn) return std::nullopt;
    return picture->pictureSize;
}

void PaneComposer::keepShown(QImage& buffer, QSize pane, const std::string& path,
                             const std::optional<platform::FileIdentity>& identity) {
    // The same file in another state than the one drawn: the old picture
    // is not shown again, not even for the time of the decode.
    if (path == shownPath_ && shownIdentity_ && !(shownIdentity_ == identity)) {
        drawFitted(buffer, pane, FittedPicture{});
        composedPane_ = pane;
        shownIdentity_ = std::nullopt;
        return;
    }
    // Where the pane grew beyond what was composed, white.
    const QRegion beyond = QRegion(QRect(QPoint(0, 0), pane)).subtracted(QRect(QPoint(0, 0), composedPane_));
    if (beyond.isEmpty()) return;
    QPainter painter(&buffer);
    for (const QRect& part : beyond) painter.fillRect(part, Qt::white);
    composedPane_ = pane;
}

}  // namespace sorvane
