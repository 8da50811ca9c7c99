// The custom tape size form: the user types the minutes that each side of
// the tape holds.
#pragma once

#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/StdCtrls.h"

class TCustomSizeDlg : public TForm {
public:
    explicit TCustomSizeDlg(TComponent* AOwner);
    ~TCustomSizeDlg() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TEdit* Side1Min = nullptr;
    TEdit* Side2Min = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;

    // Shows the two sizes for the user to change. On OK they become the
    // new ones and the result is true; on Cancel they stay as they were.
    bool Execute(float& SideOne, float& SideTwo);

    // OK closes the form only when both sides hold a size above 0 and at
    // most 999 minutes; else it says so and puts the focus on the wrong one.
    void OKBtnClick(TObject* Sender);
    void HelpBtnClick(TObject* Sender);

private:
    bool AcceptSide(TEdit& Edit, const std::string& Side, float& Minutes);

    float sideOne_ = 0.0f;
    float sideTwo_ = 0.0f;
};

extern TCustomSizeDlg* CustomSizeDlg;
