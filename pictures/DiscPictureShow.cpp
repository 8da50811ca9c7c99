/*
 * Shows a disc's attached picture in the picture window, on the desktop through a temporary
 * bitmap, or both, and puts the user's wallpaper back afterwards. The constructor saves the
 * current wallpaper into saved_. ShowDiscPicture reads the picture's path and the two settings,
 * loads the bitmap, sends it to the backdrop, then places and shows the window.
 * ShowPictureAsBackdrop sets showsDisc_, and both KeepUsersWallpaperStored and
 * PutUsersWallpaperBack act only while it is set. EnsurePictureWindow must run first, because
 * ShowDiscPicture does nothing without the window.
 */
#include "pictures/DiscPictureShow.h"

#include "cdcommon/DiscDatabase.h"
#include "cdcommon/TemporaryFiles.h"
#include "cdcommon/VelmorinSettings.h"
#include "pictures/Cdimgfrm.h"
#include "pictures/NViewLib.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"

namespace {

constexpr char kWallpaperExtension[] = ".BMP";

} // namespace

// A player killed while the desktop showed a disc's picture left its bitmap
// behind, and the registry may even name it: the user's wallpaper (or none,
// when it was lost) goes back on the desktop.
TDiscPictureShow::TDiscPictureShow()
{
    SaveWallpaper(saved_);
    // A saved wallpaper that is itself a temporary bitmap is not the user's.
    if (IsTemporaryFile(saved_.Wallpaper, kWallpaperExtension))
        saved_ = TWallpaperInfo{};
    if (DeleteLeftTemporaryFiles(kWallpaperExtension))
        RestoreWallpaper(saved_);
}

TDiscPictureShow::~TDiscPictureShow()
{
    PutUsersWallpaperBack();
}

void TDiscPictureShow::EnsurePictureWindow()
{
    if (!CDImageFrm)
        Application->CreateForm(CDImageFrm);
    // With no disc, DiscSection is empty, so the window saves no placement until ShowDiscPicture
    // gives it one.
    CDImageFrm->Disc = {};
}

void TDiscPictureShow::ShowDiscPicture(TCustomIniFile& Ini, const TDiscIdentity& Disc, HWND MainWindow,
                                       const std::string& Title)
{
    if (!CDImageFrm)
        return;
    // The disc is set before any early return, so the window's menu acts on this disc even when no
    // picture is shown.
    CDImageFrm->Disc = Disc;
    const std::string Section = Disc.Section();
    // The window is hidden first, so a disc with no picture never shows the previous disc's
    // picture.
    if (CDImageFrm->Visible())
        CDImageFrm->Hide();
    const std::string Path = Ini.ReadString(Section, kCDPicIdent, "");
    const bool InWindow = ReadSetting(Ini, kPicInWin);
    const bool OnBackdrop = ReadSetting(Ini, kPicOnBackdrop);
    if (Path.empty() || !FileExists(Path) || (!InWindow && !OnBackdrop))
        return;
    // ShowClearOfMainWindow and AttachNewClick read the main window from Tag.
    CDImageFrm->SetTag(int32_t(MainWindow));
    const auto Bitmap = LoadPictureFile(Path, 0);
    CDImageFrm->CDImage->Picture()->SetGraphic(Bitmap.get());
    // When the load fails, the bitmap is null and nothing goes on the desktop.
    if (OnBackdrop && Bitmap)
        ShowPictureAsBackdrop(*CDImageFrm->CDImage);
    CDImageFrm->SetCaption(Title + " - " + ExtractFileName(Path));
    PlacePictureWindow(Ini, Section);
    if (InWindow)
        CDImageFrm->ShowClearOfMainWindow();
}

void TDiscPictureShow::PlacePictureWindow(TCustomIniFile& Ini, const std::string& Section)
{
    const TPlacement Current{CDImageFrm->Left(), CDImageFrm->Top(), CDImageFrm->Width(), CDImageFrm->Height()};
    const TPlacement Read = ReadPlacement(Ini, Section, kPicturePlacement, Current, Screen->Width(), Screen->Height());
    const TPlacement Fitted = FitPlacement(Read, Current);
    // Place sets placing_, so FormResize does not write the placement it has just read back to the
    // file.
    CDImageFrm->Place(Fitted.Left, Fitted.Top, Fitted.Width, Fitted.Height);
}

void TDiscPictureShow::ShowPictureAsBackdrop(TSmartImage& Image)
{
    if (!wallpaperFile_)
        wallpaperFile_.emplace(kWallpaperExtension);
    wallpaperFile_->Release();
    Image.SaveToFile(wallpaperFile_->Name());
    wallpaperFile_->Hold();
    SetWallpaper(wallpaperFile_->Name(), 0, 0, 0);
    showsDisc_ = true;
    // The desktop has read the picture: the registry keeps the user's.
    KeepUsersWallpaperStored();
}

void TDiscPictureShow::KeepUsersWallpaperStored()
{
    // The registry gets the user's saved values only while the desktop shows the disc's picture.
    if (showsDisc_)
        WriteWallpaperValues(saved_);
}

void TDiscPictureShow::PutUsersWallpaperBack()
{
    // When no disc picture was shown, the destructor leaves the wallpaper alone.
    if (!showsDisc_)
        return;
    RestoreWallpaper(saved_);
    showsDisc_ = false;
}
