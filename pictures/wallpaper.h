// The user's desktop wallpaper: its registry values saved, a picture file set
// as the wallpaper, and saved values put back. All values are strings in
// HKEY_CURRENT_USER\Control Panel\Desktop.
#pragma once

#include <cstdint>
#include <string>

struct TWallpaperInfo {
    std::string Wallpaper;
    // "1" tiled, "0" not; kept so that a restore puts a centred wallpaper
    // back centred.
    std::string TileWallpaper;
    uint8_t WallpaperStyle = 0;
    int32_t WallpaperOriginX = 0;
    int32_t WallpaperOriginY = 0;
};

// Missing values read as empty and 0.
void SaveWallpaper(TWallpaperInfo& Info);
// Writes all five values back as they were saved, without telling the
// system: the desktop keeps what it shows until the next refresh.
void WriteWallpaperValues(const TWallpaperInfo& Info);
// Writes all five values back and tells the system, which shows them.
void RestoreWallpaper(const TWallpaperInfo& Info);
// Mode 0 tiles, 1 centres, 3 places at (X, Y), any other value is the style
// (2 stretches); then the system shows it.
void SetWallpaper(const std::string& FileName, int32_t Mode, int32_t X, int32_t Y);
