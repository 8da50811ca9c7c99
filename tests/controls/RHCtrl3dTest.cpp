/*
 * Tests the 3D label by drawing the face, shadow and highlight each in a distinct colour on a
 * white form. Add3D places a centred "AB" in a fixed 60 by 30 box. Each test then finds each
 * colour's bounding box and compares it with the face's. The tests also cover disabling, the
 * shadow offset's rules and background filling.
 */
#include "controls/RHCtrl3d.h"
#include "tests/controls/LabelFixture.h"

namespace {

// The face in green, the shadow in red, the highlight in blue.
constexpr TColor Face = clLime;
constexpr TColor Shadow = clRed;
constexpr TColor Hilight = clBlue;

} // namespace

class Label3DTest : public LabelTest {
protected:
    // AutoSize is turned off before SetBounds, so the label keeps the 60 by 30 box the tests
    // measure against.
    TrhLabel3D* Add3D(T3dStyle Style, uint8_t Offset = 1)
    {
        auto* Label = Add<TrhLabel3D>("AB", Face);
        Label->SetAutoSize(false);
        Label->SetBounds(10, 10, 60, 30);
        Label->SetAlignment(taCenter); // room for passes on both sides
        Label->SetColor3DShadow(Shadow);
        Label->SetColor3DHilight(Hilight);
        Label->SetStyle3D(Style);
        Label->SetShadowOffset(Offset);
        return Label;
    }
};

TEST_F(Label3DTest, PassesLieAroundTheFace)
{
    // Where each pass ends up, as the shift of its box against the face's:
    // a shadow to the lower right shows at its bottom right corner, a
    // highlight to the upper left at its top left.
    struct Case {
        T3dStyle Style;
        uint8_t Offset;
        int32_t ShadowShift;  // of the shadow box's far (+) or near (-) corner
        int32_t HilightShift; // 0: no highlight drawn
    };
    // For example, raised with offset 1 puts the shadow box's right and bottom 1 pixel past the
    // face's, and the highlight's left and top 1 pixel before. Recessed swaps the sides.
    const Case Cases[] = {
        {tsRaised, 1, +1, -1},
        {tsRecessed, 1, -1, +1},
        {tsShadowed, 3, +3, 0},
        {tsNone, 1, 0, 0},
    };
    // Each label is deleted at the end of its case, so the next case's colour search sees only its
    // own.
    for (const Case& C : Cases) {
        auto* Label = Add3D(C.Style, C.Offset);
        const std::string Name = Style3DType().Identifier(C.Style);
        const TColorBox FaceBox = Find(Face);
        ASSERT_GT(FaceBox.Count, 0) << Name;
        const TColorBox ShadowBox = Find(Shadow);
        const TColorBox HilightBox = Find(Hilight);
        if (C.ShadowShift > 0) {
            EXPECT_EQ(ShadowBox.Box.right, FaceBox.Box.right + C.ShadowShift) << Name;
            EXPECT_EQ(ShadowBox.Box.bottom, FaceBox.Box.bottom + C.ShadowShift) << Name;
        } else if (C.ShadowShift < 0) {
            EXPECT_EQ(ShadowBox.Box.left, FaceBox.Box.left + C.ShadowShift) << Name;
            EXPECT_EQ(ShadowBox.Box.top, FaceBox.Box.top + C.ShadowShift) << Name;
        } else {
            EXPECT_EQ(ShadowBox.Count, 0) << Name;
        }
        if (C.HilightShift < 0) {
            EXPECT_EQ(HilightBox.Box.left, FaceBox.Box.left + C.HilightShift) << Name;
            EXPECT_EQ(HilightBox.Box.top, FaceBox.Box.top + C.HilightShift) << Name;
        } else if (C.HilightShift > 0) {
            EXPECT_EQ(HilightBox.Box.right, FaceBox.Box.right + C.HilightShift) << Name;
        } else {
            EXPECT_EQ(HilightBox.Count, 0) << Name;
        }
        delete Label;
    }
}

TEST_F(Label3DTest, DisabledLabelKeepsItsPassesAndGreysTheFace)
{
    auto* Label = Add3D(tsRaised);
    const TColorBox Enabled = Find(Face);
    Label->SetEnabled(false);
    // Disabling replaces the face colour with clGrayText on the very same pixels, same count and
    // box, while both passes still draw.
    EXPECT_EQ(Find(Face).Count, 0);
    const TColorBox Grey = Find(clGrayText);
    EXPECT_EQ(Grey.Count, Enabled.Count);
    EXPECT_EQ(Grey.Box, Enabled.Box);
    EXPECT_GT(Find(Shadow).Count, 0);
    EXPECT_GT(Find(Hilight).Count, 0);
}

TEST_F(Label3DTest, ShadowOffsetIsTakenOnlyForADropShadow)
{
    auto* Label = Add3D(tsRaised);
    // Outside tsShadowed a new offset is ignored and it stays 1.
    Label->SetShadowOffset(5);
    EXPECT_EQ(Label->ShadowOffset(), 1);
    Label->SetStyle3D(tsShadowed);
    Label->SetShadowOffset(5);
    EXPECT_EQ(Label->ShadowOffset(), 5);
    EXPECT_EQ(Find(Shadow).Box.right, Find(Face).Box.right + 5);
    // An offset of 11 throws EInvalidOperation and leaves the previous offset in place.
    EXPECT_THROW(Label->SetShadowOffset(11), EInvalidOperation);
    EXPECT_EQ(Label->ShadowOffset(), 5);
}

TEST_F(Label3DTest, BackgroundFilledUnlessTransparent)
{
    auto* Label = Add3D(tsRaised);
    Label->SetColor(clYellow);
    // (69, 39) is the last pixel inside the label's 10..70 by 10..40 box, clear of the centred
    // text. It shows the label's colour when the label is opaque and the form's white when it is
    // transparent.
    EXPECT_EQ(At(69, 39), ColorToRGB(clYellow));
    Label->SetTransparent(true);
    EXPECT_EQ(At(69, 39), ColorToRGB(clWhite));
}
