// The "Copyrighted Works" notice that the "Recording Options" dialog shows
// before a recording: "I understand" ends it with OK, "I do not agree" (or
// Escape, or Enter on it as the default button) with Cancel; Help opens the
// notice's help topic.
#pragma once

#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/StdCtrls.h"

class TAgreementDlg : public TForm {
public:
    explicit TAgreementDlg(TComponent* AOwner);
    ~TAgreementDlg() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TMemo* Copyright = nullptr;
    TButton* OKBtn = nullptr;
    TButton* Button1 = nullptr;
    TButton* HelpBtn = nullptr;

    void FormCreate(TObject* Sender);
    void HelpBtnClick(TObject* Sender);
};

extern TAgreementDlg* AgreementDlg;
