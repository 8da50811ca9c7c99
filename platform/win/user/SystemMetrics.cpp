/*
 * Answers GetSystemMetrics and two SystemParametersInfoA actions. Metrics that depend on the
 * screen are derived from ScreenSize, which prefers the current display's reported size and falls
 * back to the machine settings. Every other index is looked up in a fixed table.
 */
#include "platform/win/user/SystemMetrics.h"

#include "platform/win/user/DesktopWallpaper.h"

#include "platform/win/kernel/Machine.h"
#include "platform/win/user/Display.h"

#include <utility>

namespace {

constexpr int32_t kCaption = 18;
constexpr int32_t kSizeFrame = 4;
constexpr int32_t kFixedFrame = 3;

// The metrics that do not depend on the screen.
int32_t FixedMetric(int32_t index)
{
    static constexpr std::pair<int32_t, int32_t> metrics[] = {
        {SM_CXVSCROLL, 16},
        {SM_CYHSCROLL, 16},
        {SM_CYCAPTION, kCaption},
        {SM_CXBORDER, 1},
        {SM_CYBORDER, 1},
        {SM_CXDLGFRAME, kFixedFrame},
        {SM_CYDLGFRAME, kFixedFrame},
        {SM_CYVTHUMB, 16},
        {SM_CXHTHUMB, 16},
        {SM_CXICON, 32},
        {SM_CYICON, 32},
        {SM_CXCURSOR, 32},
        {SM_CYCURSOR, 32},
        {SM_CYMENU, 18},
        {SM_MOUSEPRESENT, 1},
        {SM_CYVSCROLL, 16},
        {SM_CXHSCROLL, 16},
        {SM_CXMIN, 112},
        {SM_CYMIN, 27},
        {SM_CXSIZE, 18},
        {SM_CYSIZE, 18},
        {SM_CXFRAME, kSizeFrame},
        {SM_CYFRAME, kSizeFrame},
        {SM_CXMINTRACK, 112},
        {SM_CYMINTRACK, 27},
        {SM_CXDOUBLECLK, 4},
        {SM_CYDOUBLECLK, 4},
        {SM_CXICONSPACING, 75},
        {SM_CYICONSPACING, 75},
        {SM_CMOUSEBUTTONS, 2},
        {SM_CXEDGE, 2},
        {SM_CYEDGE, 2},
        {SM_CXMINSPACING, 160},
        {SM_CYMINSPACING, 24},
        {SM_CXSMICON, 16},
        {SM_CYSMICON, 16},
        {SM_CYSMCAPTION, 15},
        {SM_CXSMSIZE, 12},
        {SM_CYSMSIZE, 15},
        {SM_CXMENUSIZE, 18},
        {SM_CYMENUSIZE, 18},
        {SM_ARRANGE, 8},
        {SM_CXMINIMIZED, 160},
        {SM_CYMINIMIZED, 24},
        {SM_NETWORK, 3},
        {SM_CXDRAG, 2},
        {SM_CYDRAG, 2},
        {SM_CXMENUCHECK, 13},
        {SM_CYMENUCHECK, 13},
    };
    // Linear search. An index missing from the table gives 0, and that includes defined ones left
    // out, such as SM_DEBUG or SM_SWAPBUTTON.
    for (const auto& [key, value] : metrics)
        if (key == index)
            return value;
    return 0;
}

SIZE ScreenSize()
{
    // With no current display, or a display that reports no size, the size falls through to the
    // machine settings.
    if (TDisplay* display = CurrentDisplay())
        if (std::optional<SIZE> size = display->ScreenSize())
            return *size;
    const TMachineSettings& settings = Machine()->Settings();
    return SIZE{settings.screenWidth, settings.screenHeight};
}

} // namespace

int32_t GetSystemMetrics(int32_t index)
{
    // Read on each call, so the screen-dependent answers follow the display's current size.
    const auto [width, height] = ScreenSize();
    switch (index) {
    case SM_CXSCREEN: return width;
    case SM_CYSCREEN: return height;
    case SM_CXFULLSCREEN: return width;
    // Leaves room for one caption: on a 640 x 480 screen this is 480 - 18 = 462.
    case SM_CYFULLSCREEN: return height - kCaption;
    // A maximized or tracked window may reach one sizing frame past each edge, so its frame falls
    // off screen: 640 + 2 * 4 = 648.
    case SM_CXMAXTRACK: return width + 2 * kSizeFrame;
    case SM_CYMAXTRACK: return height + 2 * kSizeFrame;
    case SM_CXMAXIMIZED: return width + 2 * kSizeFrame;
    case SM_CYMAXIMIZED: return height + 2 * kSizeFrame;
    default: return FixedMetric(index);
    }
}

BOOL SystemParametersInfoA(UINT action, UINT, void* param, UINT)
{
    // Only a null param reapplies the registry's wallpaper; with a file name the request fails at
    // the next check.
    if (action == SPI_SETDESKWALLPAPER && !param) {
        ApplyDesktopWallpaper();
        return TRUE;
    }
    if (action != SPI_GETWORKAREA || !param)
        return FALSE;
    const SIZE screen = ScreenSize();
    *static_cast<RECT*>(param) = RECT{0, 0, screen.cx, screen.cy};
    return TRUE;
}
