/*
 * Rescales a form and its named controls in proportion to the screen and to the form's size. The
 * constructor records the form's design bounds and puts FormMessage in front of the form's window
 * procedure. Initialise runs after loading, from Loaded or the first message. It collects the
 * controls with their frames, reads an optional state file, hides the controls and computes
 * placement_ from the ratio of the current screen to the design screen. On size changes,
 * HandleSize and HandleExitSizeMove call RescaleHidden, which sets each control's bounds and font
 * from its frame and the client-size ratios; FirstScaling converts the design frames to the
 * current screen once, at the first rescale. controls_, frames_ and savedVisible_ are parallel
 * arrays that stay the same length, and the window state, size and control visibility are written
 * back to the state file after size changes.
 */
#include "controls/ElastFrm.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/PropertyAccess.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/Rounding.h"
#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Registration runs during static initialisation, as a side effect of initialising this constant.
const bool Registered = (RegisterClass(TElasticForm::StaticClass()), true);

int32_t RoundTo(double Value)
{
    return int32_t(Round(Value));
}

bool IsElastic(TComponent* Component)
{
    return dynamic_cast<TElasticForm*>(Component) != nullptr;
}

// Throws unless the owner is a form whose components include at most one TElasticForm.
TCustomForm* OwnerForm(TComponent* AOwner)
{
    auto* Form = dynamic_cast<TCustomForm*>(AOwner);
    if (!Form)
        throw EComponentError("Owner of TElasticForm component must be a form");
    int32_t Count = 0;
    for (int32_t I = 0; I < Form->ComponentCount(); ++I)
        Count += IsElastic(Form->Components(I)) ? 1 : 0;
    if (Count > 1)
        throw EComponentError("A TElasticForm component already exists in " + Form->Name());
    return Form;
}

// Centres a coordinate that runs past the screen's end; never negative.
int32_t KeepOnScreen(int32_t Start, int32_t Size, int32_t ScreenSize)
{
    // With Start 900, Size 300 and ScreenSize 1024, 1200 runs past the end, so Start becomes (1024
    // - 300) / 2 = 362. A size wider than the screen gives a negative start, which is clamped to
    // 0.
    if (Start + Size > ScreenSize)
        Start = (ScreenSize - Size) / 2;
    return std::max(Start, 0);
}

} // namespace

// Exact halves round down: 10.5 gives 10 and 10.51 gives 11.
int32_t RoundFontSize(double Size)
{
    const double Whole = std::floor(Size);
    return int32_t(Whole) + (Size - Whole > 0.5 ? 1 : 0);
}

// Zero or positive values are pixels. Negative values are a percentage of ScreenSize: -50 on 1280
// gives 640.
int32_t ResolveLimit(int32_t Value, int32_t ScreenSize)
{
    return Value >= 0 ? Value : RoundTo(double(-Value) * ScreenSize / 100.0);
}

// Start 400x300, Now 500x320: the form grew, GrowX 100 beats GrowY 20, so the width leads and the
// result is 500 x 500*300/400 = 500x375. Equal growth on both sides, or a start size that is zero
// or negative, returns Now unchanged.
SIZE KeepProportions(SIZE Start, SIZE Now)
{
    if (Start.cx <= 0 || Start.cy <= 0)
        return Now;
    const int32_t GrowX = Now.cx - Start.cx;
    const int32_t GrowY = Now.cy - Start.cy;
    const bool Grown = Now.cx + Now.cy > Start.cx + Start.cy;
    // Growing, the side that grew more leads; shrinking, the one that shrank
    // more.
    const bool WidthLeads = Grown ? GrowX > GrowY : GrowX < GrowY;
    const bool HeightLeads = Grown ? GrowY > GrowX : GrowY < GrowX;
    if (WidthLeads)
        return SIZE{Now.cx, RoundTo(double(Now.cx) * Start.cy / Start.cx)};
    if (HeightLeads)
        return SIZE{RoundTo(double(Now.cy) * Start.cx / Start.cy), Now.cy};
    return Now;
}

