// The desktop's wallpaper as the registry holds it (HKEY_CURRENT_USER\Control
// Panel\Desktop: "Wallpaper", "TileWallpaper", "WallpaperStyle",
// "WallpaperOriginX", "WallpaperOriginY"), read when a program sets
// SPI_SETDESKWALLPAPER and handed to the display, which shows it.
#pragma once

#include "platform/win/gdi/Surface.h"

#include <memory>
#include <string>

enum class TWallpaperLayout { Tile, Center, Stretch };

struct TDesktopWallpaper {
    // Empty: no wallpaper.
    std::string FileName;
    TWallpaperLayout Layout = TWallpaperLayout::Tile;
    // Where a centred picture's top-left corner goes; (0, 0) centres it.
    POINT Origin{0, 0};
    // The bitmap file's picture; null when the file is none or no bitmap.
    std::shared_ptr<const detail::TSurface> Picture;
};

TDesktopWallpaper ReadDesktopWallpaper();
// Reads the wallpaper and tells the installed display.
void ApplyDesktopWallpaper();
