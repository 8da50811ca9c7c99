// The names of the components an owner holds, indexed so that finding one
// costs the same however many siblings there are. Names match without
// regard to ASCII case, as SameText compares them; empty names are not kept.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

class TComponent;

class TComponentNames {
public:
    void Add(std::string_view Name, TComponent* Component);
    // Forgets Name only while it still stands for Component.
    void Remove(std::string_view Name, TComponent* Component);
    TComponent* Find(std::string_view Name) const;

private:
    std::unordered_map<std::string, TComponent*> byName_;
};
