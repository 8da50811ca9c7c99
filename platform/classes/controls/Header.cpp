/*
 * Keeps the header's captions in a string list and their widths in a vector of the same length,
 * which is resized whenever the list changes. A left press near a section's right edge starts a
 * drag. While the button is held, the width follows the pointer and is reported through Sizing,
 * and letting go reports Sized. Paint draws one raised cell per section, starting inside the
 * frame. The widths go to and from forms as a separate SectionWidths list.
 */
#include "platform/classes/controls/Header.h"

#include "platform/classes/controls/ControlPaint.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Widths are kept by position, not by caption. A caption inserted before others takes over the
// width at its index, and this default goes to the new last entry.
constexpr int32_t DefaultSectionWidth = 50;
// How near a section's right edge the mouse starts sizing it.
constexpr int32_t EdgeReach = 2;
// The caption's distance from its cell's left edge.
constexpr int32_t CaptionIndent = 3;

const TEnumType& HeaderBorderStyleType()
{
    static const TEnumType Type("TBorderStyle", {"bsNone", "bsSingle"});
    return Type;
}

// Registers THeader with the class registry during static initialization, before any form is read.
const bool Registered = (RegisterClass(THeader::StaticClass()), true);

} // namespace

const TMetaClass& THeader::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<THeader>("THeader", &TCustomControl::StaticClass())
                                        .Object("Sections", &THeader::Sections, &THeader::SetSections)
                                        .Boolean("AllowResize", &THeader::AllowResize, &THeader::SetAllowResize)
                                        .Default(true)
                                        .Enum("BorderStyle", HeaderBorderStyleType(), &THeader::BorderStyle,
                                              &THeader::SetBorderStyle)
                                        .Default(bsSingle)
                                        .Event("OnSizing", &THeader::OnSizing)
                                        .Event("OnSized", &THeader::OnSized)
                                        .Build();
    return Class;
}

THeader::THeader(TComponent* AOwner) : TCustomControl(AOwner), sections_(std::make_unique<TStringList>())
{
    SetColor(clBtnFace);
    StoreBounds(0, 0, 250, 25);
    // Any change to Sections grows or shrinks widths_ to the new count. Existing widths stay at
    // their positions, and added entries get DefaultSectionWidth.
    sections_->OnChange = [this](TObject*) {
        widths_.resize(std::size_t(sections_->Count()), DefaultSectionWidth);
        Invalidate();
    };
}

THeader::~THeader()
{
    // Detaches the handler so a change fired while sections_ is being destroyed cannot reach this
    // header after its destructor has run.
    sections_->OnChange = nullptr;
}

int32_t THeader::SectionWidth(int32_t Index) const
{
    return Index >= 0 && Index < int32_t(widths_.size()) ? widths_[std::size_t(Index)] : 0;
}

void THeader::SetSectionWidth(int32_t Index, int32_t Width)
{
    if (Index < 0 || Index >= int32_t(widths_.size()))
        return;
    widths_[std::size_t(Index)] = std::max(Width, 0);
    Invalidate();
}

void THeader::SetBorderStyle(TFormBorderStyle Value)
{
    // Any value other than bsSingle is stored as bsNone, so Inset only ever sees these two cases.
    borderStyle_ = Value == bsSingle ? bsSingle : bsNone;
    Invalidate();
}

void THeader::DefineProperties(TFiler* Filer)
{
    TCustomControl::DefineProperties(Filer);
    // SectionWidths is written only when there is at least one section. Reading fills widths_ only
    // up to its current size, so widths take effect only if Sections has already sized it.
    Filer->DefineProperty(
        "SectionWidths",
        [this](TReader* Reader) {
            // Widths past the sections are read and dropped.
            Reader->ReadListBegin();
            for (std::size_t I = 0; !Reader->EndOfList(); ++I) {
                const int32_t Width = Reader->ReadInteger();
                // A negative width read is stored as 0. Sections with no width in the list keep
                // the width they already have.
                if (I < widths_.size())
                    widths_[I] = std::max(Width, 0);
            }
            Reader->ReadListEnd();
        },
        [this](TWriter* Writer) {
            Writer->WriteListBegin();
            for (int32_t Width : widths_)
                Writer->WriteInteger(Width);
            Writer->WriteListEnd();
        },
        !widths_.empty());
}

