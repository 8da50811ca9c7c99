/*
 * Builds the import-source dialog from its stored form, binds its handlers by name through the
 * class builder, and gives the form and its windowed controls the import help context.
 * ChooseImportSource creates the single global form on first use, shows it modally and maps the
 * selected radio item to a choice. The destructor clears the global pointer, so the call after
 * that makes a new form.
 */
#include "player/importform.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/rtl/StrUtils.h"

TImportFrm* ImportFrm = nullptr;

namespace {

constexpr int32_t kHelpContext = 240;
constexpr int32_t kGroupDepth = 2;
// It is compared with the upper-cased item text, so the item's letter case does not matter.
constexpr char kCDPlayerChoice[] = "CDPLAYER.INI";

// The form file names the elastic form class: using it links its unit, which
// registers it.
const bool Registered = (RegisterClass(TImportFrm::StaticClass()), TElasticForm::StaticClass(), true);

// Gives every windowed control on Parent the help context, and those inside
// group boxes down to Depth levels.
void SetHelpContexts(TWinControl& Parent, int32_t Depth)
{
    for (int32_t I = 0; I < Parent.ControlCount(); ++I) {
        auto* Windowed = dynamic_cast<TWinControl*>(Parent.Controls(I));
        if (!Windowed)
            continue;
        Windowed->SetHelpContext(kHelpContext);
        // Recursion only goes into group boxes. With kGroupDepth 2, the children of a group box
        // inside a group box on the form are still set, but nothing one level deeper is.
        if (Depth > 0 && dynamic_cast<TCustomGroupBox*>(Windowed))
            SetHelpContexts(*Windowed, Depth - 1);
    }
}

} // namespace

const TMetaClass& TImportFrm::StaticClass()
{
    using F = TImportFrm;
    static const TMetaClass Class = TClassBuilder<F>("TImportFrm", &TForm::StaticClass())
                                        .Handler("FormCreate", &F::FormCreate)
                                        .Handler("FormResize", &F::FormResize)
                                        .Handler("HelpBtnClick", &F::HelpBtnClick)
                                        .Build();
    return Class;
}

TImportFrm::TImportFrm(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
}

TImportFrm::~TImportFrm()
{
    if (ImportFrm == this)
        ImportFrm = nullptr;
}

void TImportFrm::FormCreate(TObject*)
{
    ImportGBox = StoredComponent<TRadioGroup>(*this, "ImportGBox");
    OKBtn = StoredComponent<TButton>(*this, "OKBtn");
    AbortBtn = StoredComponent<TButton>(*this, "AbortBtn");
    HelpBtn = StoredComponent<TButton>(*this, "HelpBtn");
    Note1 = StoredComponent<TLabel>(*this, "Note1");
    Note2 = StoredComponent<TLabel>(*this, "Note2");
    ElasticForm1 = StoredComponent<TElasticForm>(*this, "ElasticForm1");
    SetHelpContext(kHelpContext);
    SetHelpContexts(*this, kGroupDepth);
}

void TImportFrm::FormResize(TObject*)
{
    // Both labels are looked up in FormCreate, so a resize that comes before it does nothing.
    if (Note1 && Note2)
        Note2->SetTop(Note1->Top() + Note1->Height());
}

void TImportFrm::HelpBtnClick(TObject*)
{
    Application->HelpContext(kHelpContext);
}

TImportChoice ChooseImportSource()
{
    if (!ImportFrm)
        Application->CreateForm(ImportFrm);
    if (ImportFrm->ShowModal() != mrOk)
        return TImportChoice::Cancelled;
    const int32_t Chosen = ImportFrm->ImportGBox->ItemIndex();
    // With no selection (ItemIndex -1), or any item other than the CDPLAYER.INI one, the result is
    // CDDB, not Cancelled.
    const bool CDPlayer = Chosen >= 0 && UpperCase(ImportFrm->ImportGBox->Items()->Strings(Chosen)) == kCDPlayerChoice;
    return CDPlayer ? TImportChoice::CDPlayerIni : TImportChoice::CDDB;
}
