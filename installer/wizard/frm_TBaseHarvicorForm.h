// The base form of every wizard page: it gives itself the fonts of the
// language it is shown in and translates its texts from the language they
// are in, through the main translator or into a language of its own.
#pragma once

#include "installer/engine/cmp_TTranslator.h"
#include "platform/classes/controls/Form.h"

#include <vector>

class TInstallContainer;

class TBaseHarvicorForm : public TForm {
public:
    explicit TBaseHarvicorForm(TComponent* AOwner);
    ~TBaseHarvicorForm() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    bool AutoSetFont() const { return autoSetFont_; }
    void SetAutoSetFont(bool Value) { autoSetFont_ = Value; }
    bool AutoTranslate() const { return autoTranslate_; }
    void SetAutoTranslate(bool Value) { autoTranslate_ = Value; }
    bool OverrideMainTranslator() const { return overrideMainTranslator_; }
    void SetOverrideMainTranslator(bool Value) { overrideMainTranslator_ = Value; }
    THrvcLanguage TranslateIntoLanguage() const { return translateInto_; }
    void SetTranslateIntoLanguage(THrvcLanguage Value) { translateInto_ = Value; }
    // The language the form's texts are in now.
    THrvcLanguage CurrentLanguage() const { return currentLanguage_; }
    void SetCurrentLanguage(THrvcLanguage Value) { currentLanguage_ = Value; }
    // The install node whose page the form shows.
    TInstallContainer* Container() const { return container_; }
    void SetContainer(TInstallContainer* Value) { container_ = Value; }

    virtual void Retranslate();
    virtual void SetButtons();
    // Fonts, then texts, of the target language; then pending messages run.
    virtual void TranslateForm();

private:
    bool autoSetFont_ = true;
    bool autoTranslate_ = true;
    bool overrideMainTranslator_ = false;
    THrvcLanguage translateInto_ = hlUser;
    THrvcLanguage currentLanguage_ = hlEnglish;
    TInstallContainer* container_ = nullptr;
};

// How a wizard form is put into its language.
struct TFormTranslation {
    bool AutoSetFont;
    bool AutoTranslate;
    bool OverrideMainTranslator;
    THrvcLanguage TranslateIntoLanguage;
};
// Gives Form the fonts of the target language when asked, then translates
// its texts from Current when asked; the language the texts are in now.
THrvcLanguage TranslateWizardForm(TControl* Form, const TFormTranslation& How, THrvcLanguage Current);

// Every live wizard form.
std::vector<TBaseHarvicorForm*>& LibraryForms();
