// The desktop wallpaper on X: the picture laid out on a pixmap of the root
// window's size (tiled, centred, at an origin or stretched), made the root
// window's background and announced in _XROOTPMAP_ID, as desktop setters do.
// The background found first is put back when the wallpaper is cleared and
// when the display closes.
#pragma once

#include "platform/display/X11Connection.h"
#include "platform/win/user/DesktopWallpaper.h"

class TX11Wallpaper {
public:
    explicit TX11Wallpaper(TX11Connection& connection);
    ~TX11Wallpaper();
    TX11Wallpaper(const TX11Wallpaper&) = delete;
    TX11Wallpaper& operator=(const TX11Wallpaper&) = delete;

    void Show(const TDesktopWallpaper& wallpaper);

private:
    void PutPreviousBack();
    void ShowDesktopColour();
    void UsePixmap(Pixmap pixmap);

    TX11Connection& connection_;
    Atom rootPixmapAtom_;
    // The root pixmap announced before ours; None when there was none.
    Pixmap previous_ = None;
    Pixmap ours_ = None;
};
