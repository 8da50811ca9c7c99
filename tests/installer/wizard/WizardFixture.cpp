/*
 * Defines the tests' own wizard page and the fixture that builds installs for the wizard tests.
 * TTestPageForm finds its TTestPageDlg through PageComponent and reports to it: the component's
 * Skip decides skipping, and its counters record each leave and each button setup. WizardTest
 * gives every install, manager and page it creates the same form as owner, and its destructor
 * deletes only that form. The free helpers let a scripted user's callback find the host and click
 * controls on its current page.
 */
#include "tests/installer/wizard/WizardFixture.h"

#include "installer/wizard/WizardInstallHost.h"
#include "platform/classes/core/ClassBuilder.h"

TTestPageForm::TTestPageForm(TComponent* AOwner) : TBaseInstallForm(AOwner, dmBeforeInstall, 0)
{
}

const TMetaClass& TTestPageForm::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TTestPageForm>("TTestPageForm", &TBaseInstallForm::StaticClass()).Build();
    return Class;
}

bool TTestPageForm::SkipPage()
{
    // Any other page component leaves the page unskipped.
    auto* Component = dynamic_cast<TTestPageDlg*>(PageComponent());
    return Component && Component->Skip;
}

void TTestPageForm::LeavePage()
{
    if (auto* Component = dynamic_cast<TTestPageDlg*>(PageComponent()))
        ++Component->Left;
}

void TTestPageForm::SetButtons()
{
    // The base runs first, so WasFirst and WasLast hold what IsFirstPage and IsLastPage report
    // once the base has set the buttons.
    TBaseInstallForm::SetButtons();
    if (auto* Component = dynamic_cast<TTestPageDlg*>(PageComponent())) {
        ++Component->Activated;
        Component->WasFirst = IsFirstPage();
        Component->WasLast = IsLastPage();
    }
}

// The component names TTestPageForm's class as its page form, which is how these pages get the
// counting form.
TTestPageDlg::TTestPageDlg(TComponent* AOwner)
    : TBaseInstallDlg(AOwner, {&TTestPageForm::StaticClass(), dmBeforeInstall, 0, 0})
{
}

const TMetaClass& TTestPageDlg::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TTestPageDlg>("TTestPageDlg", &TBaseInstallDlg::StaticClass()).Build();
    return Class;
}

WizardTest::WizardTest()
{
    form_ = new TForm(Application);
    install_ = new TInstall(form_);
    install_->SetHost(WizardInstallHost());
    install_->SetName("Install");
}

WizardTest::~WizardTest()
{
    delete form_;
}

TDialogManager* WizardTest::AddManager(TManagerType Kind, const std::string& Name)
{
    auto* Manager = new TDialogManager(form_);
    Manager->SetName(Name);
    Manager->SetManagerType(Kind);
    Manager->SetContainer(install_);
    return Manager;
}

TTestPageDlg* WizardTest::AddPage(TDialogManager* Manager, int32_t Order)
{
    auto* Page = new TTestPageDlg(form_);
    // The counter is raised before use, so the first page is Page1.
    Page->SetName("Page" + std::to_string(++pageCount_));
    Page->SetContainer(install_);
    Page->SetOrder(Order);
    Page->SetDialogManager(Manager);
    return Page;
}

std::vector<int32_t> Orders(const TBaseFormContainer& Host)
{
    std::vector<int32_t> Result;
    for (int32_t I = 0; I < Host.PageCount(); ++I)
        Result.push_back(Host.Pages(I)->Order());
    return Result;
}

TBaseFormContainer& HostOf(TCustomForm& Form)
{
    auto* Host = dynamic_cast<TBaseFormContainer*>(&Form);
    // Throwing rather than returning null makes a callback on the wrong form fail at once.
    if (!Host)
        throw Exception("not the host: " + Form.ClassName());
    return *Host;
}

void ClickOnPage(TBaseFormContainer& Host, const std::string& Name)
{
    TBaseInstallForm* Page = Host.Pages(Host.CurrentIndex());
    if (!TScriptedUser::ClickControl(*Page, Name))
        ADD_FAILURE() << Page->ClassName() << " has no " << Name;
    // The click's queued messages run here, so the caller sees their effect on the host.
    Application->ProcessMessages();
}
