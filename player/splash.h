// The splash window shown while the player creates its long-lived windows:
// the program's picture, its name, version, comments and copyright, and the
// progress of the start-up, all inside a border panel.
#pragma once

#include "controls/RHCtrl3d.h"
#include "pictures/Imager.h"
#include "platform/classes/controls/ComCtrls.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/Form.h"

class TSplashFrm : public TForm {
public:
    // The version label reads "V. " and the program's version.
    explicit TSplashFrm(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Lays the window out around its picture.
    void FormShow(TObject* Sender);

    TPanel* Border = nullptr;
    TSmartImage* AppImage = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TrhLabel3D* AppNameLbl = nullptr;
    TrhLabel3D* VerLbl = nullptr;
    TrhLabel3D* Comments = nullptr;
    TrhLabel3D* Copyright = nullptr;
    TrhLabel3D* LoadingLbl = nullptr;

private:
    // The label at the progress bar's left edge and as wide as the bar, its
    // height fitted to its text once.
    void PlaceLabel(TrhLabel3D* Label, int32_t Top);
};
