/*
 * Fills a tab-column list with the matches of a CDDB query reply and runs the dialog modally so
 * the user can pick one. A click copies the selected row's three columns into FCategory, FTitle
 * and FDiscId, and a double click does the same and closes with OK. ChooseMatch clears its
 * outputs, fills the list, shows the dialog only for reply codes 211 and 210, and hands back the
 * mirrored fields.
 */
#include "lookup/inexactform.h"

#include "lookup/CDDBReply.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/StrUtils.h"

Tinxactfrm* inxactfrm = nullptr;

namespace {

// The form file names the tab-column classes and the elastic form: using
// them links their units, which register them.
[[maybe_unused]] const bool FormClassesLinked = (TrhTabListBox::StaticClass(), TrhTabListHeader::StaticClass(),
                                                 TElasticForm::StaticClass(), true);

// ChooseMatch's return values, which reuse CDDB status codes.
constexpr uint16_t kChosen = 200;
constexpr uint16_t kNotChosen = 202;
constexpr int32_t kInexactMatches = 211;
constexpr int32_t kExactMatches = 210;

} // namespace

const TMetaClass& Tinxactfrm::StaticClass()
{
    using F = Tinxactfrm;
    static const TMetaClass Class = TClassBuilder<F>("Tinxactfrm", &TForm::StaticClass())
                                        .Handler("MatchTLBoxClick", &F::MatchTLBoxClick)
                                        .Handler("MatchTLBoxDblClick", &F::MatchTLBoxDblClick)
                                        .Build();
    return Class;
}

Tinxactfrm::Tinxactfrm(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
    StaticText1 = StoredComponent<TStaticText>(*this, "StaticText1");
    MatchTLBHeader = StoredComponent<TrhTabListHeader>(*this, "MatchTLBHeader");
    MatchTLBox = StoredComponent<TrhTabListBox>(*this, "MatchTLBox");
    OKBtn = StoredComponent<TBitBtn>(*this, "OKBtn");
    HelpBtn = StoredComponent<TBitBtn>(*this, "HelpBtn");
    CancelBtn = StoredComponent<TBitBtn>(*this, "CancelBtn");
    ElasticForm1 = StoredComponent<TElasticForm>(*this, "ElasticForm1");
}

int32_t Tinxactfrm::FillMatches(const TStrings& Reply)
{
    // Only the first line gives the code; match lines start at index 1.
    const int32_t Code = ParseCDDBStatusLine(Reply.Count() > 0 ? Reply.Strings(0) : "").Code;
    MatchTLBox->Items()->Clear();
    FCategory.clear();
    FTitle.clear();
    FDiscId.clear();
    // FillMatches also clears the mirrored selection, so nothing from an earlier reply can be
    // returned.
    for (int32_t i = 1; i < Reply.Count(); ++i) {
        const std::string Line = Trim(Reply.Strings(i));
        // Blank lines and the "." that ends the reply add no row.
        if (Line.empty() || Line == ".")
            continue;
        const TCDDBMatch Match = ParseCDDBMatchLine(Line);
        // The column order here must match indexes 0, 1 and 2 read in MatchTLBoxClick.
        MatchTLBox->Items()->Add(Match.Category + "\t" + Match.Title + "\t" + Match.DiscId);
    }
    return Code;
}

uint16_t Tinxactfrm::ChooseMatch(const TStrings& Reply, std::string& Category, std::string& DiscId, std::string& Title)
{
    Category.clear();
    DiscId.clear();
    Title.clear();
    const int32_t Code = FillMatches(Reply);
    // Any other code, such as 200 for one exact match or 202 for none, returns 202 without showing
    // the dialog.
    if (Code != kInexactMatches && Code != kExactMatches)
        return kNotChosen;
    if (ShowModal() != mrOk)
        return kNotChosen;
    Category = FCategory;
    DiscId = FDiscId;
    Title = FTitle;
    // OK pressed with no row selected leaves FCategory empty, which also counts as no choice.
    return Category.empty() ? kNotChosen : kChosen;
}

void Tinxactfrm::MatchTLBoxClick(TObject*)
{
    const int32_t Index = MatchTLBox->ItemIndex();
    // With no selection the fields are cleared, so a later OK reports no match.
    if (Index < 0) {
        FCategory.clear();
        FTitle.clear();
        FDiscId.clear();
        return;
    }
    FCategory = MatchTLBox->GetColumnText(Index, 0);
    FTitle = MatchTLBox->GetColumnText(Index, 1);
    FDiscId = MatchTLBox->GetColumnText(Index, 2);
}

void Tinxactfrm::MatchTLBoxDblClick(TObject* Sender)
{
    MatchTLBoxClick(Sender);
    // This ends ShowModal in ChooseMatch with mrOk.
    SetModalResult(mrOk);
}
