// The lookup form that finds the disc in a CDDB server and stores its
// entry in the disc database. The lookup, its components and handlers come
// with the disc lookup.
#pragma once

#include "platform/classes/Buttons.h"
#include "platform/classes/Edit.h"
#include "platform/classes/ExtCtrls.h"
#include "platform/classes/StdCtrls.h"

class TQuenmarkMediaPlayer;

class TCDDBpostFrm : public TForm {
public:
    explicit TCDDBpostFrm(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TPanel* Panel1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label4 = nullptr;
    TPanel* SitePanel = nullptr;
    TBitBtn* RefreshSitesBtn = nullptr;
    TCheckBox* Unofficial = nullptr;
    TEdit* EMailEdit = nullptr;
    TCheckBox* AddEmailChBox = nullptr;
    TEdit* ProxyEdit = nullptr;
    TPanel* AVIArea = nullptr;
    TBitBtn* AbortButton = nullptr;
    TBitBtn* SendButton = nullptr;
    TStaticText* StaticText1 = nullptr;
    TMemo* DisplayMemo = nullptr;

    // The main window's CD device control, lent; never freed here.
    TQuenmarkMediaPlayer* FMediaPlayer = nullptr;
    // The section of "Velmorin.ini" that receives the entry ("CD" and the
    // disc key).
    std::string FDiscSection;
};

extern TCDDBpostFrm* CDDBpostFrm;