const TMetaClass& TElasticForm::StaticClass()
{
    using E = TElasticForm;
    static const TMetaClass Class =
        TClassBuilder<E>("TElasticForm", &TComponent::StaticClass())
            .Boolean("ElasticHorizontal", &E::ElasticHorizontal, &E::SetElasticHorizontal)
            .Default(true)
            .Boolean("ElasticVertical", &E::ElasticVertical, &E::SetElasticVertical)
            .Default(true)
            .Boolean("ElasticFont", &E::ElasticFont, &E::SetElasticFont)
            .Default(true)
            .Integer("DesignScreenWidth", &E::DesignScreenWidth, &E::SetDesignScreenWidth)
            .Integer("DesignScreenHeight", &E::DesignScreenHeight, &E::SetDesignScreenHeight)
            .Integer("DesignPixelsPerInch", &E::DesignPixelsPerInch, &E::SetDesignPixelsPerInch)
            .Integer("DesignFormWidth", &E::DesignFormWidth, &E::SetDesignFormWidth)
            .Integer("DesignFormHeight", &E::DesignFormHeight, &E::SetDesignFormHeight)
            .Integer("DesignFormClientWidth", &E::DesignFormClientWidth, &E::SetDesignFormClientWidth)
            .Integer("DesignFormClientHeight", &E::DesignFormClientHeight, &E::SetDesignFormClientHeight)
            .Integer("DesignFormLeft", &E::DesignFormLeft, &E::SetDesignFormLeft)
            .Integer("DesignFormTop", &E::DesignFormTop, &E::SetDesignFormTop)
            .Integer("MaximizedPosX", &E::MaximizedPosX, &E::SetMaximizedPosX)
            .Default(0)
            .Integer("MaximizedPosY", &E::MaximizedPosY, &E::SetMaximizedPosY)
            .Default(0)
            .Integer("MinimumTrackWidth", &E::MinimumTrackWidth, &E::SetMinimumTrackWidth)
            .Default(0)
            .Integer("MinimumTrackHeight", &E::MinimumTrackHeight, &E::SetMinimumTrackHeight)
            .Default(0)
            .Integer("MaximumTrackWidth", &E::MaximumTrackWidth, &E::SetMaximumTrackWidth)
            .Default(0)
            .Integer("MaximumTrackHeight", &E::MaximumTrackHeight, &E::SetMaximumTrackHeight)
            .Default(0)
            .Boolean("MaintainProportions", &E::MaintainProportions, &E::SetMaintainProportions)
            .Default(false)
            .Object("Font", &E::Font, &E::SetFont)
            .Component("BkGrndImage", &E::BkGrndImage, &E::SetBkGrndImage)
            .Boolean("DBGridSelfResize", &E::DBGridSelfResize, &E::SetDBGridSelfResize)
            .Default(false)
            .String("ElFrmIniFile", &E::ElFrmIniFile, &E::SetElFrmIniFile)
            .Build();
    return Class;
}

// font_ starts as a copy of the form's font and becomes the font the form follows (see
// FollowFont). The current screen size and the form's bounds are recorded as the design values to
// scale from. Only outside the designer is the form's window procedure hooked.
TElasticForm::TElasticForm(TComponent* AOwner)
    : TComponent(AOwner), form_(OwnerForm(AOwner)),
      hook_([this](UINT Msg, WPARAM WParam, LPARAM LParam) { return FormMessage(Msg, WParam, LParam); }),
      font_(std::make_unique<TFont>())
{
    font_->Assign(form_->Font());
    screenWidth_ = Screen->Width();
    screenHeight_ = Screen->Height();
    design_.FormWidth = form_->Width();
    design_.FormHeight = form_->Height();
    design_.ClientWidth = form_->ClientWidth();
    design_.ClientHeight = form_->ClientHeight();
    design_.FormLeft = form_->Left();
    design_.FormTop = form_->Top();
    // The form's own scaling to the screen's pixels per inch would scale the
    // controls once more.
    form_->SetScaled(false);
    if (!ComponentState().Contains(csDesigning))
        hook_.Hook(form_->Handle());
}

TElasticForm::~TElasticForm()
{
    // Gives back the form's OnShow only when Loaded replaced it.
    if (showWrapped_)
        form_->OnShow = std::move(formOnShow_);
}

// A form read from its stored form gets no message between its reading and
// its OnShow, whose handlers read the placement: it is initialised here and
// placed just before its OnShow, once its own handlers can run.
void TElasticForm::Loaded()
{
    TComponent::Loaded();
    // Skipped when already initialised, when not hooked (in the designer), or while the form is
    // still loading.
    if (initialised_ || !hook_.Hooked() || form_->ComponentState().Contains(csLoading))
        return;
    Initialise();
    // std::exchange installs the wrapper and keeps the previous handler. The wrapper places the
    // form only while the first show is pending, then calls the form's own handler.
    formOnShow_ = std::exchange(form_->OnShow, [this](TObject* Sender) {
        if (firstShowPending_)
            PlaceBeforeShow();
        if (formOnShow_)
            formOnShow_(Sender);
    });
    showWrapped_ = true;
}

void TElasticForm::SetFont(TFont* Value)
{
    // The form's font is set too, so it matches font_ and FollowFont leaves it alone.
    font_->Assign(Value);
    form_->Font()->Assign(font_.get());
    form_->Invalidate();
}

// FreeNotification lets Notification clear the pointer when the image is freed. The image is
// hidden because EraseBackground paints it as the form's background.
void TElasticForm::SetBkGrndImage(TImage* Value)
{
    if (bkGrndImage_ == Value)
        return;
    if (bkGrndImage_)
        bkGrndImage_->RemoveFreeNotification(this);
    bkGrndImage_ = Value;
    if (Value) {
        Value->FreeNotification(this);
        Value->Hide();
    }
}

void TElasticForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // A removed control is erased at the same index from all three parallel arrays, so they stay
    // aligned.
    if (AComponent == bkGrndImage_)
        bkGrndImage_ = nullptr;
    const auto It = std::find(controls_.begin(), controls_.end(), AComponent);
    if (It != controls_.end()) {
        const auto Index = std::size_t(It - controls_.begin());
        controls_.erase(It);
        frames_.erase(frames_.begin() + std::ptrdiff_t(Index));
        savedVisible_.erase(savedVisible_.begin() + std::ptrdiff_t(Index));
    }
}

double TElasticForm::ScreenX() const
{
    // Current screen over design screen, for example 1920 / 1280 = 1.5; 0 when the design width is
    // unknown, which makes Rescale return early.
    return design_.ScreenWidth > 0 ? double(screenWidth_) / design_.ScreenWidth : 0.0;
}

double TElasticForm::ScreenY() const
{
    return design_.ScreenHeight > 0 ? double(screenHeight_) / design_.ScreenHeight : 0.0;
}

LRESULT TElasticForm::FormMessage(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // Every message initialises once loading is over (except WM_DESTROY). After that, each message
    // resets the form's font to font_ if it has drifted.
    if (!initialised_ && !form_->ComponentState().Contains(csLoading) && Msg != WM_DESTROY)
        Initialise();
    else if (initialised_)
        FollowFont();
    // Set by CompleteScalingWhenMaximized; applied at the next message.
    if (storedPlacementPending_) {
        storedPlacementPending_ = false;
        ApplyStoredPlacement();
    }
    switch (Msg) {
    case WM_DESTROY: {
        hook_.Unhook();
        return hook_.CallPrevious(Msg, WParam, LParam);
    }
    case WM_SIZE: {
        const LRESULT Result = hook_.CallPrevious(Msg, WParam, LParam);
        HandleSize(WParam);
        return Result;
    }
    // Activation sets the counter so high that the next WM_WINDOWPOSCHANGING marks the placement
    // settled; otherwise that takes 10000 position changes. Until it is settled, size changes snap
    // back to placement_.
    case WM_ACTIVATE: positionChanges_ = 10000; break;
    case WM_WINDOWPOSCHANGING:
        if (++positionChanges_ > 9999)
            placementSettled_ = true;
        break;
    case WM_SHOWWINDOW:
        if (WParam) {
            const LRESULT Result = hook_.CallPrevious(Msg, WParam, LParam);
            HandleShow();
            return Result;
        }
        break;
    // The size at the start of a drag is what KeepProportions compares against. This message is
    // not passed on.
    case WM_ENTERSIZEMOVE: dragStart_ = SIZE{form_->Width(), form_->Height()}; return 0;
    // Rescale waits while dragging_ is set; sizeChanged_ tells HandleExitSizeMove that the drag
    // resized the form.
    case WM_SIZING: dragging_ = sizeChanged_ = true; break;
    case WM_EXITSIZEMOVE: HandleExitSizeMove(); break;
    // The limits are filled in here and the message is not passed on.
    case WM_GETMINMAXINFO: FillMinMaxInfo(LParam); return 0;
    case WM_ERASEBKGND:
        if (EraseBackground(HDC(WParam)))
            return 1;
        break;
    default: break;
    }
    return hook_.CallPrevious(Msg, WParam, LParam);
}

// Controls are collected first, because ReadStateFile fills savedVisible_ by their indices. For a
// maximized form, the design bounds become the design screen and its position comes from
// MaximizedPos (negative meaning a percentage). The font size is scaled by the geometric mean of
// the two ratios: size 8 with SX 1.5 and SY 1.2 gives 8 * 1.342 = 10.73, which rounds to 11.
void TElasticForm::Initialise()
{
    initialised_ = true;
    CollectControls(form_);
    if (!elFrmIniFile_.empty() && FileExists(elFrmIniFile_))
        ReadStateFile();
    // Hidden until the first rescale, which shows them as the state file or
    // the form had them.
    for (TControl* Control : controls_)
        Control->SetVisible(false);
    controlsHidden_ = true;
    if (form_->WindowState() == wsMaximized) {
        design_.FormWidth = design_.ScreenWidth;
        design_.FormHeight = design_.ScreenHeight;
        design_.FormLeft = ResolveLimit(maximizedPosX_, design_.ScreenWidth);
        design_.FormTop = ResolveLimit(maximizedPosY_, design_.ScreenHeight);
    }
    scaledFontSize_ = RoundFontSize(form_->Font()->Size() * std::sqrt(ScreenX() * ScreenY()));
    ComputePlacement();
    ApplyStoredPlacement();
}

