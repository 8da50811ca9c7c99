// The window that shows the picture attached to the current disc. It keeps
// its place per disc in "Velmorin.ini" (fractions of the screen, written on
// every move and resize while a disc is loaded), and its popup menu detaches
// the picture or asks the main window for a new one.
#pragma once

#include "pictures/Imager.h"
#include "platform/classes/Form.h"
#include "platform/classes/Menus.h"

class TQuenmarkMediaPlayer;

// Posted to the window in Tag: the user asks to attach a new picture.
constexpr UINT WM_ATTACHPICTURE = WM_USER + 1;

class TCDImageFrm : public TForm {
public:
    explicit TCDImageFrm(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TSmartImage* CDImage = nullptr;
    TPopupMenu* ImageMenu = nullptr;
    // The main window's CD device; its Tag is 0 while a usable disc is in.
    TQuenmarkMediaPlayer* Player = nullptr;

    void FormResize(TObject* Sender);
    void DetachGraphicClick(TObject* Sender);
    void AttachNewClick(TObject* Sender);

    void WndProc(TMessage& Message) override;

private:
    // The loaded disc's section; empty while no usable disc is loaded (the
    // player lent or not, "CD0" included: that section is never written).
    std::string DiscSection() const;
};

extern TCDImageFrm* CDImageFrm;
