/*
 * Reads the desktop wallpaper settings from the current user's registry key, loads the named
 * bitmap and hands the result to the display. TDesktopKey holds the key open for its lifetime.
 * Each value read falls back to empty text or 0 when the key or value is missing, so a missing key
 * gives no file name, the Center layout and origin (0, 0).
 */
#include "platform/win/user/DesktopWallpaper.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/gdi/BmpFile.h"
#include "platform/win/kernel/RegistryApi.h"
#include "platform/win/kernel/RegistryDocument.h"
#include "platform/win/kernel/RegistryHandles.h"
#include "platform/win/user/Display.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr char kDesktopKey[] = "Control Panel\\Desktop";
// A wallpaper file larger than this is not read.
constexpr std::streamoff kMaxWallpaperFile = 256 << 20;

class TDesktopKey {
public:
    TDesktopKey()
    {
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_READ, &key_) != 0)
            key_ = 0;
    }
    ~TDesktopKey()
    {
        if (key_)
            RegCloseKey(key_);
    }
    TDesktopKey(const TDesktopKey&) = delete;
    TDesktopKey& operator=(const TDesktopKey&) = delete;

    std::string Text(const char* Name) const
    {
        char Buffer[1024] = {};
        DWORD Size = sizeof(Buffer);
        DWORD Type = 0;
        // Gives empty text for a missing key or value, a value over 1024 bytes, or any type but
        // REG_SZ. strnlen bounds a value stored without its NUL.
        if (!key_ || RegQueryValueExA(key_, Name, nullptr, &Type, reinterpret_cast<BYTE*>(Buffer), &Size) != 0 ||
            Type != REG_SZ)
            return {};
        return std::string(Buffer, ::strnlen(Buffer, sizeof(Buffer)));
    }
    // strtol with no digits gives 0, so an empty or non-numeric value reads as 0.
    int32_t Number(const char* Name) const { return int32_t(std::strtol(Text(Name).c_str(), nullptr, 10)); }

private:
    HKEY key_ = 0;
};

std::shared_ptr<const detail::TSurface> ReadPicture(const std::string& FileName)
{
    std::ifstream In(HostPathOf(FileName), std::ios::binary | std::ios::ate);
    // The file is opened at its end so tellg gives the size. Files over 256 MiB are refused before
    // any byte is read.
    if (!In || In.tellg() > kMaxWallpaperFile)
        return nullptr;
    In.seekg(0);
    const std::vector<uint8_t> Bytes{std::istreambuf_iterator<char>(In), {}};
    try {
        // An Exception from ReadBmp gives no picture rather than reaching the caller.
        return std::make_shared<const detail::TSurface>(detail::ReadBmp(Bytes));
    } catch (const Exception&) {
        return nullptr;
    }
}

TWallpaperLayout LayoutOf(const TDesktopKey& Key)
{
    // TileWallpaper 1 wins over WallpaperStyle. Style 2 stretches; any other value, 0 included,
    // centres.
    if (Key.Number("TileWallpaper") == 1)
        return TWallpaperLayout::Tile;
    return Key.Number("WallpaperStyle") == 2 ? TWallpaperLayout::Stretch : TWallpaperLayout::Center;
}

} // namespace

TDesktopWallpaper ReadDesktopWallpaper()
{
    const TDesktopKey Key;
    TDesktopWallpaper Wallpaper;
    Wallpaper.FileName = Key.Text("Wallpaper");
    Wallpaper.Layout = LayoutOf(Key);
    Wallpaper.Origin = POINT{Key.Number("WallpaperOriginX"), Key.Number("WallpaperOriginY")};
    if (!Wallpaper.FileName.empty())
        Wallpaper.Picture = ReadPicture(Wallpaper.FileName);
    return Wallpaper;
}

void ApplyDesktopWallpaper()
{
    // Nothing happens without an installed display. The registry and the file are read again on
    // each call.
    if (TDisplay* Display = CurrentDisplay())
        Display->WallpaperChanged(ReadDesktopWallpaper());
}
