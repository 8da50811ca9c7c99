// The "Copyrighted Works" notice: "I understand" ends it with 1, "I do not
// agree" with 2, Help opens its topic and leaves it open. (Escape and Enter
// are tested with the program's start-up forms.)
#include "player/recording/Copyrite.h"

#include "platform/win/user/Keyboard.h"
#include "tests/player/PlayerFixture.h"

namespace {

class Notice : public PlayerTest {
protected:
    Notice() { Application->SetHelpFile("VELMORIN.HLP"); }

    TAgreementDlg Dlg{nullptr};
};

TEST_F(Notice, EndsWithTheButtonsAnswer)
{
    const std::pair<const char*, TModalResult> Cases[] = {{"I &understand", mrOk}, {"I do not &agree", mrCancel}};
    for (const auto& [Button, Result] : Cases) {
        user.Click("Copyrighted Works", "", Button);
        EXPECT_EQ(Dlg.ShowModal(), Result) << Button;
    }
    EXPECT_TRUE(Application->HelpRequests().empty());
}

TEST_F(Notice, HelpOpensItsTopicAndKeepsTheNoticeOpen)
{
    user.Work("Copyrighted Works", "", [](TCustomForm& Form) {
        EXPECT_TRUE(TScriptedUser::ClickControl(Form, "&Help"));
        Application->ProcessMessages();
        EXPECT_EQ(Form.ModalResult(), mrNone);
        ASSERT_EQ(Application->HelpRequests().size(), 1u);
        const THelpRequest& Request = Application->HelpRequests()[0];
        EXPECT_EQ(Request.HelpFile, "VELMORIN.HLP");
        EXPECT_EQ(Request.Command, HELP_CONTEXT);
        EXPECT_EQ(Request.Data, 550);
        TScriptedUser::PressKeys(Form, {VK_ESCAPE});
    });
    EXPECT_EQ(Dlg.ShowModal(), mrCancel);
}

} // namespace
