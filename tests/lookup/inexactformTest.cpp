// The match chooser answered by the scripted user.
#include "lookup/inexactform.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "tests/support/FormLayout.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Each test gets a freshly created chooser form and a three-match reply; tests may replace the
// reply before calling Choose.
class InexactFormTest : public ::testing::Test {
protected:
    InexactFormTest()
    {
        Application->CreateForm(inxactfrm);
        // The reply has an empty line and a title with two trailing spaces, and its categories are
        // out of order; the first test expects the empty line dropped, the spaces trimmed and the
        // rows sorted by category.
        Reply.SetText("211 Found inexact matches, list follows (until terminating `.')\r\n"
                      "rock 7a0bd60a Some Artist / A Title\r\n\r\n"
                      "jazz 1f001603 Other / Thing  \r\n"
                      "blues 2a001603 Third\r\n.\r\n");
    }
    // Clears the global pointer that CreateForm set, so no later test reaches this fixture's form
    // through it.
    ~InexactFormTest() override { inxactfrm = nullptr; }

    uint16_t Choose()
    {
        // The outputs are first set to "stale", so each expectation shows whether ChooseMatch
        // wrote them, including clearing them to empty when it returns 202.
        Category = DiscId = Title = "stale";
        return inxactfrm->ChooseMatch(Reply, Category, DiscId, Title);
    }