// The form takes the stored position, when there is one; the stored size
// waits for the first show.
void TElasticForm::ApplyStoredPlacement()
{
    if (!stored_ || !HasPlacement(*stored_))
        return;
    MoveToStored();
    SetToPlacement();
}

// What the form's own show handlers read as its bounds is where it shows.
// Placed only: the first scaling waits for a size change that scales.
void TElasticForm::PlaceBeforeShow()
{
    // placingOnly_ makes the WM_SIZE from this SetBounds skip the rescale and the state-file write
    // in HandleSize.
    placingOnly_ = true;
    SetToPlacement();
    placingOnly_ = false;
}

void TElasticForm::MoveToStored()
{
    // Stored Left and Top are fractions of the screen: 0.25 on a 1920-wide screen gives 480. The
    // width and height already in placement_ are kept.
    const int32_t Width = placement_.right - placement_.left;
    const int32_t Height = placement_.bottom - placement_.top;
    placement_.left = RoundTo(stored_->Left * screenWidth_);
    placement_.top = RoundTo(stored_->Top * screenHeight_);
    placement_.right = placement_.left + Width;
    placement_.bottom = placement_.top + Height;
}

// Marks the stored state as normal. Before initialisation the values are only kept; the stored
// size is applied at the first show in HandleShow.
void TElasticForm::SetStoredPlacement(double Left, double Top, double Width, double Height)
{
    if (!stored_)
        stored_.emplace();
    stored_->WindowState = ElasticStateNormal;
    stored_->Left = Left;
    stored_->Top = Top;
    stored_->Width = Width;
    stored_->Height = Height;
    if (initialised_ && HasPlacement(*stored_))
        MoveToStored();
}

namespace {

// Tool bars and cool bars place the controls on them themselves.
bool PlacesItsControls(const TWinControl& Bar)
{
    const std::string Class = Bar.ClassType().Name();
    return Class == "TToolBar" || Class == "TCoolBar";
}

// The second font of a control that draws parts of itself in one of their
// own (a tabbed notebook's tabs): scaled with the control's font.
TFont* TabFontOf(const TControl& Control)
{
    // Only a property of class kind counts, and only if it holds a TFont.
    const TPropInfo* Info = GetPropInfo(Control, "TabFont");
    return Info && Info->Kind == tkClass ? dynamic_cast<TFont*>(GetObjectProp(Control, "TabFont")) : nullptr;
}

// The control's bounds and font sizes as they are now.
TFrame FrameOf(const TControl& Control)
{
    TFrame Frame{Control.Left(), Control.Width(), Control.Top(), Control.Height()};
    Frame.FontSize = Control.Font()->Size();
    if (const TFont* TabFont = TabFontOf(Control))
        Frame.TabFontSize = TabFont->Size();
    return Frame;
}

} // namespace

// Walks depth first. Unnamed controls, and the direct children of tool and cool bars, are not
// scaled, but their own children are still walked. Each frame records the control's bounds
// relative to its parent as they are now.
void TElasticForm::CollectControls(TWinControl* Parent)
{
    for (int32_t I = 0; I < Parent->ControlCount(); ++I) {
        TControl* Control = Parent->Controls(I);
        if (!Control->Name().empty() && !PlacesItsControls(*Parent)) {
            controls_.push_back(Control);
            frames_.push_back(FrameOf(*Control));
            savedVisible_.push_back(Control->Visible());
            Control->FreeNotification(this);
        }
        if (auto* Inner = dynamic_cast<TWinControl*>(Control))
            CollectControls(Inner);
    }
}

// A borderless form is sized from its client size. Example: a 640x480 design form at (100, 50)
// with SX = SY = 1.5 is placed at 960x720 at (150, 75), unless poScreenCenter centres it instead.
// KeepOnScreen then pulls it back onto the screen.
void TElasticForm::ComputePlacement()
{
    const double SX = ScreenX();
    const double SY = ScreenY();
    const bool Borderless = form_->BorderStyle() == bsNone;
    const int32_t Width = RoundTo(SX * (Borderless ? design_.ClientWidth : design_.FormWidth));
    const int32_t Height = RoundTo(SY * (Borderless ? design_.ClientHeight : design_.FormHeight));
    int32_t Left = RoundTo(design_.FormLeft * SX);
    int32_t Top = RoundTo(design_.FormTop * SY);
    if (form_->Position() == poScreenCenter) {
        Left = (screenWidth_ - Width) / 2;
        Top = (screenHeight_ - Height) / 2;
    }
    Left = KeepOnScreen(Left, Width, screenWidth_);
    Top = KeepOnScreen(Top, Height, screenHeight_);
    placement_ = RECT{Left, Top, Left + Width, Top + Height};
}

