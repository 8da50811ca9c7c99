/*
 * Implements the tab-column list and combo boxes. DrawItem passes an item's string to
 * TTabColumns::DrawRow. DrawRow splits the string at tabs and places each field at a running
 * horizontal position, with column widths turned into pixels by WidthFactor for the current unit.
 * TTabColumns keeps the width and visibility of each column, repaints its box after a change
 * unless the box is loading, and streams both lists through DefineProperties. The two concrete
 * boxes share TabColumnClass for publishing, force an owner-drawn fixed style, and tie their item
 * height to the font when CM_FONTCHANGED arrives.
 */
#include "controls/RHTabBox.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/TextDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// The count leaves out the terminating null, giving the 52 letters that WidthFactor averages over.
constexpr int32_t AlphabetLength = sizeof(Alphabet) - 1;
// Column 0 starts this far right of the item's left edge.
constexpr int32_t FirstColumnIndent = 3;
// One line, centred from top to bottom, "&" drawn as it is.
constexpr UINT ColumnTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
// A new box's column 0 leaves this much of its width.
constexpr int32_t FirstColumnMargin = 8;
// Item rows are this much higher than the font.
constexpr int32_t ItemHeightMargin = 3;
// A tab combo box is this much higher than its font.
constexpr int32_t ComboHeightMargin = 13;

const bool Registered = (RegisterClasses({&TrhTabListBox::StaticClass(), &TrhTabComboBox::StaticClass()}), true);

// Reads a list value, handing each entry's place to ReadEntry.
void ReadEntries(TReader* Reader, const std::function<void(std::size_t)>& ReadEntry)
{
    // Entries are numbered from 0 in the order they are read.
    Reader->ReadListBegin();
    for (std::size_t I = 0; !Reader->EndOfList(); ++I)
        ReadEntry(I);
    Reader->ReadListEnd();
}

uint16_t ReadColumnWidth(TReader* Reader)
{
    const int32_t Width = Reader->ReadInteger();
    // A value outside 0..65535 raises EConvertError instead of being truncated into uint16_t.
    if (Width < 0 || Width > std::numeric_limits<uint16_t>::max())
        throw EConvertError("Column width out of range");
    return uint16_t(Width);
}

// The published column properties of a tab-column box class T.
template <class T>
TClassBuilder<T> TabColumnClass(const char* Name, const TMetaClass* Parent)
{
    TClassBuilder<T> Builder(Name, Parent);
    // Column, ColWidth and ColVisible work on the current column only and are not stored. The
    // per-column data reaches the form through DefineProperties instead.
    Builder.Integer("Columns", &T::Columns, &T::SetColumns)
        .Default(1)
        .Integer("Column", &T::Column, &T::SetColumn)
        .Stored(false)
        .Integer("ColWidth", &T::ColWidth, &T::SetColWidth)
        .Stored(false)
        .Boolean("ColVisible", &T::ColVisible, &T::SetColVisible)
        .Stored(false)
        .Enum("ColWidthCalc", WidthCalcType(), &T::ColWidthCalc, &T::SetColWidthCalc);
    return Builder;
}

} // namespace

const TEnumType& WidthCalcType()
{
    static const TEnumType Type("TWidthCalc", {"wcPixels", "wcAverageChar", "wcMaxChar"});
    return Type;
}

std::string SplitTabColumn(const std::string& Text, int32_t Column)
{
    std::size_t Start = 0;
    // Each pass moves Start past the next tab. For example, "a\tb\tc" with Column 1 leaves Start
    // at 2, and the result is "b".
    for (int32_t I = 0; I < Column; ++I) {
        const std::size_t Tab = Text.find('\t', Start);
        if (Tab == std::string::npos)
            return {};
        Start = Tab + 1;
    }
    // For the last field, find returns npos, and npos - Start used as a count takes the rest of
    // the string. A negative Column skips the loop and gives an empty string.
    return Column < 0 ? std::string() : Text.substr(Start, Text.find('\t', Start) - Start);
}

long double WidthFactor(TWidthCalc Calc, TFont* Font)
{
    if (Calc == wcPixels)
        return 1.0L;
    const detail::TTextMeasurer Measure(Font->Handle());
    if (Calc == wcAverageChar)
        return static_cast<long double>(Measure.TextWidth(Alphabet, AlphabetLength)) / AlphabetLength;
    // This is the widest character width in the font's TEXTMETRIC.
    return Measure.Metrics().tmMaxCharWidth;
}

