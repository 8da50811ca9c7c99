// A file container the user may choose in the wizard by its group name.
#pragma once

#include "installer/engine/cmp_TFileContainer.h"

#include <string>

class TInstallFileGroup : public TFileContainer {
public:
    explicit TInstallFileGroup(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    const std::string& GroupName() const { return groupName_; }
    void SetGroupName(const std::string& Value) { groupName_ = Value; }

private:
    // "Group #" + the number of groups of its container at construction.
    std::string groupName_ = "Unnamed File Group";
};