void TElasticForm::SetToPlacement()
{
    // Setting the bounds sends WM_SIZE, which would set them again.
    if (settingPlacement_ || placement_.right <= placement_.left || placement_.bottom <= placement_.top)
        return;
    settingPlacement_ = true;
    form_->SetBounds(placement_.left, placement_.top, placement_.right - placement_.left,
                     placement_.bottom - placement_.top);
    settingPlacement_ = false;
}

// Runs once, at the first rescale. The frames move from design-screen to current-screen pixels,
// and the control font sizes, read from the controls' current fonts, are truncated here rather
// than rounded. The reference client size is the form's client size at this moment, so later
// ratios are measured from the first-scaled layout.
void TElasticForm::FirstScaling()
{
    const double SX = ScreenX();
    const double SY = ScreenY();
    const double S = std::sqrt(SX * SY);
    for (std::size_t I = 0; I < frames_.size(); ++I) {
        TFrame& Frame = frames_[I];
        Frame.Left = RoundTo(Frame.Left * SX);
        Frame.Width = RoundTo(Frame.Width * SX);
        Frame.Top = RoundTo(Frame.Top * SY);
        Frame.Height = RoundTo(Frame.Height * SY);
        Frame.FontSize = int32_t(Trunc(controls_[I]->Font()->Size() * S));
        Frame.TabFontSize = int32_t(Trunc(Frame.TabFontSize * S));
    }
    font_->SetSize(scaledFontSize_);
    referenceClientWidth_ = form_->ClientWidth();
    referenceClientHeight_ = form_->ClientHeight();
    referenceFontSize_ = font_->Size();
    firstScalingPending_ = false;
}

void TElasticForm::Rescale()
{
    if (suspended_ || dragging_ || !initialised_)
        return;
    // A minimized or zero-sized form, or an unknown design screen, gives no
    // ratios: the layout stays until a size that does.
    if (form_->ClientWidth() <= 0 || form_->ClientHeight() <= 0 || ScreenX() <= 0 || ScreenY() <= 0)
        return;
    if (firstScalingPending_)
        FirstScaling();
    const int32_t F0 = referenceFontSize_;
    if (referenceClientWidth_ <= 0 || referenceClientHeight_ <= 0 || F0 == 0)
        return;
    // Outer size times F0 over the reference client size, taking the smaller axis. With F0 10,
    // reference client 600x400 and the form now 900x520, the axes give 15 and 13, so F = 13 and
    // every font is scaled by 1.3.
    const double F = std::min(double(form_->Width()) * F0 / referenceClientWidth_,
                              double(form_->Height()) * F0 / referenceClientHeight_);
    if (elasticFont_)
        font_->SetSize(RoundTo(F));
    const double XR = double(form_->ClientWidth()) / referenceClientWidth_;
    const double YR = double(form_->ClientHeight()) / referenceClientHeight_;
    for (std::size_t I = 0; I < controls_.size(); ++I)
        ScaleControl(controls_[I], frames_[I], F / F0, XR, YR);
    // Labels are refitted only after every control has its new bounds and font.
    for (TControl* Control : controls_)
        RefitLabel(Control);
    if (visibilityRestorePending_) {
        visibilityRestorePending_ = false;
        ShowControls();
    }
}

// The controls were hidden while the form was activated, so the focus went to
// the form itself: it goes back to the form's active control.
void TElasticForm::RefocusActiveControl()
{
    TWinControl* Active = form_->ActiveControl();
    if (!Active) {
        // The form's show chose none, as its controls were hidden then: the
        // first in tab order becomes it, focused when the form is active.
        if (TWinControl* First = form_->FindNextControl(nullptr, true, true, false))
            form_->SetActiveControl(First);
        return;
    }
    if (GetFocus() == form_->Handle() && Active->CanFocus())
        Active->SetFocus();
}

// Fonts change only for controls that don't follow their parent's font. The ratios used are
// recorded in the frame so UpdateControl can map live bounds back. Left and width are rounded
// separately: a left of 10 and width of 50 at XR 1.5 give left 15 and right 90.
void TElasticForm::ScaleControl(TControl* Control, TFrame& Frame, double FontFactor, double XR, double YR)
{
    if (elasticFont_ && !Control->ParentFont()) {
        Control->Font()->SetSize(RoundFontSize(Frame.FontSize * FontFactor));
        Frame.FontRatio = FontFactor;
    }
    if (TFont* TabFont = elasticFont_ ? TabFontOf(*Control) : nullptr)
        TabFont->SetSize(RoundFontSize(Frame.TabFontSize * FontFactor));
    RECT Bounds = Control->BoundsRect();
    if (elasticHorizontal_) {
        Bounds.left = RoundTo(Frame.Left * XR);
        Bounds.right = Bounds.left + RoundTo(Frame.Width * XR);
        Frame.HorizontalRatio = XR;
    }
    if (elasticVertical_) {
        Bounds.top = RoundTo(Frame.Top * YR);
        Bounds.bottom = Bounds.top + RoundTo(Frame.Height * YR);
        Frame.VerticalRatio = YR;
    }
    Control->SetBoundsRect(Bounds);
}

