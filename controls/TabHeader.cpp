/*
 * Implements the header for both box classes and keeps the section widths and the box's column
 * widths in step, both ways. SectionsFromColumns copies column pixel widths into the sections, and
 * ApplySectionWidths writes the sections back as column widths. WithoutWriteBack clears
 * writeBack_, so ApplySectionWidths does nothing while a change and the copy from the columns run.
 * Binding goes through SetListBox, which takes over the box's OnFontChanged and asks for a free
 * notification. While the header or the box is loading, neither placement nor write-back happens.
 */
#include "controls/TabHeader.h"

#include "platform/rtl/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The section of a column without a width.
constexpr int32_t EmptyColumnSection = 10;

} // namespace

namespace detail {

template <class TBox>
TTabHeader<TBox>::TTabHeader(TComponent* AOwner) : THeader(AOwner)
{
    SetBorderStyle(bsNone);
}

template <class TBox>
TTabHeader<TBox>::~TTabHeader()
{
    // Takes the callback off the bound box, so the box does not call into a destroyed header.
    FollowFontsOf(nullptr);
}

template <class TBox>
void TTabHeader<TBox>::FollowFontsOf(TBox* Box)
{
    // The assignments replace whatever OnFontChanged handler a box had; the old box is left with
    // none.
    if (box_)
        box_->OnFontChanged = nullptr;
    if (Box)
        Box->OnFontChanged = [this] { ApplySectionWidths(); };
}

template <class TBox>
bool TTabHeader<TBox>::Loading() const
{
    return ComponentState().Contains(csLoading) || (box_ && box_->ComponentState().Contains(csLoading));
}

template <class TBox>
template <class F>
void TTabHeader<TBox>::WithoutWriteBack(F Change)
{
    // A change made inside Change that would call ApplySectionWidths is ignored until the sections
    // have been taken from the columns again.
    writeBack_ = false;
    Change();
    SectionsFromColumns();
    writeBack_ = true;
}

template <class TBox>
void TTabHeader<TBox>::SetListBox(TBox* Value)
{
    if (Value == box_)
        return;
    // This has to come before box_ changes, because FollowFontsOf finds the old box through box_.
    FollowFontsOf(Value);
    box_ = Value;
    if (!Value)
        return;
    // Lets Notification drop box_ when the box is removed.
    Value->FreeNotification(this);
    if (Loading())
        return;
    WithoutWriteBack([this, Value] {
        // The one-pixel gap matches the Top() + Height() + 1 that SetBounds gives the box.
        SetBounds(Value->Left(), Value->Top() - Height() - 1, Value->Width(), Height());
        if (Sections()->Count() == 0)
            for (int32_t Column = 1; Column <= Value->Columns(); ++Column)
                Sections()->Add(IntToStr(Column));
    });
}

template <class TBox>
void TTabHeader<TBox>::SetSections(TStrings* Value)
{
    WithoutWriteBack([this, Value] { THeader::SetSections(Value); });
}

template <class TBox>
void TTabHeader<TBox>::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    // This is read before the base class changes it, because the shares are scaled from it.
    const int32_t OldWidth = Width();
    THeader::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (Width() != OldWidth && !ComponentState().Contains(csReading))
        KeepSectionShares(OldWidth);
    // While loading, the box has bounds of its own in the form file.
    if (!box_ || Loading())
        return;
    box_->SetBounds(Left(), Top() + Height() + 1, Width(), box_->Height());
    ApplySectionWidths();
}

template <class TBox>
std::vector<int32_t> TTabHeader<TBox>::SectionWidths() const
{
    std::vector<int32_t> Widths;
    for (int32_t Section = 0; Section < Sections()->Count(); ++Section)
        Widths.push_back(SectionWidth(Section));
    return Widths;
}

