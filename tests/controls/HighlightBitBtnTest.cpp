/*
 * Tests a bit button that recolours two linked labels while the mouse is over it. The fixture lays
 * out a shown form with a label on each side of the button. Real mouse moves are injected and the
 * message queue is pumped, so the button sees the mouse entering and leaving. The tests cover
 * needing both labels, a second enter without a leave, disabling mid-highlight, freed labels, and
 * binding the labels from form text.
 */
#include "controls/HighlightBitBtn.h"
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/Form.h"
#include "platform/classes/core/FormReader.h"
#include "platform/win/user/Input.h"

namespace {

// A copy button between two labels on a shown form; the mouse rests on the
// form's empty corner.
class HighlightBitBtnTest : public FormTest {
protected:
    HighlightBitBtnTest()
    {
        Form.SetBounds(100, 100, 300, 200);
        for (auto [Label, Left] : {std::pair{Source, 10}, std::pair{Destination, 200}}) {
            Label->SetBounds(Left, 10, 60, 16);
            Label->SetCaption("Artist");
            Label->SetParent(&Form);
        }
        Button->SetBounds(100, 10, 60, 25);
        Button->SetParent(&Form);
        Button->SetSourceLabel(Source);
        Button->SetDestinationLabel(Destination);
        Form.Show();
        Pump();
        // Every test starts with the mouse off the button.
        Leave();
    }
    void Enter()
    {
        // (5, 5) lies inside the button's client area. Pumping dispatches the injected move before
        // the caller checks colours.
        InjectMouseMove(Button->ClientToScreen(POINT{5, 5}));
        Pump();
    }
    void Leave()
    {
        // (150, 150) is below the labels (top 10, height 16) and the button (top 10, height 25).
        InjectMouseMove(Form.ClientToScreen(POINT{150, 150}));
        Pump();
    }
    bool LabelsAre(TColor Color) const
    {
        return Source->Font()->Color() == Color && Destination->Font()->Color() == Color;
    }

    // Members are initialised in declaration order, so the form must come before the members that
    // pass &Form to their constructors.
    TForm Form{nullptr};
    TLabel* Source = new TLabel(&Form);
    TLabel* Destination = new TLabel(&Form);
    THighlightBitBtn* Button = new THighlightBitBtn(&Form);
};

TEST_F(HighlightBitBtnTest, LabelsHighlightWhileTheMouseIsOver)
{
    Enter();
    EXPECT_TRUE(Button->Highlighted());
    // Red is the highlight colour when none has been set.
    EXPECT_TRUE(LabelsAre(clRed));
    Leave();
    EXPECT_FALSE(Button->Highlighted());
    EXPECT_TRUE(LabelsAre(clWindowText));
}

TEST_F(HighlightBitBtnTest, NeedsBothLabels)
{
    // With only one label linked, entering neither highlights nor recolours the remaining label.
    Button->SetDestinationLabel(nullptr);
    Enter();
    EXPECT_FALSE(Button->Highlighted());
    EXPECT_EQ(Source->Font()->Color(), clWindowText);
}

TEST_F(HighlightBitBtnTest, EnteringTwiceColoursOnce)
{
    Enter();
    Button->SetHighlightFontColor(clBlue);
    // A second enter arrives without a leave in between. While already highlighted, it does not
    // apply the newly set colour; the next enter after a leave does.
    Button->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(LabelsAre(clRed)) << "already highlighted: the new colour waits";
    Leave();
    Enter();
    EXPECT_TRUE(LabelsAre(clBlue));
}

TEST_F(HighlightBitBtnTest, DisabledWhileHighlightedKeepsTheHighlight)
{
    Enter();
    // A leave while disabled keeps the highlight. Entering again once enabled keeps red, and only
    // a later leave restores the normal colour.
    Button->SetEnabled(false);
    Leave();
    EXPECT_TRUE(LabelsAre(clRed));
    Button->SetEnabled(true);
    Enter();
    EXPECT_TRUE(LabelsAre(clRed));
    Leave();
    EXPECT_TRUE(LabelsAre(clWindowText));
}

TEST_F(HighlightBitBtnTest, FreedLabelsAreForgotten)
{
    // One label linked in both roles: freeing it clears both links. The enter and leave that
    // follow must not touch the freed label.
    Button->SetSourceLabel(Destination);
    delete Destination;
    EXPECT_EQ(Button->SourceLabel(), nullptr);
    EXPECT_EQ(Button->DestinationLabel(), nullptr);
    Enter();
    Leave();
    Button->SetSourceLabel(Source);
    Button->SetDestinationLabel(nullptr);
    delete Source;
    EXPECT_EQ(Button->SourceLabel(), nullptr);
}

TEST_F(HighlightBitBtnTest, FormFilesBindTheLabels)
{
    TForm Loaded(nullptr);
    ReadFormText(&Loaded, R"(object CopyForm: TForm
  object ArtistIn: TLabel
    Caption = 'In'
  end
  object ArtistOut: TLabel
    Caption = 'Out'
  end
  object CopyArtist: THighlightBitBtn
    SourceLabel = ArtistIn
    DestinationLabel = ArtistOut
    HighlightFontColor = clRed
  end
end
)");
    // The static_cast assumes the named component is the button. The ASSERT stops the test before
    // a null pointer would be used.
    auto* Copy = static_cast<THighlightBitBtn*>(Loaded.FindComponent("CopyArtist"));
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->SourceLabel(), Loaded.FindComponent("ArtistIn"));
    EXPECT_EQ(Copy->DestinationLabel(), Loaded.FindComponent("ArtistOut"));
    // No normal colour is stored in the form text, yet it reads as clWindowText.
    EXPECT_EQ(Copy->NormalFontColor(), clWindowText);
}

} // namespace