    // Members are built in declaration order, so the machine and the application scope exist
    // before the constructor body creates the form; the scripted user turns its failures into test
    // failures.
    TTemporaryMachine machine;
    TApplicationScope scope;
    TScriptedUser user{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
    TStringList Reply;
    std::string Category, DiscId, Title;
};

TEST_F(InexactFormTest, ListsMatchesSortedByCategoryAndDoubleClickChooses)
{
    // The action runs while the chooser titled "Inexact matches found" is open, and leaves it by
    // double-clicking the third row.
    user.Work("Inexact matches found", "", [](TCustomForm&) {
        TStrings& Items = *inxactfrm->MatchTLBox->Items();
        ASSERT_EQ(Items.Count(), 3);
        EXPECT_EQ(Items.Strings(0), "blues\tThird\t2a001603");
        EXPECT_EQ(Items.Strings(1), "jazz\tOther / Thing\t1f001603");
        EXPECT_EQ(Items.Strings(2), "rock\tSome Artist / A Title\t7a0bd60a");
        inxactfrm->MatchTLBox->SetItemIndex(2);
        inxactfrm->MatchTLBoxDblClick(nullptr);
    });
    // 200 reports a chosen match, whose category, disc id and title come from the "rock" row.
    EXPECT_EQ(Choose(), 200);
    EXPECT_EQ(Category, "rock");
    EXPECT_EQ(DiscId, "7a0bd60a");
    EXPECT_EQ(Title, "Some Artist / A Title");
}

TEST_F(InexactFormTest, CancelOrOKWithoutARowChoosesNothing)
{
    // A row is selected and clicked, but Cancel still leaves every output empty.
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

// A 200 reply returns 202 without opening the chooser, and text that is no reply throws.
TEST_F(InexactFormTest, ReplyWithoutMatchesIsNotShown)
{
    Reply.SetText("200 rock 7a0bd60a Title\r\n");
    EXPECT_EQ(Choose(), 202);
    EXPECT_EQ(user.Shown().size(), 0u);
    Reply.SetText("not a reply\r\n");
    EXPECT_THROW(Choose(), Exception);
}

// The chooser on screens of the common sizes at the pixels per inch a
// machine may have: a screen's size scales it, and its pixels per inch
// the points of its fonts.
class ChooserOnScreenTest : public ::testing::TestWithParam<std::tuple<SIZE, int32_t>> {
protected:
    // The machine's settings carry the parameter's screen width and height and its pixels per
    // inch, and give it drive C.
    ChooserOnScreenTest()
        : machine("[Machine]\r\nScreenWidth=" + std::to_string(ScreenSize().cx) + "\r\nScreenHeight=" +
                  std::to_string(ScreenSize().cy) + "\r\nPixelsPerInch=" + std::to_string(std::get<1>(GetParam())) +
                  "\r\n[Drives]\r\nC=fixed,drives/c\r\n")
    {
        Application->CreateForm(inxactfrm);
    }
    ~ChooserOnScreenTest() override { inxactfrm = nullptr; }

    static SIZE ScreenSize() { return std::get<0>(GetParam()); }
    // Measures one line of Text in the control's own font, so widths follow the pixels per inch.
    static int32_t TextWidth(const TControl& Control, const std::string& Text)
    {
        return detail::TTextMeasurer(HFONT(Control.Font()->Handle())).LineWidth(Text);
    }

    TTemporaryMachine machine;
    TApplicationScope scope;
    TScriptedUser user{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
};

// The prompt shows whole; each column of the list starts under its section
// of the header (within half a character, the unit of the columns); the
// last section's caption and the disc ids show whole, also beside the
// list's scroll bar.
TEST_P(ChooserOnScreenTest, PromptFitsAndTheColumnsStandUnderTheirSections)
{
    TStringList Reply;
    Reply.Add("211 Found inexact matches, list follows (until terminating `.')");
    // Twelve matches whose disc ids run from 7a0bd610 to 7a0bd621, all eight characters long.
    for (int32_t Match = 0; Match < 12; ++Match)
        Reply.Add("soundtrack 7a0bd6" + std::to_string(10 + Match) + " Some Artist / Title " + std::to_string(Match));
    Reply.Add(".");
    user.Work("Inexact matches found", "", [](TCustomForm& Form) {
        for (const std::string& Fault : LayoutFaults(Form, RECT{0, 0, ScreenSize().cx, ScreenSize().cy}))
            ADD_FAILURE() << Fault;
        const TStaticText& Prompt = *inxactfrm->StaticText1;
        EXPECT_LE(TextWidth(Prompt, Prompt.Caption()), Prompt.ClientWidth());

        const TrhTabListHeader& Header = *inxactfrm->MatchTLBHeader;
        const TrhTabListBox& List = *inxactfrm->MatchTLBox;
        EXPECT_EQ(Header.Left(), List.Left());
        EXPECT_EQ(Header.Width(), List.Width());
        const int32_t Last = Header.Sections()->Count() - 1;
        ASSERT_EQ(Last + 1, List.Columns());
        // Both sums start 3 pixels in, which is where each column's text is expected to sit
        // against its section's edge.
        int32_t SectionStart = 0, ColumnStart = 3;
        for (int32_t Column = 0; Column < Last; ++Column) {
            SectionStart += Header.SectionWidth(Column);
            ColumnStart += List.TabColumns().PixelWidth(Column);
            // The tolerance is half a column unit: with a Factor of 6 a column may start up to 3
            // pixels from its section.
            EXPECT_NEAR(ColumnStart, SectionStart + 3, List.TabColumns().Factor() / 2) << "column " << Column + 1;
        }
        // The last section's caption, starting 3 pixels past the sum of the earlier sections, must
        // end inside the header.
        EXPECT_LE(SectionStart + 3 + TextWidth(Header, Header.Sections()->Strings(Last)), Header.ClientWidth());
        const int32_t IdWidth = TextWidth(List, "7a0bd610");
        EXPECT_LE(ColumnStart + IdWidth, List.ClientWidth()) << "the list's client area ends before the disc id";
        // The last column must be at least as wide as a disc id.
        EXPECT_GE(List.TabColumns().PixelWidth(Last), IdWidth);
        TScriptedUser::ClickControl(Form, "CancelBtn");
    });
    std::string Category, DiscId, Title;
    // Cancel was clicked in the action, so nothing is chosen.
    EXPECT_EQ(inxactfrm->ChooseMatch(Reply, Category, DiscId, Title), 202);
}

// Names each case from its parameters, e.g. a 1024 by 768 screen at 120 pixels per inch gives
// "1024x768at120".
std::string ScreenAndPixelsName(const ::testing::TestParamInfo<std::tuple<SIZE, int32_t>>& Info)
{
    const SIZE Size = std::get<0>(Info.param);
    return std::to_string(Size.cx) + "x" + std::to_string(Size.cy) + "at" + std::to_string(std::get<1>(Info.param));
}

// Every common screen size is run at each of 96, 120 and 144 pixels per inch.
INSTANTIATE_TEST_SUITE_P(CommonScreens, ChooserOnScreenTest,
                         ::testing::Combine(::testing::ValuesIn(CommonScreenSizes), ::testing::Values(96, 120, 144)),
                         ScreenAndPixelsName);

} // namespace
