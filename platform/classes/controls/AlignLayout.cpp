/*
 * Computes new bounds for aligned items by carving bands off a shrinking free rectangle.
 * ArrangeAligned handles one alignment at a time, in the order top, bottom, left, right, client.
 * For each alignment it sorts the matching items by how close they sit to their side, and Place
 * cuts each item's band from the space that is left.
 */
#include "platform/classes/controls/AlignLayout.h"

#include <algorithm>
#include <array>

namespace {

int32_t Width(const RECT& R)
{
    return R.right - R.left;
}
int32_t Height(const RECT& R)
{
    return R.bottom - R.top;
}

// The sort key of an item within its alignment: nearest to its side first.
int32_t SidePosition(const TAlignItem& Item)
{
    // Bottom and right keys are negated so that ascending order puts the item nearest the far edge
    // first: bottoms 300 and 250 give keys -300 and -250, so the one at 300 is placed first.
    switch (Item.Align) {
    case alTop: return Item.Bounds.top;
    case alBottom: return -Item.Bounds.bottom;
    case alLeft: return Item.Bounds.left;
    case alRight: return -Item.Bounds.right;
    default: return 0;
    }
}

// Gives Item its band of Space and takes the band out of Space.
void Place(TAlignItem& Item, RECT& Space)
{
    // The amount taken out of Space is clamped to what Space still has, so Space never gets a
    // negative size, even though the band itself keeps the item's full height or width.
    const int32_t W = std::min(Width(Item.Bounds), std::max(0, Width(Space)));
    const int32_t H = std::min(Height(Item.Bounds), std::max(0, Height(Space)));
    RECT& B = Item.Bounds;
    switch (Item.Align) {
    case alTop:
        B = {Space.left, Space.top, Space.right, Space.top + Height(Item.Bounds)};
        Space.top += H;
        break;
    case alBottom:
        B = {Space.left, Space.bottom - Height(Item.Bounds), Space.right, Space.bottom};
        Space.bottom -= H;
        break;
    case alLeft:
        B = {Space.left, Space.top, Space.left + Width(Item.Bounds), Space.bottom};
        Space.left += W;
        break;
    case alRight:
        B = {Space.right - Width(Item.Bounds), Space.top, Space.right, Space.bottom};
        Space.right -= W;
        break;
    // Space is left unchanged, so several client items all get the same remaining rectangle.
    case alClient: B = Space; break;
    case alNone: break;
    }
}

} // namespace

void ArrangeAligned(std::vector<TAlignItem>& Items, RECT Client)
{
    RECT Space = Client;
    for (TAlign Align : std::array{alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TAlignItem*> Band;
        for (TAlignItem& Item : Items)
            if (Item.Align == Align)
                Band.push_back(&Item);
        // A stable sort keeps items with equal keys in their list order.
        std::stable_sort(Band.begin(), Band.end(),
                         [](const TAlignItem* A, const TAlignItem* B) { return SidePosition(*A) < SidePosition(*B); });
        for (TAlignItem* Item : Band)
            Place(*Item, Space);
    }
}
