// The match chooser answered by the scripted user.
#include "lookup/inexactform.h"

#include "platform/classes/controls/Application.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

namespace {

class InexactFormTest : public ::testing::Test {
protected:
    InexactFormTest()
    {
        Application->CreateForm(inxactfrm);
        Reply.SetText("211 Found inexact matches, list follows (until terminating `.')\r\n"
                      "rock 7a0bd60a Some Artist / A Title\r\n\r\n"
                      "jazz 1f001603 Other / Thing  \r\n"
                      "blues 2a001603 Third\r\n.\r\n");
    }
    ~InexactFormTest() override { inxactfrm = nullptr; }

    uint16_t Choose()
    {
        Category = DiscId = Title = "stale";
        return inxactfrm->ChooseMatch(Reply, Category, DiscId, Title);
    }

    TTemporaryMachine machine;
    TApplicationScope scope;
    TScriptedUser user{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
    TStringList Reply;
    std::string Category, DiscId, Title;
};

TEST_F(InexactFormTest, ListsMatchesSortedByCategoryAndDoubleClickChooses)
{
    user.Work("Inexact matches found", "", [](TCustomForm&) {
        TStrings& Items = *inxactfrm->MatchTLBox->Items();
        ASSERT_EQ(Items.Count(), 3);
        EXPECT_EQ(Items.Strings(0), "blues\tThird\t2a001603");
        EXPECT_EQ(Items.Strings(1), "jazz\tOther / Thing\t1f001603");
        EXPECT_EQ(Items.Strings(2), "rock\tSome Artist / A Title\t7a0bd60a");
        inxactfrm->MatchTLBox->SetItemIndex(2);
        inxactfrm->MatchTLBoxDblClick(nullptr);
    });
    EXPECT_EQ(Choose(), 200);
    EXPECT_EQ(Category, "rock");
    EXPECT_EQ(DiscId, "7a0bd60a");
    EXPECT_EQ(Title, "Some Artist / A Title");
}

TEST_F(InexactFormTest, CancelOrOKWithoutARowChoosesNothing)
{
    user.Work("Inexact matches found", "", [](TCustomForm& Form) {
        inxactfrm->MatchTLBox->SetItemIndex(0);
        inxactfrm->MatchTLBoxClick(nullptr);
        TScriptedUser::ClickControl(Form, "CancelBtn");
    });
    EXPECT_EQ(Choose(), 202);
    EXPECT_EQ(Category + DiscId + Title, "");

    // The earlier showing's choice is gone: OK alone gives 202.
    user.Click("Inexact matches found", "", "OKBtn");
    EXPECT_EQ(Choose(), 202);
    EXPECT_EQ(Category + DiscId + Title, "");
}

TEST_F(InexactFormTest, ReplyWithoutMatchesIsNotShown)
{
    Reply.SetText("200 rock 7a0bd60a Title\r\n");
    EXPECT_EQ(Choose(), 202);
    EXPECT_EQ(user.Shown().size(), 0u);
    Reply.SetText("not a reply\r\n");
    EXPECT_THROW(Choose(), Exception);
}

} // namespace