namespace {

// A published Boolean AutoSize that is on.
bool FitsItself(const TControl& Control)
{
    // Only an AutoSize property of Boolean type that is currently on counts.
    const TPropInfo* Info = GetPropInfo(Control, "AutoSize");
    return Info && Info->EnumType == &BooleanType() && GetOrdProp(Control, "AutoSize") != 0;
}

// Switching AutoSize off and on again fits the control to its content at
// its new size and font.
void FitAgain(TControl& Control)
{
    SetOrdProp(Control, "AutoSize", 0);
    SetOrdProp(Control, "AutoSize", 1);
}

} // namespace

void TElasticForm::RefitLabel(TControl* Control)
{
    // A label with both AutoSize and WordWrap off grows to fit its text. Every other label, and
    // any control whose AutoSize is on, has AutoSize switched off and on again, which leaves
    // AutoSize on.
    auto* Label = dynamic_cast<TLabel*>(Control);
    if (Label && !Label->AutoSize() && !Label->WordWrap())
        GrowToText(*Label);
    else if (Label || FitsItself(*Control))
        FitAgain(*Control);
}

// Never shrinks the label. It skips any axis its alignment already sizes, and adds one pixel to
// the width.
void TElasticForm::GrowToText(TLabel& Label)
{
    const detail::TTextMeasurer Measure(HFONT(Label.Font()->Handle()));
    const std::string& Text = Label.Caption();
    const TAlign Align = Label.Align();
    const int32_t TextWidth = Measure.TextWidth(Text.c_str(), int32_t(Text.size()));
    if (Label.Width() < TextWidth && Align != alTop && Align != alBottom && Align != alClient)
        Label.SetWidth(TextWidth + 1);
    const int32_t TextHeight = Measure.TextHeight();
    if (Label.Height() < TextHeight && Align != alLeft && Align != alRight && Align != alClient)
        Label.SetHeight(TextHeight);
}

// Visibility is recorded before hiding so ShowControls can restore it. controlsHidden_ keeps a
// second call from recording the hidden state.
void TElasticForm::HideControls()
{
    if (controlsHidden_)
        return;
    for (std::size_t I = 0; I < controls_.size(); ++I) {
        savedVisible_[I] = controls_[I]->Visible();
        controls_[I]->SetVisible(false);
    }
    controlsHidden_ = true;
}

// Restores each control's recorded visibility. Focus is set again because hiding the controls
// moved it to the form.
void TElasticForm::ShowControls()
{
    if (!controlsHidden_)
        return;
    controlsHidden_ = false;
    for (std::size_t I = 0; I < controls_.size(); ++I)
        controls_[I]->SetVisible(savedVisible_[I]);
    RefocusActiveControl();
}

// The controls are moved and resized while hidden, and the form is repainted once.
void TElasticForm::RescaleHidden()
{
    HideControls();
    Rescale();
    form_->Invalidate();
    // Before the first scaling the controls stay hidden until one that
    // shows them.
    if (!visibilityRestorePending_)
        ShowControls();
}

// Only the colour and size are compared; other changes to the form's font are left as they are.
void TElasticForm::FollowFont()
{
    TFont* FormFont = form_->Font();
    if (FormFont->Color() != font_->Color() || FormFont->Size() != font_->Size())
        FormFont->Assign(font_.get());
}

// Maximizing hides the controls and marks the placement settled. A restore after settling ends the
// maximized state and the first-show wait. Until the placement is settled, and on a borderless
// form before its first show, every size change returns to placement_. Outside a drag or a pure
// placement, the form is rescaled and the state saved.
void TElasticForm::HandleSize(WPARAM Kind)
{
    if (Kind == SIZE_MAXIMIZED) {
        HideControls();
        placementSettled_ = true;
        maximized_ = true;
        form_->Font()->Assign(font_.get());
    } else if (Kind == SIZE_RESTORED && placementSettled_) {
        if (maximized_)
            HideControls();
        firstShowPending_ = false;
        maximized_ = false;
        form_->Font()->Assign(font_.get());
    }
    if ((form_->BorderStyle() == bsNone && firstShowPending_) || !placementSettled_)
        SetToPlacement();
    if (!dragging_ && !placingOnly_) {
        RescaleHidden();
        WriteStateFile();
    }
}

void TElasticForm::HandleShow()
{
    // Acts only on the first show.
    if (!firstShowPending_)
        return;
    firstShowPending_ = false;
    SetToPlacement();
    if (stored_ && HasPlacement(*stored_)) {
        RescaleHidden();
        // Kept in the placement, which later size changes return to until
        // the placement is settled.
        placement_.right = placement_.left + RoundTo(stored_->Width * screenWidth_);
        placement_.bottom = placement_.top + RoundTo(stored_->Height * screenHeight_);
        SetToPlacement();
    }
}

