// "Inexact matches found": the modal dialog in which the user picks one of
// the matches of a CDDB query answered 211 (or 210, several exact ones).
// Items are category, tab, title, tab, disc id; FCategory, FTitle and
// FDiscId mirror the selection.
#pragma once

#include "controls/ElastFrm.h"
#include "controls/RHLstHdr.h"
#include "controls/RHTabBox.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/StdCtrls.h"

#include <cstdint>
#include <string>

class Tinxactfrm : public TForm {
public:
    explicit Tinxactfrm(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TStaticText* StaticText1 = nullptr;
    TrhTabListHeader* MatchTLBHeader = nullptr;
    TrhTabListBox* MatchTLBox = nullptr;
    TBitBtn* OKBtn = nullptr;
    TBitBtn* HelpBtn = nullptr;
    TBitBtn* CancelBtn = nullptr;
    TElasticForm* ElasticForm1 = nullptr;

    std::string FCategory;
    std::string FTitle;
    std::string FDiscId;

    // 200 with the chosen match, 202 when none was chosen or the reply (its
    // status line first) lists no matches to choose from.
    uint16_t ChooseMatch(const TStrings& Reply, std::string& Category, std::string& DiscId, std::string& Title);
    // Fills the list from the reply's match lines; returns the reply's code.
    int32_t FillMatches(const TStrings& Reply);

    void MatchTLBoxClick(TObject* Sender);
    void MatchTLBoxDblClick(TObject* Sender);
};

extern Tinxactfrm* inxactfrm;
