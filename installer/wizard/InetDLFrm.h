// TInternetDLFrm: the small always-on-top window that shows which file is
// being downloaded and how far it has come. The main window sets its texts
// and gauge; while it shows, the program's other topmost windows step back.
#pragma once

#include "controls/ElastFrm.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/Gauges.h"
#include "platform/classes/controls/StdCtrls.h"

class TInternetDLFrm : public TForm {
public:
    explicit TInternetDLFrm(TComponent* AOwner);
    ~TInternetDLFrm() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TStaticText* FileNameLabel = nullptr;
    TGauge* DLProgress = nullptr;
    TElasticForm* ElasticForm1 = nullptr;

    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);

private:
    // Whether the topmost windows were normalized by this window's showing.
    bool normalized_ = false;
};
