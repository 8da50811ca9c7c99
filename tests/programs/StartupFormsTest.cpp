// The windows Velmorin32 creates at start-up come from their stored forms
// with the components other windows reach through them.
#include "lookup/cddbpost.h"
#include "pictures/Cdimgfrm.h"
#include "pictures/PictView.h"
#include "platform/classes/controls/Application.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/user/Keyboard.h"
#include "player/Corrinfo.h"
#include "player/recording/Copyrite.h"
#include "player/recording/Recrddlg.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Each test gets a temporary machine folder, a manual clock starting at 1000, an application scope
// and a scripted user whose failures become test failures; the members are built in the order they
// are declared.
class StartupFormsTest : public ::testing::Test {
protected:
    TTemporaryMachine machine;
    ScopedManualClock clock{1000};
    TApplicationScope scope;
    TScriptedUser user{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
};

TEST_F(StartupFormsTest, FormsReadTheirStoredForms)
{
    struct Case {
        const char* Caption;
        std::function<TForm*()> Create;
    };
    // Each form is made with no owner and is freed by the unique_ptr that takes it.
    const Case Cases[] = {
        {"CDImageFrm", [] { return new TCDImageFrm(nullptr); }},
        {"Recording Options", [] { return new TRecordDlg(nullptr); }},
        {"Correct Information", [] { return new TCorInfoDlg(nullptr); }},
        {"Picture Browser", [] { return new TPictureEditorDlg2(nullptr); }},
        {"Copyrighted Works", [] { return new TAgreementDlg(nullptr); }},
        {"Velmorin - Internet CD Database", [] { return new TCDDBpostFrm(nullptr); }},
    };
    for (const Case& C : Cases) {
        std::unique_ptr<TForm> Form;
        // EXPECT_NO_THROW lets the remaining forms be checked when one throws, and Form then stays
        // empty, so its caption is not checked.
        EXPECT_NO_THROW(Form.reset(C.Create())) << C.Caption;
        if (Form) {
            EXPECT_EQ(Form->Caption(), C.Caption);
        }
    }
}

TEST_F(StartupFormsTest, NoticeEndsWithCancelUnlessUnderstood)
{
    // The one notice is shown again for every case, so each case starts from whatever state the
    // previous showing left.
    TAgreementDlg Notice(nullptr);
    struct Case {
        const char* What;
        std::vector<WORD> Keys;
        TModalResult Result;
    };
    const Case Cases[] = {
        {"Escape", {VK_ESCAPE}, mrCancel},
        {"Enter on the default button", {VK_RETURN}, mrCancel},
        {"Tab round past Help and the notice to I understand, Space", {VK_TAB, VK_TAB, VK_TAB, VK_SPACE}, mrOk},
    };
    for (const Case& C : Cases) {
        // Queues the keys for the window with this caption before ShowModal shows it.
        user.Press("Copyrighted Works", "", C.Keys);
        EXPECT_EQ(Notice.ShowModal(), C.Result) << C.What;
    }
}

} // namespace
