// Lists of strings with an object beside each: TStrings is the abstract list
// that edits, list boxes and memos implement; TStringList keeps its own items
// and can keep them sorted. Comparisons ignore case as AnsiCompareText does.
// Nothing here owns the objects.
#pragma once

#include "platform/rtl/Lists.h"
#include "platform/rtl/Persistent.h"

#include <cstdint>
#include <string>
#include <vector>

class TStream;

class TStrings : public TPersistent {
public:
    std::string ClassName() const override { return "TStrings"; }

    // What a descendant implements. Index errors raise EListError.
    virtual int32_t Count() const = 0;
    virtual std::string Strings(int32_t Index) const = 0;
    virtual void Clear() = 0;
    virtual void Delete(int32_t Index) = 0;
    virtual void Insert(int32_t Index, const std::string& S) = 0;
    // Deletes and inserts again, keeping the object.
    virtual void SetStrings(int32_t Index, const std::string& S);
    // A list without objects gives none and ignores them.
    virtual TObject* Objects(int32_t Index) const;
    virtual void SetObjects(int32_t Index, TObject* AObject);

    // Give the index the string got.
    virtual int32_t Add(const std::string& S);
    virtual int32_t AddObject(const std::string& S, TObject* AObject);
    virtual void InsertObject(int32_t Index, const std::string& S, TObject* AObject);
    virtual void AddStrings(TStrings* Strings);
    virtual void Exchange(int32_t Index1, int32_t Index2);
    // Both indexes are checked before anything moves.
    virtual void Move(int32_t CurIndex, int32_t NewIndex);
    // -1 when absent.
    virtual int32_t IndexOf(const std::string& S) const;
    int32_t IndexOfObject(TObject* AObject) const;

    // Items "Name=Value": Names(i) is the text before the first "=" ("" when
    // there is none); Values(Name) the text after it of the first item with
    // that name. SetValues replaces that item or adds one; an empty Value
    // deletes it.
    int32_t IndexOfName(const std::string& Name) const;
    std::string Names(int32_t Index) const;
    std::string Values(const std::string& Name) const;
    void SetValues(const std::string& Name, const std::string& Value);

    // Every item followed by CR LF. Setting splits at CR LF, CR or LF; a last
    // line without a break counts, an empty last line after a break does not.
    virtual std::string Text() const;
    virtual void SetText(const std::string& Value);
    // Items separated by commas; an item with a character <= ' ', a '"' or a
    // ',' is quoted with '"' (quotes inside doubled), and so is an empty last
    // item. Setting splits at commas and blanks outside quotes.
    std::string CommaText() const;
    void SetCommaText(const std::string& Value);

    // Replaces the items by the text of the rest of the stream (as SetText).
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToStream(TStream* Stream);
    virtual void LoadFromFile(const std::string& FileName);
    virtual void SaveToFile(const std::string& FileName);

    // Nested; SetUpdateState hears only the outermost pair.
    void BeginUpdate();
    void EndUpdate();

    // Copies the items and objects of another TStrings.
    void Assign(TPersistent* Source) override;

protected:
    int32_t UpdateCount() const { return updateCount_; }
    virtual void SetUpdateState(bool Updating);
    // Replaces every item by Lines (used by SetText and SetCommaText).
    virtual void SetLines(std::vector<std::string> Lines);
    void CheckIndex(int32_t Index, int32_t Limit) const;

private:
    int32_t updateCount_ = 0;
};

class TStringList;
// < 0, 0 or > 0 as the item at Index1 sorts before, with or after Index2.
using TStringListSortCompare = std::function<int32_t(TStringList* List, int32_t Index1, int32_t Index2)>;

// OnChanging fires before and OnChange after each change, or once around an
// outermost BeginUpdate/EndUpdate. While Sorted, items stay in AnsiCompareText
// order; Insert, SetStrings and Move then raise EStringListError "Operation not
// allowed on sorted string list", and Duplicates decides what Add does with an
// item equal to one present (dupError raises "String list does not allow
// duplicates"). Bulk additions (Text, CommaText, loading, AddStrings) give the
// same list as adding one by one, in O(n log n).
class TStringList : public TStrings {
public:
    std::string ClassName() const override { return "TStringList"; }

    int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
    std::string Strings(int32_t Index) const override;
    void SetStrings(int32_t Index, const std::string& S) override;
    TObject* Objects(int32_t Index) const override;
    void SetObjects(int32_t Index, TObject* AObject) override;

    int32_t Add(const std::string& S) override;
    // An item refused by dupIgnore keeps its own object.
    int32_t AddObject(const std::string& S, TObject* AObject) override;
    void AddStrings(TStrings* Strings) override;
    void Clear() override;
    void Delete(int32_t Index) override;
    void Exchange(int32_t Index1, int32_t Index2) override;
    void Insert(int32_t Index, const std::string& S) override;
    void InsertObject(int32_t Index, const std::string& S, TObject* AObject) override;
    void Move(int32_t CurIndex, int32_t NewIndex) override;
    int32_t IndexOf(const std::string& S) const override;

    // Binary search of a sorted list: true when S is present, Index its
    // position (the first of equal items with dupAccept) or where it would go.
    virtual bool Find(const std::string& S, int32_t& Index) const;
    // Both sort an unsorted list (a sorted one is left alone); equal items keep
    // their order.
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& Compare);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void Changed();
    virtual void Changing();
    void SetUpdateState(bool Updating) override;
    void SetLines(std::vector<std::string> Lines) override;

private:
    struct Item {
        std::string text;
        TObject* object = nullptr;
    };

    void CheckUnsorted() const;
    void InsertItem(int32_t Index, Item item);
    void AddItems(std::vector<Item> batch);
    void MergeSorted(std::vector<Item>& batch, const std::vector<std::size_t>& picked);
    void SortBy(const std::function<bool(int32_t, int32_t)>& less);

    std::vector<Item> items_;
    bool sorted_ = false;
    TDuplicates duplicates_ = dupIgnore;
};
