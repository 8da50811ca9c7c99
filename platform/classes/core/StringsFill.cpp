/*
 * Collects the new items first, then clears the target and adds them inside one update pair held
 * by UpdateScope, whose destructor ends the update on every way out.
 */
#include "platform/classes/core/StringsFill.h"

#include "platform/rtl/StringList.h"

namespace {

class UpdateScope {
public:
    explicit UpdateScope(TStrings* strings) : strings_(strings) { strings_->BeginUpdate(); }
    ~UpdateScope() { strings_->EndUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    TStrings* strings_;
};

} // namespace

void ReplaceStrings(TStrings* Strings, const std::vector<std::string>& Items)
{
    const UpdateScope update(Strings);
    Strings->Clear();
    for (const std::string& item : Items)
        Strings->Add(item);
}

void ReplaceWithNameValues(TStrings* Strings, const TStrings& Names,
                           const std::function<std::string(const std::string& Name)>& ValueOf)
{
    std::vector<std::string> items;
    // Every value is computed before Strings is touched, so a ValueOf that throws leaves the list
    // as it was.
    for (int32_t i = 0; i < Names.Count(); ++i)
        items.push_back(Names.Strings(i) + "=" + ValueOf(Names.Strings(i)));
    ReplaceStrings(Strings, items);
}