int32_t THeader::SectionLeft(int32_t Index) const
{
    // Sums the widths before Index, starting after the frame. For example, with bsSingle and
    // widths 50 and 80, section 2 starts at 1 + 50 + 80 = 131. Index must not exceed the number of
    // sections.
    int32_t Left = Inset();
    for (int32_t I = 0; I < Index; ++I)
        Left += widths_[std::size_t(I)];
    return Left;
}

int32_t THeader::SectionEdgeAt(int32_t X) const
{
    // Returns the first edge within EdgeReach. With a frame and widths 50 and 50, the edges are at
    // 51 and 101, so X from 49 to 53 gives 0. Sections of width 0 share an edge, and the lower
    // index wins.
    int32_t Right = Inset();
    for (std::size_t I = 0; I < widths_.size(); ++I) {
        Right += widths_[I];
        if (std::abs(X - Right) <= EdgeReach)
            return int32_t(I);
    }
    return -1;
}

void THeader::Sizing(int32_t ASection, int32_t AWidth)
{
    if (OnSizing)
        OnSizing(this, ASection, AWidth);
}

void THeader::Sized(int32_t ASection, int32_t AWidth)
{
    if (OnSized)
        OnSized(this, ASection, AWidth);
}

void THeader::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // A press away from every edge sets sizing_ to -1, so no drag starts.
    if (Button == mbLeft && allowResize_)
        sizing_ = SectionEdgeAt(X);
}

void THeader::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // When no drag is in progress, only the cursor changes: it shows the sizing arrows over an
    // edge.
    if (sizing_ < 0) {
        SetCursor(allowResize_ && SectionEdgeAt(X) >= 0 ? crSizeWE : crDefault);
        return;
    }
    // The width is the distance from the section's left to the pointer, clamped to 0. OnSizing
    // sees it before it is stored.
    const int32_t Width = std::max(X - SectionLeft(sizing_), 0);
    Sizing(sizing_, Width);
    SetSectionWidth(sizing_, Width);
}

void THeader::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    // sizing_ is reset before OnSized runs, so the handler sees no drag in progress.
    if (Button == mbLeft && sizing_ >= 0) {
        const int32_t Section = sizing_;
        sizing_ = -1;
        Sized(Section, SectionWidth(Section));
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void THeader::PaintCell(const RECT& Cell, const std::string& Caption)
{
    const HDC DC = Canvas()->Handle();
    // Each edge is a one-pixel strip. The left and top strips stop one pixel short, so the shadow
    // colour takes the bottom-left and top-right corner pixels.
    const RECT Bottom{Cell.left, Cell.bottom - 1, Cell.right, Cell.bottom};
    const RECT Right{Cell.right - 1, Cell.top, Cell.right, Cell.bottom};
    const RECT Left{Cell.left, Cell.top, Cell.left + 1, Cell.bottom - 1};
    const RECT Top{Cell.left, Cell.top, Cell.right - 1, Cell.top + 1};
    FillRect(DC, &Bottom, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRect(DC, &Right, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRect(DC, &Left, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    FillRect(DC, &Top, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    const RECT Text{Cell.left + CaptionIndent, Cell.top + 1, Cell.right - 1, Cell.bottom - 1};
    detail::DrawControlText(*Canvas(), Text, Caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Enabled());
}

void THeader::Paint()
{
    const RECT Client = ClientRect();
    if (borderStyle_ == bsSingle)
        FrameRect(Canvas()->Handle(), &Client, GetSysColorBrush(COLOR_WINDOWFRAME));
    // End is the right edge inside the frame, and no cell reaches past it.
    const int32_t End = Client.right - Inset();
    // At least one cell is painted, so an empty header still shows one blank raised cell.
    const int32_t Count = std::max(sections_->Count(), 1);
    int32_t Left = Inset();
    for (int32_t I = 0; I < Count && Left < End; ++I) {
        const bool Last = I == Count - 1;
        // The last cell always stretches to End whatever its width. Earlier cells are cut at End,
        // and the loop stops once Left reaches it. For example, in a framed header 250 wide with
        // widths 50 and 50, the cells run 1–51 and 51–249.
        const int32_t Right = Last ? End : std::min(Left + SectionWidth(I), End);
        PaintCell(RECT{Left, Inset(), Right, Client.bottom - Inset()},
                  I < sections_->Count() ? sections_->Strings(I) : "");
        Left = Right;
    }
}
