// List and combo boxes whose items are rows of columns: an item is one string
// whose columns are separated by tabs, and each column is drawn at its own
// horizontal position, in a width held in pixels or in character widths of
// the box's font. Form files keep the column widths and visibility as the
// lists "ColumnWidth" and "ColumnVisible".
#pragma once

#include "controls/RHCombo.h"
#include "platform/classes/controls/ListBox.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TFiler;

// The unit of the column widths: pixels, average or maximum character widths.
enum TWidthCalc { wcPixels, wcAverageChar, wcMaxChar };
const TEnumType& WidthCalcType();

// The Column-th (0-based) tab-separated field of Text; empty when Text has
// fewer than Column tabs.
std::string SplitTabColumn(const std::string& Text, int32_t Column);

// Pixels per width unit of Calc in Font: 1, the average width of the 52
// letters (not rounded), or the font's widest character.
long double WidthFactor(TWidthCalc Calc, TFont* Font);
// A width in units as pixels: Width × Factor rounded, halves to even.
int32_t ColumnPixels(int32_t Width, long double Factor);
// A width in one unit as the same pixel width in another (rounded, halves to
// even, held to 0..65535); unchanged when either factor is not positive.
uint16_t ConvertColumnWidth(uint16_t Width, long double OldFactor, long double NewFactor);

namespace detail {

// The columns of a tab-column box: their count (at least 1), the current
// column, each column's width and visibility, and the unit of the widths.
// Changes repaint the box unless it is loading.
class TTabColumns {
public:
    explicit TTabColumns(TControl& Box) : box_(Box) {}

    uint8_t Count() const { return uint8_t(widths_.size()); }
    // 0 and an unchanged count are ignored; new columns are 0 wide and visible.
    void SetCount(uint8_t Value);
    uint8_t Current() const { return current_; }
    // Taken only below Count.
    void SetCurrent(uint8_t Value);
    // 0 for a column not below Count.
    uint16_t Width(int32_t Column) const;
    // Ignored for a column not below Count.
    void SetWidth(int32_t Column, uint16_t Value);
    bool Visible(int32_t Column) const;
    void SetVisible(int32_t Column, bool Value);
    TWidthCalc Calc() const { return calc_; }
    // Outside loading the widths are converted so that each keeps its pixel
    // width.
    void SetCalc(TWidthCalc Value);
    // Pixels per unit in the box's font now.
    long double Factor() const { return WidthFactor(calc_, box_.Font()); }
    int32_t PixelWidth(int32_t Column) const { return ColumnPixels(Width(Column), Factor()); }

    // Fills Rect with the canvas brush and draws the columns of Text in it:
    // column 0 from 3 pixels in, each next one where the previous one's width
    // ends, clipped to Rect; hidden columns keep their space.
    void DrawRow(TCanvas& Canvas, const TRect& Rect, const std::string& Text) const;
    // The lists "ColumnWidth" and "ColumnVisible", one entry per column.
    void DefineProperties(TFiler* Filer);

private:
    void Changed();

    TControl& box_;
    std::vector<uint16_t> widths_{0};
    std::vector<bool> visible_{true};
    uint8_t current_ = 0;
    TWidthCalc calc_ = wcPixels;
};

// A box of Base (a list or combo box) with tab columns: published Columns,
// Column, ColWidth and ColVisible of the current column and ColWidthCalc;
// each item drawn as a row of columns.
template <class Base>
class TTabColumnBox : public Base {
public:
    // One column, Width - 8 wide.
    explicit TTabColumnBox(TComponent* AOwner);

    uint8_t Columns() const { return columns_.Count(); }
    void SetColumns(uint8_t Value) { columns_.SetCount(Value); }
    uint8_t Column() const { return columns_.Current(); }
    void SetColumn(uint8_t Value) { columns_.SetCurrent(Value); }
    uint16_t ColWidth() const { return columns_.Width(Column()); }
    void SetColWidth(uint16_t Value) { columns_.SetWidth(Column(), Value); }
    bool ColVisible() const { return columns_.Visible(Column()); }
    void SetColVisible(bool Value) { columns_.SetVisible(Column(), Value); }
    TWidthCalc ColWidthCalc() const { return columns_.Calc(); }
    void SetColWidthCalc(TWidthCalc Value) { columns_.SetCalc(Value); }

    // Column of item Index (EStringListError for a bad index).
    std::string GetColumnText(int32_t Index, int32_t Column) const;
    TTabColumns& TabColumns() { return columns_; }
    const TTabColumns& TabColumns() const { return columns_; }

    void WndProc(TMessage& Message) override;

    // Runs after a change of the font outside loading, which changes the
    // pixel widths of columns held in characters (a bound header's).
    std::function<void()> OnFontChanged;

protected:
    void DrawItem(int32_t Index, TRect Rect, TOwnerDrawState State) override;
    void DefineProperties(TFiler* Filer) override;

private:
    TTabColumns columns_{*this};
};

} // namespace detail

// An owner-drawn list box of tab-column items. A font change outside loading
// sets the item height to the font's height + 3.
class TrhTabListBox : public detail::TTabColumnBox<TListBox> {
public:
    explicit TrhTabListBox(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    float About() const { return 1.2f; }
    void SetAbout(float) {}
    void WndProc(TMessage& Message) override;

protected:
    void Loaded() override;
};

// An owner-drawn combo box of tab-column items. ItemHeight takes no value
// below the font's height + 3; a font change sets the item height to that and
// the box's height to the font's height + 13.
class TrhTabComboBox : public detail::TTabColumnBox<TrhCustomComboBox> {
public:
    explicit TrhTabComboBox(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    void SetItemHeight(int32_t Value) override;
    void WndProc(TMessage& Message) override;

private:
    int32_t FontItemHeight() const;
};
