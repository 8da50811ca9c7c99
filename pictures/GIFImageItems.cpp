/*
 * Gives GIF items and lists their shared behaviour. Warnings go to the owner image when there is
 * one. A list keeps its first item apart from the rest, so each index above 0 maps to FRest at
 * Index - 1.
 */
#include "pictures/GIFImageItems.h"

#include "pictures/GIFImage.h"

void TGIFItem::Warning(int32_t Severity, const std::string& Message)
{
    if (TGIFImage* Owner = Image())
        Owner->Warning(this, Severity, Message);
}

TGIFItem* TGIFList::Items(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError::IndexOutOfBounds(Index);
    return Index == 0 ? FFirst.get() : FRest[static_cast<size_t>(Index - 1)].get();
}

int32_t TGIFList::Add(std::unique_ptr<TGIFItem> Item)
{
    if (Count() == 0)
        FFirst = std::move(Item);
    else
        FRest.push_back(std::move(Item));
    return Count() - 1;
}

void TGIFList::Clear()
{
    FFirst.reset();
    for (auto& item : FRest)
        item.reset();
    FRest.clear();
    FRest.shrink_to_fit();
}

void TGIFList::Delete(int32_t Index)
{
    // Checks the index, throwing when it is out of range, before anything is removed.
    Items(Index);
    if (Index > 0) {
        FRest.erase(FRest.begin() + (Index - 1));
        return;
    }
    FFirst.reset();
    if (!FRest.empty()) {
        // The second item moves into the first place, so the indices stay consecutive.
        FFirst = std::move(FRest.front());
        FRest.erase(FRest.begin());
    }
}

void TGIFList::Warning(int32_t Severity, const std::string& Message)
{
    if (FImage)
        FImage->Warning(this, Severity, Message);
}

void TGIFList::SaveToStream(TStream* Stream)
{
    for (int32_t Index = 0; Index < Count(); ++Index)
        Items(Index)->SaveToStream(Stream);
}
