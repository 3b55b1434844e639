#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "display/rules/UnopenedAhead.h"
#include "platform/FileIdentity.h"
#include "win32/DecodedPicture.h"
#include "win32/KeptPictures.h"
#include "win32/PictureLoader.h"

namespace sorvane::win32 {

// What a window that shows one picture at a time draws at each paint,
// from pictures decoded on a worker thread and kept. Each paint looks at
// the file afresh (its identity from an open: volume, index, size, times);
// a picture is drawn only from a decode of that very state of the file.
// When none is at hand the decode is asked for, and the window keeps what
// it showed until the decode is done and it paints again, except that a
// file shown in another state than it is now shows white, never its old
// pixels.
class PictureSource {
public:
    // Posted to the window when a decode is done: the window then calls
    // takeDecoded.
    static constexpr UINT kDecodedMessage = WM_APP + 1;

    enum class Show {
        Picture,  // draw `picture` over white
        White,    // white
        Keep,     // what was shown, white where the window grew
    };
    struct Composition {
        Show show = Show::White;
        std::shared_ptr<const DecodedPicture> picture;
    };

    // Pictures are kept within `limit` pixels, `keptBytes` of them at most.
    PictureSource(HWND window, PixelSize limit, std::size_t keptBytes);

    // What to show for `key` now; once it is shown, the pictures of
    // `ahead` are decoded. An empty path or box shows white without a
    // look at any file.
    [[nodiscard]] Composition compose(const PictureKey& key, const std::vector<PictureKey>& ahead);

    // Keeps the decodes done since; true when one of them is for `path`,
    // so that the window paints again.
    bool takeDecoded(const std::string& path);

    // Whether a decode is still waiting, running or not yet taken.
    [[nodiscard]] bool busy() { return loader_.busy(); }

private:
    KeptPictures kept_;
    // The path whose picture was drawn last, and the file state drawn (none
    // for white).
    std::string shownPath_;
    std::optional<platform::FileIdentity> shownIdentity_;
    UnopenedAhead<PictureKey> unopenedAhead_;
    // Last, so that its worker ends before what it delivers to goes.
    PictureLoader loader_;
};

}  // namespace sorvane::win32