void TElasticForm::HandleExitSizeMove()
{
    dragging_ = false;
    if (!sizeChanged_)
        return;
    sizeChanged_ = false;
    // With proportions kept, the SetBounds sends WM_SIZE, and HandleSize rescales then because
    // dragging_ is already false. Otherwise the form is rescaled here. Either way the state is
    // saved.
    if (maintainProportions_) {
        const SIZE Size = KeepProportions(dragStart_, SIZE{form_->Width(), form_->Height()});
        form_->SetBounds(form_->Left(), form_->Top(), Size.cx, Size.cy);
    } else {
        RescaleHidden();
    }
    maximized_ = false;
    WriteStateFile();
}

void TElasticForm::FillMinMaxInfo(LPARAM Param)
{
    auto* Info = PointerFromParam<MINMAXINFO>(Param);
    if (!Info)
        return;
    CompleteScalingWhenMaximized();
    const int32_t PlacedWidth = placement_.right - placement_.left;
    const int32_t PlacedHeight = placement_.bottom - placement_.top;
    // The maximized size keeps the placement's shape. A 800x400 placement (2.0) on a 1280x1024
    // screen (1.25) is wider than the screen, so the height is capped at 1280*400/800 = 640, and a
    // centred form gets MaximizedPosY (1024 - 640) / 2 = 192.
    if (maintainProportions_ && PlacedWidth > 0 && PlacedHeight > 0) {
        if (double(PlacedWidth) / PlacedHeight > double(screenWidth_) / screenHeight_) {
            maximumTrackHeight_ = Info->ptMaxSize.y = RoundTo(double(screenWidth_) * PlacedHeight / PlacedWidth);
            if (form_->Position() == poScreenCenter)
                maximizedPosY_ = (screenHeight_ - maximumTrackHeight_) / 2;
        } else {
            maximumTrackWidth_ = Info->ptMaxSize.x = RoundTo(double(screenHeight_) * PlacedWidth / PlacedHeight);
            if (form_->Position() == poScreenCenter)
                maximizedPosX_ = (screenWidth_ - maximumTrackWidth_) / 2;
        }
    }
    // Before the first scaling the configured limits are not applied.
    if (firstScalingPending_)
        return;
    // A limit of 0 leaves the system's value; negative limits are percentages of the screen.
    auto Apply = [](LONG& Field, int32_t Limit, int32_t ScreenSize) {
        if (Limit != 0)
            Field = ResolveLimit(Limit, ScreenSize);
    };
    Apply(Info->ptMaxSize.x, maximumTrackWidth_, screenWidth_);
    Apply(Info->ptMaxSize.y, maximumTrackHeight_, screenHeight_);
    Apply(Info->ptMaxPosition.x, maximizedPosX_, screenWidth_);
    Apply(Info->ptMaxPosition.y, maximizedPosY_, screenHeight_);
    Apply(Info->ptMinTrackSize.x, minimumTrackWidth_, screenWidth_);
    Apply(Info->ptMinTrackSize.y, minimumTrackHeight_, screenHeight_);
    Apply(Info->ptMaxTrackSize.x, maximumTrackWidth_, screenWidth_);
    Apply(Info->ptMaxTrackSize.y, maximumTrackHeight_, screenHeight_);
}

// A form maximized before its first scaling is scaled now. When it was
// normal at an earlier request, it goes back to the normal state as a window
// covering the screen.
void TElasticForm::CompleteScalingWhenMaximized()
{
    if (!firstScalingPending_)
        return;
    if (form_->WindowState() != wsMaximized) {
        sawNormalBeforeScaling_ = true;
        return;
    }
    Rescale();
    if (!sawNormalBeforeScaling_)
        return;
    form_->SetWindowState(wsNormal);
    // The stored state is reset to an empty one and applied at the next message, and the next show
    // repeats the first-show placement.
    stored_ = TElasticState{};
    storedPlacementPending_ = true;
    firstShowPending_ = true;
}

bool TElasticForm::EraseBackground(HDC Dc)
{
    // Returning false lets the usual background erase run.
    TGraphic* Graphic = bkGrndImage_ ? bkGrndImage_->Picture()->Graphic() : nullptr;
    if (!Graphic || Graphic->Empty())
        return false;
    TCanvas Canvas;
    Canvas.SetHandle(Dc);
    PaintBackground(&Canvas, Graphic, form_->ClientRect(), bkGrndImage_->Align() == alClient);
    // The handle is detached before the canvas goes out of scope, because the DC belongs to the
    // message.
    Canvas.SetHandle(0);
    return true;
}

