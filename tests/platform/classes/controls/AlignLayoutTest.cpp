/*
 * Checks the alignment layout two ways: ArrangeAligned given bare items and a 200 by 100 client,
 * and real panels on a form whose size, visibility and alignment change.
 */
#include "platform/classes/controls/AlignLayout.h"
#include "platform/win/user/WindowPlacement.h"
#include "tests/support/FormTestSupport.h"

namespace {

struct AlignCase {
    const char* Name;
    std::vector<TAlignItem> Items;
    std::vector<RECT> Expected;
};

} // namespace

TEST(AlignLayout, PlacesEachAlignmentInTheLibrarysOrder)
{
    const RECT Client{0, 0, 200, 100};
    // Top and bottom items are placed first, then left and right items in the height left between
    // them, then the client item in the rest. In the overfull case the top takes 0 to 80, the
    // bottom its 60 from 40 to 100, and the client is left a zero-height rect at 80.
    const AlignCase Cases[] = {
        {"client takes everything", {{alClient, {5, 5, 10, 10}}}, {{0, 0, 200, 100}}},
        {"top keeps its height", {{alTop, {7, 40, 20, 60}}}, {{0, 0, 200, 20}}},
        {"bottom keeps its height", {{alBottom, {0, 0, 20, 15}}}, {{0, 85, 200, 100}}},
        {"left then right share the rest",
         {{alRight, {0, 0, 30, 10}}, {alLeft, {0, 0, 40, 10}}},
         {{170, 0, 200, 100}, {0, 0, 40, 100}}},
        {"top and bottom before left, client last",
         {{alClient, {0, 0, 1, 1}}, {alLeft, {0, 0, 50, 1}}, {alBottom, {0, 0, 1, 10}}, {alTop, {0, 0, 1, 20}}},
         {{50, 20, 200, 90}, {0, 20, 50, 90}, {0, 90, 200, 100}, {0, 0, 200, 20}}},
        {"two tops ordered by their top edge",
         {{alTop, {0, 50, 1, 60}}, {alTop, {0, 10, 1, 30}}},
         {{0, 20, 200, 30}, {0, 0, 200, 20}}},
        {"two bottoms: the lower one nearest the edge",
         {{alBottom, {0, 80, 1, 90}}, {alBottom, {0, 90, 1, 100}}},
         {{0, 80, 200, 90}, {0, 90, 200, 100}}},
        {"unaligned items stay", {{alNone, {3, 4, 5, 6}}, {alClient, {0, 0, 0, 0}}}, {{3, 4, 5, 6}, {0, 0, 200, 100}}},
        {"overfull: the client gets nothing",
         {{alTop, {0, 0, 1, 80}}, {alBottom, {0, 0, 1, 60}}, {alClient, {0, 0, 1, 1}}},
         {{0, 0, 200, 80}, {0, 40, 200, 100}, {0, 80, 200, 80}}},
    };
    for (const AlignCase& C : Cases) {
        std::vector<TAlignItem> Items = C.Items;
        ArrangeAligned(Items, Client);
        // Items keep their order and only Bounds changes, so Expected lines up with them index by
        // index.
        for (std::size_t I = 0; I < Items.size(); ++I)
            EXPECT_EQ(Items[I].Bounds, C.Expected[I]) << C.Name << ", item " << I;
    }
}

TEST_F(FormTest, AlignedControlsFollowTheirParentsSizeAndVisibility)
{
    TForm Form(nullptr);
    // Without a border the form's client area is the full 300 by 200.
    Form.SetBorderStyle(bsNone);
    Form.SetBounds(0, 0, 300, 200);
    auto Add = [&](TAlign Align) {
        auto* Panel = new TTestContainer(&Form);
        Panel->SetBounds(0, 0, 40, 30);
        Panel->SetAlign(Align);
        Panel->SetParent(&Form);
        return Panel;
    };
    TTestContainer* Top = Add(alTop);
    TTestContainer* Left = Add(alLeft);
    TTestContainer* Client = Add(alClient);
    Form.Show();
    EXPECT_EQ(Client->BoundsRect(), (RECT{40, 30, 300, 200}));
    Form.SetBounds(0, 0, 400, 250);
    EXPECT_EQ(Top->BoundsRect(), (RECT{0, 0, 400, 30}));
    EXPECT_EQ(Left->BoundsRect(), (RECT{0, 30, 40, 250}));
    EXPECT_EQ(Client->BoundsRect(), (RECT{40, 30, 400, 250}));
    // A hidden top panel gives its height back, and a panel taken out of alignment gives its width
    // back.
    Top->SetVisible(false);
    EXPECT_EQ(Client->BoundsRect(), (RECT{40, 0, 400, 250}));
    Left->SetAlign(alNone);
    EXPECT_EQ(Client->BoundsRect(), (RECT{0, 0, 400, 250}));
    RECT Window;
    // The client panel's window is resized too, not only its recorded bounds.
    GetWindowRect(Client->Handle(), &Window);
    EXPECT_EQ(Window.right - Window.left, 400);
}
