// The splash window shown while the player creates its long-lived windows:
// the program's picture, its name, version, comments and copyright, and the
// progress of the start-up.
#pragma once

#include "controls/RHCtrl3d.h"
#include "pictures/Imager.h"
#include "platform/classes/Form.h"

class TSplashFrm : public TForm {
public:
    // The version label reads "V. " and the program's version.
    explicit TSplashFrm(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Lays the window out around its picture.
    void FormShow(TObject* Sender);

    // The start-up's progress, 0 to Maximum.
    int32_t ProgressMax() const { return progressMax_; }
    void SetProgressMax(int32_t Value) { progressMax_ = Value; }
    int32_t ProgressPosition() const { return progressPosition_; }
    void SetProgressPosition(int32_t Value) { progressPosition_ = Value; }
    void StepProgressBy(int32_t Delta) { progressPosition_ += Delta; }
    // Where the progress bar lies, in the form's client coordinates.
    TRect ProgressRect() const { return progressRect_; }

    TSmartImage* AppImage = nullptr;
    TrhLabel3D* AppNameLbl = nullptr;
    TrhLabel3D* VerLbl = nullptr;
    TrhLabel3D* Comments = nullptr;
    TrhLabel3D* Copyright = nullptr;
    TrhLabel3D* LoadingLbl = nullptr;

private:
    // The label at the progress bar's left edge and as wide as the bar, its
    // height fitted to its text once.
    void PlaceLabel(TrhLabel3D* Label, int32_t Top);

    int32_t progressMax_ = 100;
    int32_t progressPosition_ = 0;
    TRect progressRect_{};
};
