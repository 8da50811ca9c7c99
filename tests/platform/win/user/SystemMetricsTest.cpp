/*
 * Checks GetSystemMetrics and GetSysColor against fixed default values, with the screen size taken
 * from the machine's settings file and unknown indexes giving 0.
 */
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/gdi/SysColors.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(SystemMetrics, Windows95DefaultsWithTheMachinesScreen)
{
    TTemporaryMachine machine;
    std::string ini;
    {
        std::ifstream in(machine.Folder() / "machine.ini");
        ini.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_NE(ini.find("800"), std::string::npos);
    // A second machine is made from the first's machine.ini with the first 800 and 600 replaced by
    // 1024 and 768, so the screen metrics must follow the file.
    TTemporaryMachine larger(ini.replace(ini.find("800"), 3, "1024").replace(ini.find("600"), 3, "768"));
    struct Case {
        int32_t index;
        int32_t value;
    } cases[] = {
        {SM_CXSCREEN, 1024},  {SM_CYSCREEN, 768}, {SM_CYCAPTION, 18},    {SM_CXFRAME, 4},
        {SM_CXFIXEDFRAME, 3}, {SM_CXBORDER, 1},   {SM_CXSIZE, 18},       {SM_CXSMSIZE, 12},
        {SM_CYSMCAPTION, 15}, {SM_CXVSCROLL, 16}, {SM_CXMAXTRACK, 1032}, {SM_CMOUSEBUTTONS, 2},
        {SM_CXEDGE, 2},       {999, 0},
    };
    // 1032 equals the 1024 width plus twice the 4-pixel frame; 999 is no known index and gives 0.
    for (const Case& test : cases)
        EXPECT_EQ(GetSystemMetrics(test.index), test.value) << test.index;
}

TEST(SysColors, Windows95DefaultScheme)
{
    struct Case {
        int32_t index;
        COLORREF color;
    } cases[] = {
        {COLOR_BTNFACE, RGB(192, 192, 192)},
        {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
        {COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_BACKGROUND, RGB(0, 128, 128)},
        {COLOR_INFOBK, RGB(255, 255, 225)},
        {COLOR_INFOBK + 1, 0},
        {-1, 0},
    };
    // Indexes past COLOR_INFOBK and negative ones give 0.
    for (const Case& test : cases)
        EXPECT_EQ(GetSysColor(test.index), test.color) << test.index;
}

} // namespace
