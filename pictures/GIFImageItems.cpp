#include "pictures/GIFImageItems.h"

#include "pictures/GIFImage.h"

void TGIFItem::Warning(int32_t Severity, const std::string& Message)
{
    if (FImage)
        FImage->Warning(this, Severity, Message);
}

TGIFItem* TGIFList::Items(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError::IndexOutOfBounds(Index);
    return FItems[static_cast<size_t>(Index)].get();
}

int32_t TGIFList::Add(std::unique_ptr<TGIFItem> Item)
{
    FItems.push_back(std::move(Item));
    return Count() - 1;
}

void TGIFList::Clear()
{
    for (auto& item : FItems)
        item.reset();
    FItems.clear();
}

void TGIFList::Delete(int32_t Index)
{
    Items(Index);
    FItems.erase(FItems.begin() + Index);
}

void TGIFList::Warning(int32_t Severity, const std::string& Message)
{
    if (FImage)
        FImage->Warning(this, Severity, Message);
}

void TGIFList::SaveToStream(TStream* Stream)
{
    for (auto& item : FItems)
        item->SaveToStream(Stream);
}
