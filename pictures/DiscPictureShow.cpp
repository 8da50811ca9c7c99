#include "pictures/DiscPictureShow.h"

#include "pictures/Cdimgfrm.h"
#include "pictures/NViewLib.h"
#include "platform/classes/Application.h"
#include "platform/classes/IniFiles.h"
#include "platform/classes/Screen.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FindFiles.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/SystemInfo.h"
#include "player/shared/DiscDatabase.h"
#include "player/shared/VelmorinSettings.h"

namespace {

// A name in the temporary folder made by GetTempFileNameA with the prefix
// "VLN", its file deleted again, with the extension ".BMP".
std::string TemporaryFolder()
{
    char Folder[MAX_PATH] = {};
    GetTempPathA(sizeof(Folder), Folder);
    return Folder;
}

std::string TemporaryWallpaperName()
{
    char Name[MAX_PATH] = {};
    GetTempFileNameA(TemporaryFolder().c_str(), "VLN", 0, Name);
    DeleteFileA(Name);
    return ChangeFileExt(Name, ".BMP");
}

constexpr char kTemporaryWallpapers[] = "VLN*.BMP";

// Deletes the wallpaper bitmaps a killed player left; true when there were
// any, as the desktop may still show one.
bool DeleteLeftWallpapers()
{
    std::vector<std::string> Left;
    TSearchRec Found;
    for (int32_t Result = FindFirst(TemporaryFolder() + kTemporaryWallpapers, 0, Found); Result == 0;
         Result = FindNext(Found))
        Left.push_back(TemporaryFolder() + Found.Name);
    FindClose(Found);
    for (const std::string& Name : Left)
        DeleteFileA(Name.c_str());
    return !Left.empty();
}

bool IsTemporaryWallpaper(const std::string& FileName)
{
    const std::string Name = UpperCase(ExtractFileName(FileName));
    return SameText(ExtractFilePath(ExpandFileName(FileName)), TemporaryFolder()) && Name.starts_with("VLN") &&
        Name.ends_with(".BMP");
}

} // namespace

// A player killed while the desktop showed a disc's picture left its bitmap
// behind, and the registry may even name it: the user's wallpaper (or none,
// when it was lost) goes back on the desktop.
TDiscPictureShow::TDiscPictureShow()
{
    SaveWallpaper(saved_);
    if (IsTemporaryWallpaper(saved_.Wallpaper))
        saved_ = TWallpaperInfo{};
    if (DeleteLeftWallpapers())
        RestoreWallpaper(saved_);
}

TDiscPictureShow::~TDiscPictureShow()
{
    if (!tempPath_.empty())
        DeleteFileA(tempPath_.c_str());
    PutUsersWallpaperBack();
}

void TDiscPictureShow::EnsurePictureWindow(TQuenmarkMediaPlayer* Player)
{
    if (!CDImageFrm)
        Application->CreateForm(CDImageFrm);
    CDImageFrm->Player = Player;
}

void TDiscPictureShow::ShowDiscPicture(TCustomIniFile& Ini, const std::string& Section, HWND MainWindow,
                                       const std::string& Title)
{
    if (!CDImageFrm)
        return;
    if (CDImageFrm->Visible())
        CDImageFrm->Hide();
    const std::string Path = Ini.ReadString(Section, kCDPicIdent, "");
    const bool InWindow = ReadSetting(Ini, kPicInWin);
    const bool OnBackdrop = ReadSetting(Ini, kPicOnBackdrop);
    if (Path.empty() || !FileExists(Path) || (!InWindow && !OnBackdrop))
        return;
    CDImageFrm->SetTag(int32_t(MainWindow));
    const auto Bitmap = LoadPictureFile(Path, 0);
    CDImageFrm->CDImage->Picture()->SetGraphic(Bitmap.get());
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
    CDImageFrm->Place(Fitted.Left, Fitted.Top, Fitted.Width, Fitted.Height);
}

void TDiscPictureShow::ShowPictureAsBackdrop(TSmartImage& Image)
{
    if (tempPath_.empty())
        tempPath_ = TemporaryWallpaperName();
    Image.SaveToFile(tempPath_);
    SetWallpaper(tempPath_, 0, 0, 0);
    showsDisc_ = true;
    // The desktop has read the picture: the registry keeps the user's.
    KeepUsersWallpaperStored();
}

void TDiscPictureShow::KeepUsersWallpaperStored()
{
    if (showsDisc_)
        WriteWallpaperValues(saved_);
}

void TDiscPictureShow::PutUsersWallpaperBack()
{
    if (!showsDisc_)
        return;
    RestoreWallpaper(saved_);
    showsDisc_ = false;
}
