/*
 * Keeps a shared list of every constructed form of the library and translates a form on demand.
 * The constructor adds the form to the list and the destructor removes it. TranslateForm runs the
 * control pass when autoSetFont_ is set and the component pass when autoTranslate_ is set, each
 * into translateInto_ when overrideMainTranslator_ is set and through the main translator
 * otherwise.
 */
#include "installer/engine/frm_TBaseHarvicorForm.h"

#include "platform/classes/Application.h"
#include "platform/classes/ClassBuilder.h"
#include "platform/classes/Font.h"

#include <algorithm>

std::vector<TBaseHarvicorForm*>& LibraryForms()
{
    static std::vector<TBaseHarvicorForm*> Forms;
    return Forms;
}

TBaseHarvicorForm::TBaseHarvicorForm(TComponent* AOwner) : TForm(AOwner)
{
    Font()->SetCharset(0);
    LibraryForms().push_back(this);
}

TBaseHarvicorForm::~TBaseHarvicorForm()
{
    auto& forms = LibraryForms();
    // Erase-remove drops every entry equal to this, so the list never holds a destroyed form.
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

const TMetaClass& TBaseHarvicorForm::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TBaseHarvicorForm>("TBaseHarvicorForm", &TForm::StaticClass()).Build();
    return Class;
}

void TBaseHarvicorForm::Retranslate()
{
    TranslateForm();
}

void TBaseHarvicorForm::SetButtons()
{
}

void TBaseHarvicorForm::TranslateForm()
{
    if (autoSetFont_) {
        if (overrideMainTranslator_)
            TranslateControlInto(translateInto_, this);
        else
            TranslateControl(this);
    }
    // currentLanguage_ is passed in and replaced by what the pass returns, ready for the next
    // call.
    if (autoTranslate_)
        currentLanguage_ = overrideMainTranslator_ ? TranslateComponentInto(currentLanguage_, translateInto_, this)
                                                   : TranslateComponent(currentLanguage_, this);
    if (Application)
        Application->ProcessMessages();
}
