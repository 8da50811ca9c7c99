#include "pictures/Cdimgfrm.h"

#include "cdcommon/DiscDatabase.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowPlacement.h"

#include <algorithm>

TCDImageFrm* CDImageFrm = nullptr;

namespace {

TPlacement PlacementOf(const RECT& Bounds)
{
    return {Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top};
}

// Window inside Room, shrunk by the smaller of the two ratios when it
// doesn't fit, and moved no further than the room needs; empty for no room.
TPlacement FitInto(const TPlacement& Window, const RECT& Room)
{
    const int32_t RoomWidth = Room.right - Room.left;
    const int32_t RoomHeight = Room.bottom - Room.top;
    if (RoomWidth <= 0 || RoomHeight <= 0)
        return {};
    int32_t Width = Window.Width;
    int32_t Height = Window.Height;
    if (Width > RoomWidth || Height > RoomHeight) {
        if (int64_t(Width) * RoomHeight >= int64_t(Height) * RoomWidth) {
            Height = MulDiv(Height, RoomWidth, Width);
            Width = RoomWidth;
        } else {
            Width = MulDiv(Width, RoomHeight, Height);
            Height = RoomHeight;
        }
    }
    return {std::clamp(Window.Left, Room.left, Room.right - Width),
            std::clamp(Window.Top, Room.top, Room.bottom - Height), Width, Height};
}

// Window beside Main, on the side of the screen where it shows largest;
// just below Main's bar (BarBottom) when no side leaves it half its size.
TPlacement BesideWindow(const TPlacement& Window, const RECT& Main, int32_t BarBottom)
{
    const int32_t ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int32_t ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Below, above, right, left: on a tie the earlier side wins.
    const RECT Sides[] = {
        {0, Main.bottom, ScreenWidth, ScreenHeight},
        {0, 0, ScreenWidth, Main.top},
        {Main.right, 0, ScreenWidth, ScreenHeight},
        {0, 0, Main.left, ScreenHeight},
    };
    TPlacement Best;
    for (const RECT& Side : Sides) {
        const TPlacement Fitted = FitInto(Window, Side);
        if (int64_t(Fitted.Width) * Fitted.Height > int64_t(Best.Width) * Best.Height)
            Best = Fitted;
    }
    if (Best.Width * 2 < Window.Width || Best.Height * 2 < Window.Height)
        return {Window.Left, BarBottom, Window.Width, Window.Height};
    return Best;
}

} // namespace

const TMetaClass& TCDImageFrm::StaticClass()
{
    using F = TCDImageFrm;
    static const TMetaClass Class = TClassBuilder<F>("TCDImageFrm", &TForm::StaticClass())
                                        .Handler("FormResize", &F::FormResize)
                                        .Handler("DetachGraphicClick", &F::DetachGraphicClick)
                                        .Handler("AttachNewClick", &F::AttachNewClick)
                                        .Build();
    return Class;
}

TCDImageFrm::TCDImageFrm(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
    CDImage = StoredComponent<TSmartImage>(*this, "CDImage");
    ImageMenu = StoredComponent<TPopupMenu>(*this, "ImageMenu");
}

TCDImageFrm::~TCDImageFrm()
{
    BeforeDestruction();
    if (CDImageFrm == this)
        CDImageFrm = nullptr;
}

std::string TCDImageFrm::DiscSection() const
{
    return Disc.Usable() && !placing_ ? Disc.Section() : "";
}

bool TCDImageFrm::MovedByUser() const
{
    return Visible() && PlacementOf(BoundsRect()) != known_;
}

// Only a place the user chose is the disc's: the program's own placing,
// showing and sizing to a picture write nothing.
void TCDImageFrm::FormResize(TObject*)
{
    const std::string Section = DiscSection();
    if (Section.empty() || !MovedByUser())
        return;
    known_ = PlacementOf(BoundsRect());
    TIniFile Ini(kVelmorinIni);
    WritePlacement(Ini, Section, kPicturePlacement, known_, GetSystemMetrics(SM_CXSCREEN),
                   GetSystemMetrics(SM_CYSCREEN));
}

void TCDImageFrm::DetachGraphicClick(TObject*)
{
    const std::string Section = DiscSection();
    if (Section.empty())
        return;
    TIniFile Ini(kVelmorinIni);
    Ini.WriteString(Section, kCDPicIdent, "");
    Hide();
}

void TCDImageFrm::AttachNewClick(TObject*)
{
    Hide();
    const HWND Target = HWND(Tag());
    if (IsWindow(Target))
        PostMessageA(Target, WM_ATTACHPICTURE, 0, 0);
}

// The inherited handling runs first, so a move by the user is saved with the
// window's new bounds rather than its old ones. Showing is no move: the
// window is where it was put.
void TCDImageFrm::WndProc(TMessage& Message)
{
    TForm::WndProc(Message);
    if (Message.Msg == WM_WINDOWPOSCHANGED && HandleAllocated()) {
        const auto* Position = PointerFromParam<const WINDOWPOS>(Message.LParam);
        if (Position && Position->hwnd == Handle()) {
            if (Position->flags & SWP_SHOWWINDOW)
                known_ = PlacementOf(BoundsRect());
            FormResize(this);
        }
    }
}

void TCDImageFrm::Place(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    placing_ = true;
    const ScopeGuard Placed([this] { placing_ = false; });
    SetBounds(ALeft, ATop, AWidth, AHeight);
    known_ = PlacementOf(BoundsRect());
}

void TCDImageFrm::ShowClearOfMainWindow()
{
    const HWND Main = HWND(Tag());
    RECT Whole, Bar, Mine = BoundsRect(), Common;
    POINT ClientTop{0, 0};
    if (IsWindow(Main) && GetWindowRect(Main, &Whole) && ::ClientToScreen(Main, &ClientTop)) {
        Bar = {Whole.left, Whole.top, Whole.right, ClientTop.y};
        if (IntersectRect(&Common, &Mine, &Bar)) {
            const TPlacement Beside = BesideWindow(PlacementOf(Mine), Whole, ClientTop.y);
            Place(Beside.Left, Beside.Top, Beside.Width, Beside.Height);
        }
    }
    Show();
}
