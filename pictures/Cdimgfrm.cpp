#include "pictures/Cdimgfrm.h"

#include "cdcommon/DiscDatabase.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowPlacement.h"

TCDImageFrm* CDImageFrm = nullptr;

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

void TCDImageFrm::FormResize(TObject*)
{
    const std::string Section = DiscSection();
    if (Section.empty())
        return;
    TIniFile Ini(kVelmorinIni);
    WritePlacement(Ini, Section, kPicturePlacement, {Left(), Top(), Width(), Height()}, GetSystemMetrics(SM_CXSCREEN),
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
// window's new bounds rather than its old ones.
void TCDImageFrm::WndProc(TMessage& Message)
{
    TForm::WndProc(Message);
    if (Message.Msg == WM_WINDOWPOSCHANGED && HandleAllocated()) {
        const auto* Position = PointerFromParam<const WINDOWPOS>(Message.LParam);
        if (Position && Position->hwnd == Handle())
            FormResize(this);
    }
}

void TCDImageFrm::Place(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    placing_ = true;
    const ScopeGuard Placed([this] { placing_ = false; });
    SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TCDImageFrm::ShowClearOfMainWindow()
{
    const HWND Main = HWND(Tag());
    RECT Whole, Bar, Mine = BoundsRect(), Common;
    POINT ClientTop{0, 0};
    if (IsWindow(Main) && GetWindowRect(Main, &Whole) && ::ClientToScreen(Main, &ClientTop)) {
        Bar = {Whole.left, Whole.top, Whole.right, ClientTop.y};
        if (IntersectRect(&Common, &Mine, &Bar)) {
            const bool RoomBelow = Whole.bottom + Height() <= GetSystemMetrics(SM_CYSCREEN);
            Place(Left(), RoomBelow ? Whole.bottom : ClientTop.y, Width(), Height());
        }
    }
    Show();
}