int32_t ColumnPixels(int32_t Width, long double Factor)
{
    // nearbyint in the default rounding mode sends halves to the even neighbour: 5 × 2.5 = 12.5
    // becomes 12.
    const long double Pixels = std::nearbyint(Width * Factor);
    // The value is clamped before the cast, so a huge product cannot overflow the conversion to
    // int32_t.
    return int32_t(
        std::clamp<long double>(Pixels, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

uint16_t ConvertColumnWidth(uint16_t Width, long double OldFactor, long double NewFactor)
{
    // !(x > 0) also catches NaN as well as zero and negative factors.
    if (!(OldFactor > 0) || !(NewFactor > 0))
        return Width;
    // The width is turned into pixels with the old factor and back with the new one. For example,
    // 10 average characters at 7.0 are 70 pixels, which at a maximum-character factor of 14 become
    // 5.
    const long double Converted = std::nearbyint(OldFactor * Width / NewFactor);
    return uint16_t(std::clamp<long double>(Converted, 0, std::numeric_limits<uint16_t>::max()));
}

namespace detail {

void TTabColumns::Changed()
{
    if (!box_.ComponentState().Contains(csLoading))
        box_.Invalidate();
}

void TTabColumns::SetCount(uint8_t Value)
{
    // Ignoring 0 keeps at least one column. Both vectors are resized together, so they always have
    // the same length.
    if (Value == 0 || Value == Count())
        return;
    widths_.resize(Value, 0);
    visible_.resize(Value, true);
    // A current column that no longer exists falls back to 0.
    if (current_ >= Value)
        current_ = 0;
    Changed();
}

void TTabColumns::SetCurrent(uint8_t Value)
{
    if (Value < Count())
        current_ = Value;
}

uint16_t TTabColumns::Width(int32_t Column) const
{
    return Column >= 0 && Column < Count() ? widths_[std::size_t(Column)] : 0;
}

void TTabColumns::SetWidth(int32_t Column, uint16_t Value)
{
    if (Column < 0 || Column >= Count() || widths_[std::size_t(Column)] == Value)
        return;
    widths_[std::size_t(Column)] = Value;
    Changed();
}

bool TTabColumns::Visible(int32_t Column) const
{
    return Column >= 0 && Column < Count() && visible_[std::size_t(Column)];
}

void TTabColumns::SetVisible(int32_t Column, bool Value)
{
    if (Column < 0 || Column >= Count() || visible_[std::size_t(Column)] == Value)
        return;
    visible_[std::size_t(Column)] = Value;
    Changed();
}

void TTabColumns::SetCalc(TWidthCalc Value)
{
    if (Value == calc_)
        return;
    // While loading, the widths are kept exactly as read; only the unit changes.
    if (!box_.ComponentState().Contains(csLoading)) {
        // The old factor must be read before calc_ changes, because Factor() depends on calc_.
        const long double Old = Factor();
        const long double New = WidthFactor(Value, box_.Font());
        for (uint16_t& Width : widths_)
            Width = ConvertColumnWidth(Width, Old, New);
    }
    calc_ = Value;
    Changed();
}

void TTabColumns::DrawRow(TCanvas& Canvas, const TRect& Rect, const std::string& Text) const
{
    // The whole row is filled first, so hidden columns and the space after the last field show the
    // background.
    Canvas.FillRect(Rect);
    const long double F = Factor();
    const HDC DC = Canvas.Handle();
    int32_t Left = Rect.left;
    // Offset carries the previous column's pixel width. For example, widths {10, 20} at a factor
    // of 7 put column 0 at left + 3 and column 1 at left + 73.
    int32_t Offset = FirstColumnIndent;
    std::size_t Field = 0;
    for (int32_t Column = 0; Column < Count(); ++Column) {
        // End is the position of the next tab, or the end of the text when there is none.
        const std::size_t End = std::min(Text.find('\t', Field), Text.size());
        const int32_t Width = ColumnPixels(widths_[std::size_t(Column)], F);
        Left += Offset;
        // The cell's right edge is clamped to the row.
        RECT Cell{Left, Rect.top, std::min(Left + Width, Rect.right), Rect.bottom};
        // A hidden column draws nothing, but Left still advances by its width.
        if (visible_[std::size_t(Column)])
            DrawTextA(DC, Text.data() + Field, int32_t(End - Field), &Cell, ColumnTextFlags);
        Offset = Width;
        // Past the end there are no more fields: a closing tab has none after it.
        Field = End + 1;
        // A row with fewer fields than columns leaves the remaining columns blank. Fields beyond
        // Count are never drawn.
        if (Field >= Text.size())
            break;
    }
}

void TTabColumns::DefineProperties(TFiler* Filer)
{
    // Entries past Count are read and dropped.
    Filer->DefineProperty(
        "ColumnWidth",
        [this](TReader* Reader) {
            ReadEntries(Reader, [&](std::size_t I) {
                // The width is read and range-checked before the index test, so every entry is
                // consumed from the stream.
                const uint16_t Width = ReadColumnWidth(Reader);
                if (I < widths_.size())
                    widths_[I] = Width;
            });
        },
        [this](TWriter* Writer) {
            Writer->WriteListBegin();
            // One entry is written per column, in column order.
            for (uint16_t Width : widths_)
                Writer->WriteInteger(Width);
            Writer->WriteListEnd();
        },
        true);
    Filer->DefineProperty(
        "ColumnVisible",
        [this](TReader* Reader) {
            ReadEntries(Reader, [&](std::size_t I) {
                const bool Visible = Reader->ReadBoolean();
                if (I < visible_.size())
                    visible_[I] = Visible;
            });
        },
        [this](TWriter* Writer) {
            Writer->WriteListBegin();
            for (bool Visible : visible_)
                Writer->WriteBoolean(Visible);
            Writer->WriteListEnd();
        },
        true);
}

template <class Base>
TTabColumnBox<Base>::TTabColumnBox(TComponent* AOwner) : Base(AOwner)
{
    // Column 0 is clamped at 0 when the box is narrower than 8 pixels.
    columns_.SetWidth(0, uint16_t(std::max(this->Width() - FirstColumnMargin, 0)));
}

template <class Base>
std::string TTabColumnBox<Base>::GetColumnText(int32_t Index, int32_t Column) const
{
    return SplitTabColumn(this->Items()->Strings(Index), Column);
}

template <class Base>
void TTabColumnBox<Base>::WndProc(TMessage& Message)
{
    // The base class handles the message first, so the new font is already in place when
    // OnFontChanged runs.
    Base::WndProc(Message);
    if (Message.Msg == CM_FONTCHANGED && !this->ComponentState().Contains(csLoading) && OnFontChanged)
        OnFontChanged();
}

template <class Base>
void TTabColumnBox<Base>::DrawItem(int32_t Index, TRect Rect, TOwnerDrawState)
{
    TCanvas& Canvas = *this->Canvas();
    // An index with no item behind it gets only the background fill.
    if (Index < 0 || Index >= this->Items()->Count())
        Canvas.FillRect(Rect);
    else
        columns_.DrawRow(Canvas, Rect, this->Items()->Strings(Index));
}

template <class Base>
void TTabColumnBox<Base>::DefineProperties(TFiler* Filer)
{
    // The base class's properties are defined first, then the two column lists.
    Base::DefineProperties(Filer);
    columns_.DefineProperties(Filer);
}

// These explicit instantiations compile the member definitions above for exactly these two bases.
template class TTabColumnBox<TListBox>;
template class TTabColumnBox<TrhCustomComboBox>;

} // namespace detail

const TMetaClass& TrhTabListBox::StaticClass()
{
    static const TMetaClass Class = TabColumnClass<TrhTabListBox>("TrhTabListBox", &TListBox::StaticClass())
                                        .Enum("Style", ListBoxStyleType(), &TrhTabListBox::Style,
                                              &TrhTabListBox::SetStyle)
                                        .Default(lbOwnerDrawFixed)
                                        .Float("About", &TrhTabListBox::About, &TrhTabListBox::SetAbout)
                                        .Stored(false)
                                        .Build();
    return Class;
}

TrhTabListBox::TrhTabListBox(TComponent* AOwner) : TTabColumnBox(AOwner)
{
    // The owner-drawn fixed style makes every item go through DrawItem.
    SetStyle(lbOwnerDrawFixed);
}

void TrhTabListBox::Loaded()
{
    TTabColumnBox::Loaded();
    // A repaint is needed after loading because Changed suppresses repaints while the box loads.
    Invalidate();
}

void TrhTabListBox::WndProc(TMessage& Message)
{
    TTabColumnBox::WndProc(Message);
    // Font Height can be negative, hence abs: a Height of -13 gives 16-pixel rows.
    if (Message.Msg == CM_FONTCHANGED && !ComponentState().Contains(csLoading))
        SetItemHeight(std::abs(Font()->Height()) + ItemHeightMargin);
}

const TMetaClass& TrhTabComboBox::StaticClass()
{
    static const TMetaClass Class =
        TabColumnClass<TrhTabComboBox>("TrhTabComboBox", &TrhCustomComboBox::StaticClass())
            .Enum("Style", ComboBoxStyleType(), &TrhTabComboBox::Style, &TrhTabComboBox::SetStyle)
            .Default(csOwnerDrawFixed)
            // Always stored: the font, read before it, sets an item height of its own.
            .Integer("ItemHeight", &TrhTabComboBox::ItemHeight, &TrhTabComboBox::SetItemHeight)
            .Build();
    return Class;
}

TrhTabComboBox::TrhTabComboBox(TComponent* AOwner) : TTabColumnBox(AOwner)
{
    SetStyle(csOwnerDrawFixed);
}

int32_t TrhTabComboBox::FontItemHeight() const
{
    return std::abs(Font()->Height()) + ItemHeightMargin;
}

void TrhTabComboBox::SetItemHeight(int32_t Value)
{
    // A value that is unchanged or below the font's minimum is ignored silently.
    if (Value == ItemHeight() || Value < FontItemHeight())
        return;
    TTabColumnBox::SetItemHeight(Value);
    // The window is recreated so the control picks up the new item height.
    RecreateWnd();
}

void TrhTabComboBox::WndProc(TMessage& Message)
{
    TTabColumnBox::WndProc(Message);
    // Unlike the list box, there is no loading test here; the handler acts only when the
    // font-derived height differs from the current item height.
    if (Message.Msg != CM_FONTCHANGED || FontItemHeight() == ItemHeight())
        return;
    // The base setter is called directly, skipping this class's minimum check and its own
    // RecreateWnd; the window is recreated once after the height is set.
    TTabColumnBox::SetItemHeight(FontItemHeight());
    // A font Height of -13 gives a box 26 pixels high.
    SetHeight(std::abs(Font()->Height()) + ComboHeightMargin);
    RecreateWnd();
}
