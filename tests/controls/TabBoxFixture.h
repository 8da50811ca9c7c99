// A shown form for the tab-column boxes and their headers: boxes without a
// border in the test font (cells 16 pixels high, 8 wide, each glyph a block
// 7 wide from the cell's left), and captures of their windows.
#pragma once

#include "tests/platform/classes/controls/ControlTestSupport.h"

#include "controls/RHTabBox.h"
#include "platform/win/gdi/Surface.h"

class TabBoxTest : public ControlsTest {
protected:
    TabBoxTest() { Form.SetBounds(0, 0, 400, 300); }

    // A list at (10, 40), 200 x 100, rows RowHeight high.
    TrhTabListBox* AddList(int32_t RowHeight = 16)
    {
        auto* List = Form.Add<TrhTabListBox>(10, 40);
        List->SetBorderStyle(bsNone);
        List->SetBounds(10, 40, 200, 100);
        UseTestFont(*List);
        List->SetItemHeight(RowHeight);
        return List;
    }
    // A combo at (10, 150), 150 wide.
    TrhTabComboBox* AddCombo()
    {
        auto* Combo = Form.Add<TrhTabComboBox>(10, 150);
        Combo->SetWidth(150);
        UseTestFont(*Combo);
        return Combo;
    }
    static void UseTestFont(TControl& Control, int32_t Height = -16)
    {
        Control.Font()->SetName(detail::TestFontName);
        Control.Font()->SetHeight(Height);
    }
    // The window's pixels after every pending paint.
    detail::TSurface Capture(TWinControl& Control)
    {
        Control.Invalidate();
        Pump();
        return detail::CaptureWindow(Control.Handle());
    }
};
