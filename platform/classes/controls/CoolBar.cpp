/*
 * Lays out a bar of bands side by side and puts each band's control inside its band. A change to a
 * band's Control, Width or MinHeight goes through the collection's Update to ArrangeBands, as do
 * resizing and loading. ArrangeBands places the controls from BandRect and invalidates, so Paint
 * draws each band's etched edge and grip. Controls being removed are cleared from their bands in
 * Notification.
 */
#include "platform/classes/controls/CoolBar.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/gdi/Edges.h"

#include <algorithm>

namespace {

// Runs once during static initialization, registering the class so it can be created by name.
const bool Registered = (RegisterClasses({&TCoolBar::StaticClass()}), true);

} // namespace

const TMetaClass& TCoolBand::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCoolBand>("TCoolBand", &TCollectionItem::StaticClass())
                                        .Component("Control", &TCoolBand::Control, &TCoolBand::SetControl)
                                        .Integer("MinHeight", &TCoolBand::MinHeight, &TCoolBand::SetMinHeight)
                                        .Default(25)
                                        .Integer("Width", &TCoolBand::Width, &TCoolBand::SetWidth)
                                        .Build();
    return Class;
}

TCoolBand::TCoolBand(TCollection* Collection) : TCollectionItem(Collection)
{
}

void TCoolBand::SetControl(TWinControl* Value)
{
    control_ = Value;
    // Changed goes through the collection; its Update override calls ArrangeBands.
    Changed(true);
}

void TCoolBand::SetWidth(int32_t Value)
{
    // Negative widths clamp to 0; -5 becomes 0.
    width_ = std::max(Value, 0);
    Changed(true);
}

void TCoolBand::SetMinHeight(int32_t Value)
{
    minHeight_ = std::max(Value, 0);
    Changed(true);
}

TCoolBands::TCoolBands(TCoolBar* CoolBar) : TCollection(TCoolBand::StaticClass(), CoolBar), coolBar_(CoolBar)
{
}

void TCoolBands::Update(TCollectionItem*)
{
    coolBar_->ArrangeBands();
}

const TMetaClass& TCoolBar::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCoolBar>("TCoolBar", &TCustomControl::StaticClass())
                                        .Enum("Align", AlignType(), &TCoolBar::Align, &TCoolBar::SetAlign)
                                        .Default(alTop)
                                        .Object("Bands", &TCoolBar::Bands, &TCoolBar::SetBands)
                                        .Build();
    return Class;
}

TCoolBar::TCoolBar(TComponent* AOwner) : TCustomControl(AOwner), bands_(std::make_unique<TCoolBands>(this))
{
    SetColor(clBtnFace);
    StoreBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

TCoolBar::~TCoolBar()
{
    // reset sets bands_ to null before deleting the collection, so ArrangeBands and Notification,
    // called while it is destroyed, see no bands and return.
    bands_.reset();
}

RECT TCoolBar::BandRect(int32_t Index) const
{
    // Left is the sum of the widths of the bands before Index: widths 100 and 80 make band 2 start
    // at 180.
    int32_t Left = 0;
    for (int32_t i = 0; i < Index; ++i)
        Left += bands_->Items(i)->Width();
    const bool Last = Index == bands_->Count() - 1;
    // The last band runs to the client's right edge but never has negative width: with client
    // width 150 and Left 180 it spans 180 to 180.
    const int32_t Right = Last ? std::max(Left, ClientWidth()) : Left + bands_->Items(Index)->Width();
    return RECT{Left, 0, Right, ClientHeight()};
}

void TCoolBar::ArrangeBands()
{
    // While loading, band settings arrive one at a time; Loaded arranges them all once at the end.
    if (!bands_ || ComponentState().Contains(csLoading))
        return;
    for (int32_t i = 0; i < bands_->Count(); ++i) {
        TWinControl* Control = bands_->Items(i)->Control();
        if (!Control)
            continue;
        const RECT R = BandRect(i);
        // The control sits kGripWidth in from the band's left and kBandEdge in from its other
        // sides: band (0, 0, 100, 29) gives bounds (10, 2, 88, 25).
        const int32_t Left = R.left + kGripWidth;
        Control->SetBounds(Left, R.top + kBandEdge, std::max<int32_t>(R.right - kBandEdge - Left, 0),
                           std::max<int32_t>(R.bottom - R.top - 2 * kBandEdge, 0));
    }
    Invalidate();
}

void TCoolBar::Paint()
{
    const HDC DC = Canvas()->Handle();
    for (int32_t i = 0; i < bands_->Count(); ++i) {
        RECT Band = BandRect(i);
        DrawEdge(DC, &Band, EDGE_ETCHED, BF_RECT);
        // A 3-pixel-wide raised strip, 3 pixels inside the band's left, top and bottom.
        RECT Grip{Band.left + 3, Band.top + 3, Band.left + 6, Band.bottom - 3};
        DrawEdge(DC, &Grip, BDR_RAISEDINNER, BF_RECT);
    }
}

void TCoolBar::Resize()
{
    ArrangeBands();
}

void TCoolBar::Loaded()
{
    TCustomControl::Loaded();
    ArrangeBands();
}

void TCoolBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    // Only removals matter, and none once destruction has nulled bands_.
    if (Operation != opRemove || !bands_)
        return;
    // Clearing the reference keeps ArrangeBands from setting the bounds of a destroyed control.
    for (int32_t i = 0; i < bands_->Count(); ++i)
        if (bands_->Items(i)->Control() == AComponent)
            bands_->Items(i)->SetControl(nullptr);
}
