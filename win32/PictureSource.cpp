#include "win32/PictureSource.h"

#include <utility>

#include "platform/ReadOnlyFile.h"

namespace sorvane::win32 {

PictureSource::PictureSource(HWND window, PixelSize limit, std::size_t keptBytes)
    : kept_(keptBytes), loader_(window, kDecodedMessage, limit) {}

PictureSource::Composition PictureSource::compose(const PictureKey& key,
                                                  const std::vector<PictureKey>& ahead) {
    // A collapsed window shows nothing; its file is not even looked at.
    const bool empty = key.path.empty() || key.box.width <= 0 || key.box.height <= 0;
    const std::optional<platform::FileIdentity> identity =
        empty ? std::nullopt : platform::regularFileIdentity(key.path);
    std::shared_ptr<const DecodedPicture> picture = identity ? kept_.find(key, *identity) : nullptr;
    if (picture || !identity) {
        std::vector<PictureKey> missing;
        for (const PictureKey& next : ahead)
            if (!kept_.holds(next) && !unopenedAhead_.holds(next)) missing.push_back(next);
        loader_.want(std::nullopt, std::nullopt, missing);
        shownPath_ = key.path;
        shownIdentity_ = picture ? identity : std::nullopt;
        return {picture ? Show::Picture : Show::White, std::move(picture)};
    }
    unopenedAhead_.forget(key);
    loader_.want(key, identity, {});
    if (key.path == shownPath_ && shownIdentity_ && !(*shownIdentity_ == *identity)) {
        shownIdentity_.reset();
        return {Show::White, nullptr};
    }
    return {Show::Keep, nullptr};
}

bool PictureSource::takeDecoded(const std::string& path) {
    bool forPath = false;
    for (PictureLoader::Done& done : loader_.takeDone()) {
        // A file that could not be opened for the decode shows white in the
        // state the window saw, and is not asked for again in it.
        const std::optional<platform::FileIdentity> identity =
            done.picture->identity ? done.picture->identity : done.seen;
        if (!identity) {
            unopenedAhead_.remember(std::move(done.key));
            continue;
        }
        forPath = forPath || done.key.path == path;
        kept_.insert(std::move(done.key), *identity, std::move(done.picture));
    }
    return forPath;
}

}  // namespace sorvane::win32
