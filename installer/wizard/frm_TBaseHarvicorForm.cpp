/*
 * Keeps a list of every live wizard form and puts forms into a language. Each form adds itself to
 * LibraryForms when built and removes itself when destroyed. TranslateForm passes the form's four
 * settings and its current language to TranslateWizardForm and stores the language that comes
 * back, so the next call translates from the language the texts are really in.
 */
#include "installer/wizard/frm_TBaseHarvicorForm.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/graphics/Font.h"

#include <algorithm>

std::vector<TBaseHarvicorForm*>& LibraryForms()
{
    // A function-local static, so forms built during static initialization still find the list
    // constructed.
    static std::vector<TBaseHarvicorForm*> Forms;
    return Forms;
}

TBaseHarvicorForm::TBaseHarvicorForm(TComponent* AOwner) : TForm(AOwner)
{
    Font()->SetCharset(0);
    // Added after the font setup; the destructor removes the entry again.
    LibraryForms().push_back(this);
}

TBaseHarvicorForm::~TBaseHarvicorForm()
{
    auto& forms = LibraryForms();
    // Erase-remove takes out every entry equal to this form.
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

const TMetaClass& TBaseHarvicorForm::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TBaseHarvicorForm>("TBaseHarvicorForm", &TForm::StaticClass()).Build();
    return Class;
}

void TBaseHarvicorForm::Retranslate()
{
    // Virtual call, so a subclass's TranslateForm runs.
    TranslateForm();
}

void TBaseHarvicorForm::SetButtons()
{
}

THrvcLanguage TranslateWizardForm(TControl* Form, const TFormTranslation& How, THrvcLanguage Current)
{
    if (How.AutoSetFont) {
        if (How.OverrideMainTranslator)
            TranslateControlInto(How.TranslateIntoLanguage, Form);
        else
            TranslateControl(Form);
    }
    // With AutoTranslate off the texts are untouched, so the caller's language comes back
    // unchanged.
    if (!How.AutoTranslate)
        return Current;
    return How.OverrideMainTranslator ? TranslateComponentInto(Current, How.TranslateIntoLanguage, Form)
                                      : TranslateComponent(Current, Form);
}

void TBaseHarvicorForm::TranslateForm()
{
    currentLanguage_ = TranslateWizardForm(
        this, {autoSetFont_, autoTranslate_, overrideMainTranslator_, translateInto_}, currentLanguage_);
    if (Application)
        Application->ProcessMessages();
}
