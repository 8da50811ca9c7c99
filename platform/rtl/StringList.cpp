/*
 * Implements the string lists declared in StringList.h. TStrings builds its editing, searching,
 * Name=Value, text, comma-text and stream operations on a few virtual primitives that a descendant
 * supplies, and TStringList supplies them over a vector of text/object items. Bulk replacements
 * and additions run inside an UpdateScope, so BeginUpdate/EndUpdate bracket them and a TStringList
 * fires a single OnChanging/OnChange pair for the whole batch. A sorted TStringList keeps its
 * items in AnsiCompareText order: single additions binary-search with Find, batches go through
 * AddItems and MergeSorted, and Insert, SetStrings and Move are refused.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace {

// Holds an update open for its scope.
class UpdateScope {
public:
    // Pairs BeginUpdate here with EndUpdate in the destructor, so the update count drops again
    // even when an exception leaves the scope. Copying is deleted because a copy would call
    // EndUpdate twice.
    explicit UpdateScope(TStrings& strings) : strings_(strings) { strings_.BeginUpdate(); }
    ~UpdateScope() noexcept(false) { strings_.EndUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    TStrings& strings_;
};

// Splits at CRLF, CR or LF, treating CRLF as one break: "a\r\nb\n" gives "a","b", while "a\n\nb"
// gives "a","","b". The loop stops at the end of the text, so an empty line after the final break
// is not added, and empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        at = end;
        if (at < text.size() && text[at] == '\r')
            ++at;
        if (at < text.size() && text[at] == '\n')
            ++at;
    }
    return lines;
}

// Controls count as blanks, NUL included.
bool IsCommaBlank(char c)
{
    // The unsigned cast keeps bytes 0x80 and above from counting as blanks where char is signed.
    return static_cast<uint8_t>(c) <= ' ';
}

void SkipBlanks(std::string_view& text)
{
    while (!text.empty() && IsCommaBlank(text.front()))
        text.remove_prefix(1);
}

// An item is either quoted or runs up to the next blank or comma, so "a b,c" gives "a","b","c".
// Blanks around a comma are skipped and one comma is consumed per item, so "a,,b" yields an empty
// middle item. A trailing comma adds nothing, so "a," gives just "a".
std::vector<std::string> SplitCommaText(std::string_view text)
{
    std::vector<std::string> items;
    SkipBlanks(text);
    while (!text.empty()) {
        if (text.front() == '"') {
            items.push_back(AnsiExtractQuotedStr(text, '"'));
        } else {
            std::size_t end = 0;
            while (end < text.size() && !IsCommaBlank(text[end]) && text[end] != ',')
                ++end;
            items.emplace_back(text.substr(0, end));
            text.remove_prefix(end);
        }
        SkipBlanks(text);
        if (!text.empty() && text.front() == ',') {
            text.remove_prefix(1);
            SkipBlanks(text);
        }
    }
    return items;
}

bool NeedsQuotes(const std::string& item)
{
    return std::any_of(item.begin(), item.end(),
                       [](char c) { return static_cast<uint8_t>(c) <= ' ' || c == '"' || c == ','; });
}

std::size_t EqualsSign(const std::string& item)
{
    return item.find('=');
}

} // namespace

// ---- TStrings ----

void TStrings::CheckIndex(int32_t Index, int32_t Limit) const
{
    // Limit is exclusive: callers pass Count() for existing items and Count()+1 where inserting at
    // the end is allowed.
    if (Index < 0 || Index >= Limit)
        throw EListError::IndexOutOfBounds(Index);
}

// Reads the object before Delete so that it survives the delete and reinsert.
void TStrings::SetStrings(int32_t Index, const std::string& S)
{
    TObject* object = Objects(Index);
    Delete(Index);
    InsertObject(Index, S, object);
}

// The base list carries no objects: Objects always gives null and SetObjects drops the pointer, so
// AddObject and InsertObject act like Add and Insert here.
TObject* TStrings::Objects(int32_t) const
{
    return nullptr;
}

void TStrings::SetObjects(int32_t, TObject*)
{
}

// Appends through Insert at Count(), so a descendant only needs Insert to support Add.
int32_t TStrings::Add(const std::string& S)
{
    const int32_t index = Count();
    Insert(index, S);
    return index;
}

int32_t TStrings::AddObject(const std::string& S, TObject* AObject)
{
    const int32_t index = Add(S);
    SetObjects(index, AObject);
    return index;
}

void TStrings::InsertObject(int32_t Index, const std::string& S, TObject* AObject)
{
    Insert(Index, S);
    SetObjects(Index, AObject);
}

void TStrings::AddStrings(TStrings* Strings)
{
    UpdateScope update(*this);
    const int32_t count = Strings->Count();
    for (int32_t i = 0; i < count; ++i)
        AddObject(Strings->Strings(i), Strings->Objects(i));
}

// Copies the first item's text and object before they are overwritten, then swaps through
// SetStrings and SetObjects.
void TStrings::Exchange(int32_t Index1, int32_t Index2)
{
    UpdateScope update(*this);
    const std::string text1 = Strings(Index1);
    TObject* object1 = Objects(Index1);
    SetStrings(Index1, Strings(Index2));
    SetObjects(Index1, Objects(Index2));
    SetStrings(Index2, text1);
    SetObjects(Index2, object1);
}

// Both indexes are checked against the current count. After Delete the list is one shorter, so
// NewIndex names the item's final position: moving 0 to 2 in a,b,c gives b,c,a.
void TStrings::Move(int32_t CurIndex, int32_t NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    CheckIndex(CurIndex, Count());
    CheckIndex(NewIndex, Count());
    UpdateScope update(*this);
    const std::string text = Strings(CurIndex);
    TObject* object = Objects(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, text, object);
}

int32_t TStrings::IndexOf(const std::string& S) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (AnsiCompareText(Strings(i), S) == 0)
            return i;
    return -1;
}

int32_t TStrings::IndexOfObject(TObject* AObject) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (Objects(i) == AObject)
            return i;
    return -1;
}

// Compares only the text before the first '=' of each item. Items without '=' never match, so
// IndexOfName("a") skips an item "a".
int32_t TStrings::IndexOfName(const std::string& Name) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        const std::string item = Strings(i);
        const std::size_t sign = EqualsSign(item);
        if (sign != std::string::npos && AnsiCompareText(std::string_view(item).substr(0, sign), Name) == 0)
            return i;
    }
    return -1;
}

std::string TStrings::Names(int32_t Index) const
{
    std::string item = Strings(Index);
    const std::size_t sign = EqualsSign(item);
    return sign == std::string::npos ? std::string() : item.substr(0, sign);
}

std::string TStrings::Values(const std::string& Name) const
{
    const int32_t index = IndexOfName(Name);
    if (index < 0)
        return {};
    const std::string item = Strings(index);
    // IndexOfName found an '=' in this item, so sign + 1 is within the string; "a=" gives an empty
    // value.
    return item.substr(EqualsSign(item) + 1);
}

void TStrings::SetValues(const std::string& Name, const std::string& Value)
{
    int32_t index = IndexOfName(Name);
    if (Value.empty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    // A missing name gets a placeholder item, which SetStrings then fills with Name=Value.
    if (index < 0)
        index = Add("");
    SetStrings(index, Name + "=" + Value);
}

std::string TStrings::Text() const
{
    // Every item, the last included, is followed by CRLF; an empty list gives "".
    std::string text;
    for (int32_t i = 0; i < Count(); ++i)
        text.append(Strings(i)).append("\r\n");
    return text;
}

void TStrings::SetText(const std::string& Value)
{
    SetLines(SplitLines(Value));
}

std::string TStrings::CommaText() const
{
    std::string text;
    const int32_t count = Count();
    for (int32_t i = 0; i < count; ++i) {
        const std::string item = Strings(i);
        if (i > 0)
            text += ',';
        // An empty last item is quoted because SplitCommaText drops whatever follows a trailing
        // comma. Items a and "" give a,"" rather than a, which would read back as the single item
        // a.
        const bool emptyLast = item.empty() && i == count - 1;
        text += NeedsQuotes(item) || emptyLast ? AnsiQuotedStr(item, '"') : item;
    }
    return text;
}

void TStrings::SetCommaText(const std::string& Value)
{
    SetLines(SplitCommaText(Value));
}

// Clears and then adds line by line inside one update scope; TStringList overrides this to add the
// lines as one batch.
void TStrings::SetLines(std::vector<std::string> Lines)
{
    UpdateScope update(*this);
    Clear();
    for (const std::string& line : Lines)
        Add(line);
}

void TStrings::LoadFromStream(TStream* Stream)
{
    UpdateScope update(*this);
    // Sizes the buffer to the bytes from the current position to the end, clamped at zero when the
    // position is past the end. The resize then keeps only as many bytes as Read reported.
    std::string text(static_cast<std::size_t>(std::max(Stream->Size() - Stream->Position(), 0)), '\0');
    text.resize(static_cast<std::size_t>(Stream->Read(text.data(), static_cast<int32_t>(text.size()))));
    SetText(text);
}

void TStrings::SaveToStream(TStream* Stream)
{
    const std::string text = Text();
    Stream->WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
}

void TStrings::LoadFromFile(const std::string& FileName)
{
    TFileStream file(FileName, fmOpenRead);
    LoadFromStream(&file);
}

void TStrings::SaveToFile(const std::string& FileName)
{
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

void TStrings::BeginUpdate()
{
    // The state changes on the first BeginUpdate, before the count is raised, so a TStringList
    // sees a count of 0 in SetUpdateState and its OnChanging still fires. Nested pairs only move
    // the count.
    if (updateCount_ == 0)
        SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate()
{
    // Decrements before the check, so the outermost EndUpdate calls SetUpdateState(false) with the
    // count back at 0 and OnChange can fire.
    --updateCount_;
    if (updateCount_ == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool)
{
}

void TStrings::Assign(TPersistent* Source)
{
    auto* strings = dynamic_cast<TStrings*>(Source);
    if (!strings) {
        TPersistent::Assign(Source);
        return;
    }
    // Assigning a list to itself returns at once; otherwise Clear would empty the source before
    // AddStrings read it.
    if (strings == this)
        return;
    UpdateScope update(*this);
    Clear();
    AddStrings(strings);
}

// ---- TStringList ----

std::string TStringList::Strings(int32_t Index) const
{
    CheckIndex(Index, Count());
    return items_[static_cast<std::size_t>(Index)].text;
}

void TStringList::SetStrings(int32_t Index, const std::string& S)
{
    // A sorted list refuses SetStrings, because writing the text in place could break the order.
    CheckUnsorted();
    CheckIndex(Index, Count());
    Changing();
    items_[static_cast<std::size_t>(Index)].text = S;
    Changed();
}

TObject* TStringList::Objects(int32_t Index) const
{
    CheckIndex(Index, Count());
    return items_[static_cast<std::size_t>(Index)].object;
}

void TStringList::SetObjects(int32_t Index, TObject* AObject)
{
    CheckIndex(Index, Count());
    Changing();
    items_[static_cast<std::size_t>(Index)].object = AObject;
    Changed();
}

int32_t TStringList::Add(const std::string& S)
{
    return AddObject(S, nullptr);
}

int32_t TStringList::AddObject(const std::string& S, TObject* AObject)
{
    // In a sorted list Find sets index to the first equal item or to where S would go, so the new
    // item lands there and the order holds; with dupAccept an equal item goes before those
    // present. With dupIgnore the index of the item already present is returned. An unsorted list
    // appends at Count().
    int32_t index = Count();
    if (sorted_ && Find(S, index)) {
        if (duplicates_ == dupIgnore)
            return index;
        if (duplicates_ == dupError)
            throw EStringListError("String list does not allow duplicates");
    }
    InsertItem(index, {S, AObject});
    return index;
}

void TStringList::AddStrings(TStrings* Strings)
{
    // Copies the source's texts and objects before anything changes, so adding a list to itself
    // adds its earlier contents once. AddItems then applies the Duplicates rules.
    std::vector<Item> batch;
    const int32_t count = Strings->Count();
    batch.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        batch.push_back({Strings->Strings(i), Strings->Objects(i)});
    AddItems(std::move(batch));
}

void TStringList::Clear()
{
    // An empty list returns before Changing, so clearing it fires no events. shrink_to_fit asks
    // the vector to release its memory.
    if (items_.empty())
        return;
    Changing();
    items_.clear();
    items_.shrink_to_fit();
    Changed();
}

void TStringList::Delete(int32_t Index)
{
    // Delete is allowed while sorted, since removing an item leaves the rest in order.
    CheckIndex(Index, Count());
    Changing();
    items_.erase(items_.begin() + Index);
    Changed();
}

void TStringList::Exchange(int32_t Index1, int32_t Index2)
{
    CheckIndex(Index1, Count());
    CheckIndex(Index2, Count());
    Changing();
    std::swap(items_[static_cast<std::size_t>(Index1)], items_[static_cast<std::size_t>(Index2)]);
    Changed();
}

void TStringList::Insert(int32_t Index, const std::string& S)
{
    InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(int32_t Index, const std::string& S, TObject* AObject)
{
    CheckUnsorted();
    // Limit Count()+1 lets Index equal Count(), which appends at the end.
    CheckIndex(Index, Count() + 1);
    InsertItem(Index, {S, AObject});
}

void TStringList::Move(int32_t CurIndex, int32_t NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    CheckUnsorted();
    CheckIndex(CurIndex, Count());
    CheckIndex(NewIndex, Count());
    Changing();
    detail::MoveElement(items_, CurIndex, NewIndex);
    Changed();
}

int32_t TStringList::IndexOf(const std::string& S) const
{
    int32_t index = -1;
    // A sorted list uses the binary search of Find; an unsorted one scans from the front.
    if (sorted_)
        return Find(S, index) ? index : -1;
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const Item& item) { return AnsiCompareText(item.text, S) == 0; });
    return it == items_.end() ? -1 : static_cast<int32_t>(it - items_.begin());
}

bool TStringList::Find(const std::string& S, int32_t& Index) const
{
    // lower_bound is valid only when the items are in AnsiCompareText order. Index is set even
    // when S is absent: "b" in a,c gives false and Index 1.
    const auto it = std::lower_bound(items_.begin(), items_.end(), S, [](const Item& item, const std::string& s) {
        return AnsiCompareText(item.text, s) < 0;
    });
    Index = static_cast<int32_t>(it - items_.begin());
    return it != items_.end() && AnsiCompareText(it->text, S) == 0;
}

void TStringList::Sort()
{
    SortBy([this](int32_t a, int32_t b) {
        return AnsiCompareText(items_[static_cast<std::size_t>(a)].text, items_[static_cast<std::size_t>(b)].text) < 0;
    });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare)
{
    SortBy([&](int32_t a, int32_t b) { return Compare(this, a, b) < 0; });
}

void TStringList::SetSorted(bool Value)
{
    if (Value == sorted_)
        return;
    // Sort runs before sorted_ is set, because SortBy does nothing on a list already marked
    // sorted. Turning Sorted off keeps the current order.
    if (Value)
        Sort();
    sorted_ = Value;
}

void TStringList::Changed()
{
    // Events are held while an update is open; SetUpdateState fires them once around the outermost
    // pair.
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating)
{
    if (Updating)
        Changing();
    else
        Changed();
}

void TStringList::SetLines(std::vector<std::string> Lines)
{
    // Clear and the batch add share the update scope, so one OnChanging comes before and one
    // OnChange after replacing the text. The lines are moved into the batch rather than copied.
    UpdateScope update(*this);
    Clear();
    std::vector<Item> batch;
    batch.reserve(Lines.size());
    for (std::string& line : Lines)
        batch.push_back({std::move(line), nullptr});
    AddItems(std::move(batch));
}

void TStringList::CheckUnsorted() const
{
    if (sorted_)
        throw EStringListError("Operation not allowed on sorted string list");
}

void TStringList::InsertItem(int32_t Index, Item item)
{
    Changing();
    items_.insert(items_.begin() + Index, std::move(item));
    Changed();
}

// Adds as AddObject would item by item: in a sorted list each item goes before
// the equal ones present (dupAccept), or is dropped when one is present
// (dupIgnore), or stops the adding with an error (dupError, after the items
// that came before it). Sorting the batch once and merging it keeps this
// O(n log n) where item-by-item insertion would be quadratic.
void TStringList::AddItems(std::vector<Item> batch)
{
    if (batch.empty())
        return;
    if (!sorted_) {
        Changing();
        items_.insert(items_.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
        Changed();
        return;
    }
    std::vector<std::size_t> order(batch.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // order holds batch indexes. stable_sort keeps equal texts in batch order, so order[run] is
    // always the earliest item of its run.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return AnsiCompareText(batch[a].text, batch[b].text) < 0; });
    // Walk runs of equal items; within a run the batch order is kept.
    std::vector<std::size_t> picked;
    std::size_t firstRefused = batch.size();
    for (std::size_t run = 0, end = 0; run < order.size(); run = end) {
        const std::string& text = batch[order[run]].text;
        for (end = run + 1; end < order.size() && AnsiCompareText(batch[order[end]].text, text) == 0; ++end) {}
        if (duplicates_ == dupAccept) {
            // dupAccept takes every item of the run in reverse batch order. Item-by-item adding
            // would leave them that way, since each new equal item goes before the others: batch
            // "x","X" ends as "X","x".
            picked.insert(picked.end(), order.rbegin() + static_cast<std::ptrdiff_t>(order.size() - end),
                          order.rbegin() + static_cast<std::ptrdiff_t>(order.size() - run));
            continue;
        }
        int32_t unused;
        // With dupIgnore or dupError a run keeps at most its first item, and only when no equal
        // item is present. Every other item of the run is refused, and firstRefused records the
        // earliest refused batch index.
        const std::size_t refusedFrom = Find(text, unused) ? run : run + 1;
        if (refusedFrom == run + 1)
            picked.push_back(order[run]);
        if (refusedFrom < end)
            firstRefused = std::min(firstRefused, order[refusedFrom]);
    }
    // dupError keeps only the picked items that came before the first refused one in the batch,
    // merges them and then throws, as item-by-item adding would stop there. Example: batch c,a,A,b
    // with nothing present refuses A (index 2), so c and a are added and b is not.
    const bool refuse = duplicates_ == dupError && firstRefused < batch.size();
    if (refuse)
        std::erase_if(picked, [&](std::size_t i) { return i > firstRefused; });
    Changing();
    MergeSorted(batch, picked);
    Changed();
    if (refuse)
        throw EStringListError("String list does not allow duplicates");
}

// Merges the picked batch items (in order) into the sorted items; a picked
// item goes before equal items present.
void TStringList::MergeSorted(std::vector<Item>& batch, const std::vector<std::size_t>& picked)
{
    // picked is in ascending text order, so one pass suffices: present items that sort before each
    // picked item are moved over first, and equal ones stay after it. Batch items are moved out,
    // so batch is spent afterwards.
    std::vector<Item> merged;
    merged.reserve(items_.size() + picked.size());
    auto present = items_.begin();
    for (std::size_t i : picked) {
        while (present != items_.end() && AnsiCompareText(present->text, batch[i].text) < 0)
            merged.push_back(std::move(*present++));
        merged.push_back(std::move(batch[i]));
    }
    merged.insert(merged.end(), std::make_move_iterator(present), std::make_move_iterator(items_.end()));
    items_ = std::move(merged);
}

void TStringList::SortBy(const std::function<bool(int32_t, int32_t)>& less)
{
    // A list already marked sorted is left alone, as is one with fewer than two items; neither
    // fires any events.
    if (sorted_ || items_.size() < 2)
        return;
    Changing();
    std::vector<int32_t> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting indexes rather than items keeps items_ unchanged while less reads it by index. The
    // items are moved only once the order is final.
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (int32_t i : order)
        sorted.push_back(std::move(items_[static_cast<std::size_t>(i)]));
    items_ = std::move(sorted);
    Changed();
}
