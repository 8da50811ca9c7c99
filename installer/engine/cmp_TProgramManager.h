// A DDE client of Program Manager (service and topic "PROGMAN"): lists the
// groups, creates and shows a group, reads its description (a line for the
// group, then one line per item of comma-separated fields, texts in double
// quotes), replaces and adds items. Names and commands go into the macros as
// quoted arguments (a quote doubled), never into format strings, so commas,
// parentheses and "%" in them stay text.
#pragma once

#include "installer/engine/exceptions_Harvicor.h"
#include "platform/classes/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDdeClientConv;
class TStrings;

class EAIPMError : public EAI {
public:
    explicit EAIPMError(const std::string& Message = DefaultMessage(), std::string Group = "", std::string Item = "",
                        std::string Command = "");
    static std::string DefaultMessage();
    const std::string& GroupName() const { return group_; }
    const std::string& ItemName() const { return item_; }
    const std::string& Command() const { return command_; }

private:
    std::string group_, item_, command_;
};
class EAIPMCannotOpen : public EAIPMError {
public:
    using EAIPMError::EAIPMError;
};
class EAIPMCannotOpenGroup : public EAIPMError {
public:
    using EAIPMError::EAIPMError;
};
class EAIPMCannotCreateGroup : public EAIPMError {
public:
    using EAIPMError::EAIPMError;
};
class EAIPMCannotAddItem : public EAIPMError {
public:
    using EAIPMError::EAIPMError;
};
class EAIPMCannotReplaceItem : public EAIPMError {
public:
    using EAIPMError::EAIPMError;
};

// Text as one argument of a Program Manager macro: empty stays empty, any
// other text is quoted with its quotes doubled.
std::string MacroArgument(const std::string& Text);
// The comma-separated fields of a description line; a quoted field keeps its
// commas and loses its quotes.
std::vector<std::string> DescriptionFields(const std::string& Line);

class TProgramManager : public TComponent {
public:
    explicit TProgramManager(TComponent* AOwner);
    ~TProgramManager() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    virtual void Open();
    void GetGroups(TStrings* List);
    void CreateGroup(const std::string& Name);
    void LoadGroup(const std::string& Name);
    const std::string& CurrentGroup() const { return group_; }
    const std::vector<std::string>& GroupLines() const { return lines_; }

    int32_t ItemCount() const;
    // Field N (from 1) of item Item (from 1); empty outside the description.
    std::string ItemField(int32_t Item, int32_t N) const;
    std::string ItemName(int32_t Item) const { return ItemField(Item, 1); }
    std::string ItemCommand(int32_t Item) const { return ItemField(Item, 2); }
    std::string ItemDefaultDir(int32_t Item) const { return ItemField(Item, 3); }
    std::string ItemIconPath(int32_t Item) const { return ItemField(Item, 4); }
    std::string ItemX(int32_t Item) const { return ItemField(Item, 5); }
    std::string ItemY(int32_t Item) const { return ItemField(Item, 6); }
    std::string ItemIconIndex(int32_t Item) const { return ItemField(Item, 7); }
    std::string ItemHotKey(int32_t Item) const { return ItemField(Item, 8); }
    // The first item named exactly Name, or -1.
    int32_t FindItem(const std::string& Name) const;

    void ReplaceItem(const std::string& Name);
    void AddItem(const std::string& CommandLine, const std::string& Name, const std::string& HotKey,
                 const std::string& DefaultDir, int32_t IconIndex, const std::string& IconPath);

private:
    void ShowGroup();
    bool Execute(const std::string& Command);

    TDdeClientConv* conversation_;
    bool connected_ = false;
    std::string group_;
    std::vector<std::string> lines_;
};

// The one Program Manager client of the installer.
TProgramManager& ProgramManager();
