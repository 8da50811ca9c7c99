// The main window's picture steps: a loaded disc's attached picture shown in
// the picture window and as the desktop wallpaper, as the settings PicInWin
// and PicOnBackdrop say, and the user's own wallpaper put back when the disc
// goes or the program ends.
#pragma once

#include "cdcommon/TemporaryFiles.h"
#include "pictures/wallpaper.h"
#include "platform/win/kernel/WinTypes.h"

#include <optional>
#include <string>

class TCustomIniFile;
class TSmartImage;
struct TDiscIdentity;

class TDiscPictureShow {
public:
    // Saves the user's wallpaper.
    TDiscPictureShow();
    // Puts the user's wallpaper back while the desktop shows the disc's
    // picture; the temporary bitmap goes with it.
    ~TDiscPictureShow();
    TDiscPictureShow(const TDiscPictureShow&) = delete;
    TDiscPictureShow& operator=(const TDiscPictureShow&) = delete;

    // The picture window, made when it does not exist yet, with no disc.
    static void EnsurePictureWindow();
    // Gives the picture window the disc and shows the picture of its
    // section: in the picture window (captioned "Title - file", placed from
    // the section) and on the desktop.
    void ShowDiscPicture(TCustomIniFile& Ini, const TDiscIdentity& Disc, HWND MainWindow, const std::string& Title);
    // Saves the image to the temporary bitmap and makes it the wallpaper.
    void ShowPictureAsBackdrop(TSmartImage& Image);
    // While the desktop shows the disc's picture the registry keeps the
    // user's wallpaper, so the picture never stays there.
    void KeepUsersWallpaperStored();
    // The user's wallpaper again, when the desktop shows the disc's picture.
    void PutUsersWallpaperBack();

    bool ShowsDiscPicture() const { return showsDisc_; }

private:
    void PlacePictureWindow(TCustomIniFile& Ini, const std::string& Section);

    TWallpaperInfo saved_;
    // The disc's picture as the desktop shows it, held while shown.
    std::optional<TTemporaryFile> wallpaperFile_;
    bool showsDisc_ = false;
};
