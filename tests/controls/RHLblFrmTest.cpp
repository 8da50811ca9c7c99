/*
 * Checks the framed label. Auto-size fits the caption plus the text offset on each side, and a
 * fixed size ignores offset changes. The frame, background and text are drawn inside those bounds,
 * the text moves with the vertical alignment, and a form file sets it all in one load. Widths and
 * heights come from the test font's fixed 8 by 16 cells.
 */
#include "controls/RHLblFrm.h"
#include "controls/RHCtrl3d.h"
#include "tests/controls/LabelFixture.h"

#include "platform/classes/core/FormReader.h"

// "ABCDE" in the test font: 5 cells of 8 x 16 pixels.
constexpr int32_t TextWidth = 40;
constexpr int32_t TextHeight = 16;

TEST_F(LabelTest, FramedLabelFitsTextAndOffset)
{
    auto* Label = Add<TrhFramedLabel>("ABCDE");
    // The text plus 2 in each direction. The later offset of 3 adds 6, so the offset counts once
    // on each side.
    EXPECT_EQ(Label->Width(), TextWidth + 2);
    EXPECT_EQ(Label->Height(), TextHeight + 2);

    Label->SetTextOffset(3);
    Label->SetCaption("ABCDE");
    EXPECT_EQ(Label->Width(), TextWidth + 6);
    EXPECT_EQ(Label->Height(), TextHeight + 6);

    // Each new offset replaces the old one: the label does not grow with
    // every write.
    for (TTextOffset Offset : {5, 3, 5, 3})
        Label->SetTextOffset(Offset);
    // After writing 5, 3, 5 and 3, the size matches the last offset alone, 40 + 2 * 3.
    EXPECT_EQ(Label->Width(), TextWidth + 6);
    Label->SetCaption("ABC");
    // Three cells of 8 give 24, plus 2 * 3 for the offset.
    EXPECT_EQ(Label->Width(), 24 + 6);

    Label->SetAutoSize(false);
    Label->SetTextOffset(8);
    EXPECT_EQ(Label->Width(), 24 + 6) << "a fixed size stays";

    // Offsets of 0 and 17 are refused with EInvalidOperation, and the refused writes leave the
    // last accepted offset, 8, in place.
    EXPECT_THROW(Label->SetTextOffset(0), EInvalidOperation);
    EXPECT_THROW(Label->SetTextOffset(17), EInvalidOperation);
    EXPECT_EQ(Label->TextOffset(), 8);
}

TEST_F(LabelTest, FramedLabelDrawsFrameAroundInsetText)
{
    auto* Label = Add<TrhFramedLabel>("ABCDE", clBlue);
    Label->SetTextOffset(4);
    Label->SetFrameColor(clRed);
    Label->SetColor(clYellow);

    const TColorBox Frame = Find(clRed);
    // With offset 4 the frame spans the text plus 8 in each direction from the label's corner at
    // (10, 10), so it is 48 by 24 pixels.
    EXPECT_EQ(Frame.Box, (RECT{10, 10, 10 + TextWidth + 8, 10 + TextHeight + 8}));
    // A one-pixel outline of 48 by 24 has 2 * 48 + 2 * 24 - 4 = 140 pixels, with the four corners
    // counted once.
    EXPECT_EQ(Frame.Count, 2 * (TextWidth + 8) + 2 * (TextHeight + 8) - 4) << "one pixel wide";
    const TColorBox Text = Find(clBlue);
    ASSERT_GT(Text.Count, 0);
    // The text begins no nearer to the label's corner than the offset, at 10 + 4.
    EXPECT_GE(Text.Box.left, 14);
    EXPECT_GE(Text.Box.top, 14);
    EXPECT_EQ(At(11, 11), ColorToRGB(clYellow)) << "the background is filled inside the frame";

    Label->SetShowFrame(false);
    EXPECT_EQ(Find(clRed).Count, 0);
    EXPECT_EQ(At(10, 10), ColorToRGB(clYellow));

    Label->SetTransparent(true);
    EXPECT_EQ(Find(clYellow).Count, 0) << "a transparent label leaves the form's colour";
    // Transparency changes only the background; the text keeps its pixel count.
    EXPECT_EQ(Find(clBlue).Count, Text.Count);

    Label->SetEnabled(false);
    EXPECT_EQ(Find(clBlue).Count, 0);
    // Disabled text is drawn in clGrayText with the same pixel count, so only its colour changes.
    EXPECT_EQ(Find(clGrayText).Count, Text.Count);
}