// Tiles with a step one pixel smaller than the image, so neighbouring tiles overlap by one pixel:
// a 64-pixel image steps by 63. The step is never below 1.
void PaintBackground(TCanvas* Canvas, TGraphic* Graphic, RECT Area, bool Stretch)
{
    if (Stretch) {
        Canvas->StretchDraw(Area, Graphic);
        return;
    }
    const int32_t StepX = std::max(1, Graphic->Width() - 1);
    const int32_t StepY = std::max(1, Graphic->Height() - 1);
    for (int32_t Y = Area.top; Y < Area.bottom; Y += StepY)
        for (int32_t X = Area.left; X < Area.right; X += StepX)
            Canvas->Draw(X, Y, Graphic);
}

// For the form itself, only the reference font size is refreshed. For a collected control, its
// live bounds are divided by the ratios last applied: a left of 150 at ratio 1.5 gives frame 100.
// A ratio of zero or less leaves the frame unchanged.
void TElasticForm::UpdateControl(TControl* Control)
{
    if (Control == form_) {
        referenceFontSize_ = font_->Size();
        return;
    }
    const auto It = std::find(controls_.begin(), controls_.end(), Control);
    if (It == controls_.end())
        return;
    const auto Index = std::size_t(It - controls_.begin());
    TFrame& Frame = frames_[Index];
    if (Frame.HorizontalRatio <= 0 || Frame.VerticalRatio <= 0)
        return;
    Frame.Left = RoundTo(Control->Left() / Frame.HorizontalRatio);
    Frame.Width = RoundTo(Control->Width() / Frame.HorizontalRatio);
    Frame.Top = RoundTo(Control->Top() / Frame.VerticalRatio);
    Frame.Height = RoundTo(Control->Height() / Frame.VerticalRatio);
    savedVisible_[Index] = Control->Visible();
}

// The design and reference sizes become the current ones, so the next rescale starts from ratio 1.
void TElasticForm::UpdateDesignSize()
{
    design_.ClientWidth = form_->ClientWidth();
    design_.ClientHeight = form_->ClientHeight();
    design_.FormWidth = form_->Width();
    design_.FormHeight = form_->Height();
    // The bounds are already on this screen: recorded as they are.
    for (std::size_t I = 0; I < controls_.size(); ++I) {
        TControl* Control = controls_[I];
        frames_[I] = FrameOf(*Control);
    }
    referenceClientWidth_ = form_->ClientWidth();
    referenceClientHeight_ = form_->ClientHeight();
    referenceFontSize_ = form_->Font()->Size();
}

void TElasticForm::ReadStateFile()
{
    std::string Bytes;
    // Any non-zero result from ReadWholeFile leaves the form as it is.
    if (ReadWholeFile(HostPathOf(elFrmIniFile_), MaxElasticStateSize, Bytes) != 0)
        return;
    stored_ = ReadElasticState(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size()),
                               controls_.size());
    // ReadElasticState is told how many controls there are; when it returns nothing, nothing is
    // applied.
    if (!stored_)
        return;
    if (stored_->WindowState == ElasticStateMaximized)
        form_->SetWindowState(wsMaximized);
    maximumTrackWidth_ = stored_->MaximumTrackWidth;
    maximumTrackHeight_ = stored_->MaximumTrackHeight;
    for (std::size_t I = 0; I < controls_.size(); ++I)
        savedVisible_[I] = stored_->Visible[I];
}

// A maximized form records its size as a negative percentage of the screen, or 0 when it fills the
// screen: 960 on 1920 gives -50, which ResolveLimit reads back as 50%. A normal form records its
// bounds as fractions of the screen. The file is rewritten as a whole, without reading its
// previous contents.
void TElasticForm::WriteStateFile()
{
    if (elFrmIniFile_.empty() || screenWidth_ <= 0 || screenHeight_ <= 0)
        return;
    TElasticState State;
    if (IsZoomed(form_->Handle())) {
        State.WindowState = ElasticStateMaximized;
        auto Percent = [](int32_t Size, int32_t ScreenSize) {
            const int32_t Value = RoundTo(double(Size) / ScreenSize * 100);
            return Value >= 100 ? 0 : -Value;
        };
        maximumTrackWidth_ = Percent(form_->Width(), screenWidth_);
        maximumTrackHeight_ = Percent(form_->Height(), screenHeight_);
    } else {
        State.Left = double(form_->Left()) / screenWidth_;
        State.Top = double(form_->Top()) / screenHeight_;
        State.Width = double(form_->Width()) / screenWidth_;
        State.Height = double(form_->Height()) / screenHeight_;
    }
    State.MaximumTrackWidth = maximumTrackWidth_;
    State.MaximumTrackHeight = maximumTrackHeight_;
    for (TControl* Control : controls_)
        State.Visible.push_back(Control->Visible());
    const std::string Bytes = WriteElasticState(State);
    UpdateFileAtomically(HostPathOf(elFrmIniFile_), MaxElasticStateSize,
                         [&](const std::string&) { return std::optional<std::string>(Bytes); });
}
