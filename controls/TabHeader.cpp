#include "controls/TabHeader.h"

#include "platform/rtl/NumberText.h"

#include <algorithm>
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
bool TTabHeader<TBox>::Loading() const
{
    return ComponentState().Contains(csLoading) || (box_ && box_->ComponentState().Contains(csLoading));
}

template <class TBox>
template <class F>
void TTabHeader<TBox>::WithoutWriteBack(F Change)
{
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
    box_ = Value;
    if (!Value)
        return;
    Value->FreeNotification(this);
    if (Loading())
        return;
    WithoutWriteBack([this, Value] {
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
    THeader::SetBounds(ALeft, ATop, AWidth, AHeight);
    // While loading, the box has bounds of its own in the form file.
    if (!box_ || Loading())
        return;
    box_->SetBounds(Left(), Top() + Height() + 1, Width(), box_->Height());
    ApplySectionWidths();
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
    const TWidthCalc Unit = Columns.Calc();
    Columns.SetCalc(wcPixels);
    for (int32_t Column = 0; Column < Columns.Count() && Column < Sections()->Count(); ++Column)
        Columns.SetWidth(Column,
                         uint16_t(std::min<int32_t>(SectionWidth(Column), std::numeric_limits<uint16_t>::max())));
    Columns.SetCalc(Unit);
}

template <class TBox>
void TTabHeader<TBox>::Notification(TComponent* AComponent, TOperation Operation)
{
    THeader::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == box_)
        box_ = nullptr;
}

template <class TBox>
void TTabHeader<TBox>::Sized(int32_t ASection, int32_t AWidth)
{
    ApplySectionWidths();
    THeader::Sized(ASection, AWidth);
}

template <class TBox>
void TTabHeader<TBox>::Paint()
{
    if (ComponentState().Contains(csDestroying))
        return;
    const int32_t End = ClientWidth();
    const int32_t Last = std::max(Sections()->Count(), 1) - 1;
    for (int32_t Section = 0, Left = 0; Left < End; ++Section) {
        int32_t Right = Left + SectionWidth(Section);
        if (Section >= Last || Right >= End - 1)
            Right = End;
        PaintCell(RECT{Left, 0, Right, ClientHeight()},
                  Section < Sections()->Count() ? Sections()->Strings(Section) : "");
        Left = Right;
    }
}

template class TTabHeader<TrhTabListBox>;
template class TTabHeader<TrhTabComboBox>;

} // namespace detail
