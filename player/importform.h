// TImportFrm: asks the user where a disc's data should come from, the system
// CD player's "CDPLAYER.INI" or the Internet CD database (CDDB).
#pragma once

#include "controls/ElastFrm.h"

#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/StdCtrls.h"

class TImportFrm : public TForm {
public:
    explicit TImportFrm(TComponent* AOwner);
    ~TImportFrm() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // "CDPlayer.ini" or "Internet CD Database [CDDB]".
    TRadioGroup* ImportGBox = nullptr;
    TButton* OKBtn = nullptr;
    TButton* AbortBtn = nullptr;
    TButton* HelpBtn = nullptr;
    TLabel* Note1 = nullptr;
    TLabel* Note2 = nullptr;
    TElasticForm* ElasticForm1 = nullptr;

    // The form and every windowed control on it, also inside group boxes two
    // levels deep, lead to the import's help topic.
    void FormCreate(TObject* Sender);
    // Keeps the second note directly below the first one.
    void FormResize(TObject* Sender);
    void HelpBtnClick(TObject* Sender);
};

// The source the user chose.
enum class TImportChoice { Cancelled, CDPlayerIni, CDDB };

// Shows the form modally (made on first need); what the user chose.
TImportChoice ChooseImportSource();

extern TImportFrm* ImportFrm;
