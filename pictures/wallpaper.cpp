/*
 * Reads, writes and sets the wallpaper values under the current user's Control Panel\Desktop
 * registry key through TRegIniFile, with each value stored in the key itself. SaveWallpaper and
 * WriteWallpaperValues are a matched pair over the same five values. RestoreWallpaper and
 * SetWallpaper also call NotifySystem, which broadcasts the change so the desktop redraws from the
 * registry.
 */
#include "pictures/wallpaper.h"

#include "platform/classes/core/Registry.h"
#include "platform/win/user/SystemMetrics.h"

#include <string>

namespace {

constexpr char kDesktopKey[] = "Control Panel\\Desktop";

// The values live in the key itself: TRegIniFile's section is empty.
constexpr char kInKey[] = "";

void NotifySystem()
{
    // Both callers reach this only after all their registry writes, so the change broadcast by
    // SPIF_SENDWININICHANGE goes out with every value already in place.
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, nullptr, SPIF_SENDWININICHANGE);
}

} // namespace

void SaveWallpaper(TWallpaperInfo& Info)
{
    TRegIniFile Desktop(kDesktopKey);
    Info.Wallpaper = Desktop.ReadString(kInKey, "Wallpaper", "");
    Info.TileWallpaper = Desktop.ReadString(kInKey, "TileWallpaper", "");
    Info.WallpaperOriginX = Desktop.ReadInteger(kInKey, "WallpaperOriginX", 0);
    Info.WallpaperOriginY = Desktop.ReadInteger(kInKey, "WallpaperOriginY", 0);
    Info.WallpaperStyle = uint8_t(Desktop.ReadInteger(kInKey, "WallpaperStyle", 0));
}

void WriteWallpaperValues(const TWallpaperInfo& Info)
{
    TRegIniFile Desktop(kDesktopKey);
    Desktop.WriteString(kInKey, "Wallpaper", Info.Wallpaper);
    Desktop.WriteString(kInKey, "TileWallpaper", Info.TileWallpaper);
    Desktop.WriteString(kInKey, "WallpaperOriginX", std::to_string(Info.WallpaperOriginX));
    Desktop.WriteString(kInKey, "WallpaperOriginY", std::to_string(Info.WallpaperOriginY));
    // std::to_string promotes the uint8_t style to int, so style 2 is written as the text 2, not
    // as a character.
    Desktop.WriteString(kInKey, "WallpaperStyle", std::to_string(Info.WallpaperStyle));
}

void RestoreWallpaper(const TWallpaperInfo& Info)
{
    WriteWallpaperValues(Info);
    NotifySystem();
}

void SetWallpaper(const std::string& FileName, int32_t Mode, int32_t X, int32_t Y)
{
    // Example: Mode 2 writes TileWallpaper 0, WallpaperStyle 2 and origin 0, 0. Mode 3 writes
    // style 0 with the origin (X, Y).
    const bool Tiled = Mode == 0;
    const bool Placed = Mode == 3;
    const int32_t Style = (Mode == 0 || Mode == 1 || Mode == 3) ? 0 : Mode;
    {
        TRegIniFile Desktop(kDesktopKey);
        Desktop.WriteString(kInKey, "Wallpaper", FileName);
        Desktop.WriteString(kInKey, "TileWallpaper", Tiled ? "1" : "0");
        Desktop.WriteString(kInKey, "WallpaperStyle", std::to_string(Style));
        Desktop.WriteString(kInKey, "WallpaperOriginX", std::to_string(Placed ? X : 0));
        Desktop.WriteString(kInKey, "WallpaperOriginY", std::to_string(Placed ? Y : 0));
    }
    // The braces end Desktop's life before the notification.
    NotifySystem();
}
