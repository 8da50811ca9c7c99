// A throwaway machine on the manual clock with an install component on a
// form, a scripted user, and page classes of the tests' own: a page form
// built in code whose component says whether it is skipped and counts what
// happens to it.
#pragma once

#include "installer/engine/cmp_TInstall.h"
#include "installer/wizard/dlgcmp_TBaseContainer.h"
#include "installer/wizard/dlgcmp_TBaseDlg.h"
#include "platform/classes/controls/Application.h"
#include "platform/win/kernel/Clock.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class TTestPageForm : public TBaseInstallForm {
public:
    explicit TTestPageForm(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    bool SkipPage() override;
    void LeavePage() override;
    void SetButtons() override;
};

class TTestPageDlg : public TBaseInstallDlg {
public:
    explicit TTestPageDlg(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    bool Skip = false;
    int32_t Left = 0;      // LeavePage calls
    int32_t Activated = 0; // SetButtons calls
    // What the page's SetButtons saw.
    bool WasFirst = false;
    bool WasLast = false;
};

// The host's pages' orders, in the host's order.
std::vector<int32_t> Orders(const TBaseFormContainer& Host);
// The host shown now (the form the scripted user works on).
TBaseFormContainer& HostOf(TCustomForm& Form);
// Clicks the control named Name on the host's current page and handles what
// the click brings.
void ClickOnPage(TBaseFormContainer& Host, const std::string& Name);

class WizardTest : public ::testing::Test {
protected:
    WizardTest();
    ~WizardTest() override;

    TDialogManager* AddManager(TManagerType Kind, const std::string& Name = "DialogManager");
    // A test page of Manager with Order, named Page1, Page2 ...
    TTestPageDlg* AddPage(TDialogManager* Manager, int32_t Order);
    // A stock page component T, below the install unless it chose its own
    // container.
    template <class T>
    T* AddStock(const std::string& Name)
    {
        auto* Page = new T(form_);
        Page->SetName(Name);
        if (!Page->Container())
            Page->SetContainer(install_);
        return Page;
    }
    TTemporaryMachine machine;
    ScopedManualClock clock{1000};
    TApplicationScope scope;
    TScriptedUser user{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
    TForm* form_ = nullptr;
    TInstall* install_ = nullptr;
    int32_t pageCount_ = 0;
};