// Every section is as wide as its share of the header's width. The shares
// come from the widths last set otherwise, so scaling to and fro doesn't
// drift.
template <class TBox>
void TTabHeader<TBox>::KeepSectionShares(int32_t OldWidth)
{
    // Widths that differ from the last scaled ones were set since then and become the new base.
    // For example, {50,50} at width 100 scales to {75,75} at 150; going back to 100 finds {75,75}
    // unchanged, so the base stays and gives {50,50} again.
    if (SectionWidths() != scaledWidths_) {
        shareWidths_ = SectionWidths();
        shareOfWidth_ = OldWidth;
    }
    // With no width recorded (0), nothing is scaled, which also avoids dividing by zero.
    if (shareOfWidth_ <= 0)
        return;
    for (std::size_t Section = 0; Section < shareWidths_.size(); ++Section)
        SetSectionWidth(int32_t(Section),
                        int32_t(std::nearbyint(double(shareWidths_[Section]) * Width() / shareOfWidth_)));
    scaledWidths_ = SectionWidths();
}

template <class TBox>
void TTabHeader<TBox>::SectionsFromColumns()
{
    if (!box_)
        return;
    const TTabColumns& Columns = box_->TabColumns();
    for (int32_t Column = 0; Column < Columns.Count() - 1 && Column < Sections()->Count(); ++Column)
        SetSectionWidth(Column, Columns.Width(Column) == 0 ? EmptyColumnSection : Columns.PixelWidth(Column));
}

template <class TBox>
void TTabHeader<TBox>::ApplySectionWidths()
{
    if (!box_ || !writeBack_ || Loading())
        return;
    TTabColumns& Columns = box_->TabColumns();
    const long double Factor = Columns.Factor();
    // A column that another follows ends where its section ends: rounding
    // each width on its own would add the errors up along the row. The last
    // column's width is only how much of its field shows.
    int32_t SectionEnd = 0, ColumnEnd = 0;
    for (int32_t Column = 0; Column < Columns.Count() && Column < Sections()->Count(); ++Column) {
        SectionEnd += SectionWidth(Column);
        const int32_t Wanted = Column + 1 < Columns.Count() ? SectionEnd - ColumnEnd : SectionWidth(Column);
        // ConvertColumnWidth takes a uint16_t, so a negative wanted width becomes 0.
        const int32_t Pixels = std::clamp<int32_t>(Wanted, 0, std::numeric_limits<uint16_t>::max());
        Columns.SetWidth(Column, ConvertColumnWidth(uint16_t(Pixels), 1.0L, Factor));
        // The pixel width read back after setting lets the next column make up for this one's
        // rounding. If sections of 33 and 33 gave column 0 only 32 pixels, column 1 would want 66
        // − 32 = 34.
        ColumnEnd += Columns.PixelWidth(Column);
    }
}

template <class TBox>
void TTabHeader<TBox>::Notification(TComponent* AComponent, TOperation Operation)
{
    THeader::Notification(AComponent, Operation);
    // The box is going away, so only the pointer is dropped.
    if (Operation == opRemove && AComponent == box_)
        box_ = nullptr;
}

template <class TBox>
void TTabHeader<TBox>::Sized(int32_t ASection, int32_t AWidth)
{
    // The columns take the new widths before the base class handles the sizing.
    ApplySectionWidths();
    THeader::Sized(ASection, AWidth);
}

template <class TBox>
void TTabHeader<TBox>::Paint()
{
    if (ComponentState().Contains(csDestroying))
        return;
    const int32_t End = ClientWidth();
    // Last is at least 0, so a header without sections paints one cell over its whole width with
    // no caption.
    const int32_t Last = std::max(Sections()->Count(), 1) - 1;
    for (int32_t Section = 0, Left = 0; Left < End; ++Section) {
        int32_t Right = Left + SectionWidth(Section);
        // The loop ends once Right reaches End. For example, with End 200, a section ending at 199
        // is stretched to 200.
        if (Section >= Last || Right >= End - 1)
            Right = End;
        PaintCell(RECT{Left, 0, Right, ClientHeight()},
                  Section < Sections()->Count() ? Sections()->Strings(Section) : "");
        Left = Right;
    }
}

// The members are defined here, so only these two box classes can be used with the template.
template class TTabHeader<TrhTabListBox>;
template class TTabHeader<TrhTabComboBox>;

} // namespace detail