TEST_F(LabelTest, FramedLabelAlignsTextVertically)
{
    // Each case gives the top row of the blue text. With the 56-pixel text box starting at 12,
    // vaBottom gives 68 - 16 + 1 = 53 and vaCenter gives 12 + (56 - 16) / 2 + 1 = 33.
    struct Case {
        TVertAlignment Alignment;
        int32_t Top;
    };
    // A 60-pixel label with offset 2: the text box runs from 12 to 68.
    const Case Cases[] = {
        {vaNone, 12 + 1}, {vaTop, 12 + 1}, {vaBottom, 68 - TextHeight + 1}, {vaCenter, 12 + (56 - TextHeight) / 2 + 1}};
    auto* Label = Add<TrhFramedLabel>("AB", clBlue);
    Label->SetAutoSize(false);
    Label->SetTextOffset(2);
    // Auto-size is turned off first, so these bounds stay 100 by 60 instead of shrinking to the
    // text.
    Label->SetBounds(10, 10, 100, 60);
    for (const Case& C : Cases) {
        Label->SetAlignmentVertical(C.Alignment);
        // The test font's blocks start one row below the cell's top.
        EXPECT_EQ(Find(clBlue).Box.top, C.Top) << VertAlignmentType().Identifier(C.Alignment);
    }
}

TEST_F(LabelTest, LabelsComeFromFormFiles)
{
    // Loading fits the framed label once, with its offset, whatever order
    // the properties come in.
    TForm Root(nullptr);
    ReadFormText(&Root,
                 "object Root: TForm\n"
                 "  object Framed: TrhFramedLabel\n"
                 "    TextOffset = 3\n"
                 "    Font.Name = 'Fixed Test'\n"
                 "    Font.Height = -16\n"
                 "    Caption = 'ABCDE'\n"
                 "    AlignmentVertical = vaCenter\n"
                 "    FrameColor = clRed\n"
                 "  end\n"
                 "  object Raised: TrhLabel3D\n"
                 "    Style3D = tsShadowed\n"
                 "    ShadowOffset = 4\n"
                 "  end\n"
                 "end\n");
    auto* Framed = dynamic_cast<TrhFramedLabel*>(Root.FindComponent("Framed"));
    ASSERT_NE(Framed, nullptr);
    // With TextOffset = 3 and the 16-pixel test font, the loaded label fits 40 by 16 plus 6.
    EXPECT_EQ(Framed->Width(), TextWidth + 6);
    EXPECT_EQ(Framed->Height(), TextHeight + 6);
    EXPECT_EQ(Framed->AlignmentVertical(), vaCenter);
    EXPECT_EQ(Framed->FrameColor(), clRed);
    auto* Raised = dynamic_cast<TrhLabel3D*>(Root.FindComponent("Raised"));
    ASSERT_NE(Raised, nullptr);
    EXPECT_EQ(Raised->ShadowOffset(), 4) << "the style comes first, so the offset is taken";

    // An offset of 17 read from form text comes out of the reader as EReadError, not as the
    // setter's EInvalidOperation.
    EXPECT_THROW(ReadFormText(&Root,
                              "object Root: TForm\n"
                              "  object Wide: TrhFramedLabel\n"
                              "    TextOffset = 17\n"
                              "  end\n"
                              "end\n"),
                 EReadError);
}
