/*
 * Talks to Program Manager over one DDE conversation that opens on first use and stays open until
 * the object is destroyed. CreateGroup and LoadGroup fill the current group (group_ and lines_)
 * from Program Manager's description of it. The item accessors parse lines_. ReplaceItem and
 * AddItem act on that group, then load it again so lines_ shows the change. Each failing macro
 * raises an EAIPMError subclass that carries the group, the item and the exact command sent.
 * ProgramManager() hands out one shared instance owned by the application.
 */
#include "installer/engine/cmp_TProgramManager.h"

#include "installer/engine/cmp_TTranslator.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/DdeMan.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"

namespace {

const char* const kProgman = "PROGMAN";

std::vector<std::string> Lines(const std::string& Text)
{
    TStringList list;
    list.SetText(Text);
    std::vector<std::string> lines;
    for (int32_t i = 0; i < list.Count(); ++i)
        lines.push_back(list.Strings(i));
    return lines;
}

// Returns a reference to the one pointer, so ProgramManager() can set it and the destructor can
// clear it.
TProgramManager*& GlobalProgramManager()
{
    static TProgramManager* manager = nullptr;
    return manager;
}

// Names and commands are passed as Format arguments, never as part of the format, so a % in them
// stays plain text.
std::string Translated(const std::string& Text, std::initializer_list<TVarRec> Arguments)
{
    return Format(TranslateText(Text), Arguments);
}

} // namespace

EAIPMError::EAIPMError(const std::string& Message, std::string Group, std::string Item, std::string Command)
    : EAI(Message), group_(std::move(Group)), item_(std::move(Item)), command_(std::move(Command))
{
}

std::string EAIPMError::DefaultMessage()
{
    return TranslateText("The TProgramManager object was unable to communicate with Program Manager");
}

// Example: ab"c becomes "ab""c". An empty text stays empty, so in AddItem an empty icon path or
// directory leaves that argument blank between its commas.
std::string MacroArgument(const std::string& Text)
{
    if (Text.empty())
        return "";
    std::string quoted = "\"";
    for (const char c : Text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The vector starts with one empty field, so an empty line gives one empty field. Inside quotes, a
// doubled quote adds one quote. Example: "A, B",x,"say ""hi""" gives the fields A, B then x then
// say "hi".
std::vector<std::string> DescriptionFields(const std::string& Line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < Line.size(); ++i) {
        const char c = Line[i];
        if (c == '"' && quoted && i + 1 < Line.size() && Line[i + 1] == '"')
            fields.back() += Line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

TProgramManager::TProgramManager(TComponent* AOwner) : TComponent(AOwner), conversation_(new TDdeClientConv(this))
{
}

// Clears the shared pointer only when it points to this object, so a later ProgramManager() call
// builds a new client instead of returning a destroyed one.
TProgramManager::~TProgramManager()
{
    if (GlobalProgramManager() == this)
        GlobalProgramManager() = nullptr;
    if (connected_)
        conversation_->CloseLink();
}

const TMetaClass& TProgramManager::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TProgramManager>("TProgramManager", &TComponent::StaticClass()).Build();
    return Class;
}

// If the link fails to open, connected_ stays false, so the next call tries again.
void TProgramManager::Open()
{
    if (connected_)
        return;
    conversation_->SetConnectMode(ddeManual);
    conversation_->SetLink(kProgman, kProgman);
    if (!conversation_->OpenLink())
        throw EAIPMCannotOpen(
            TranslateText("The TProgramManager object was unable to establish a link with Program Manager"));
    connected_ = true;
}

bool TProgramManager::Execute(const std::string& Command)
{
    return conversation_->ExecuteMacro(Command, false);
}

void TProgramManager::GetGroups(TStrings* List)
{
    Open();
    List->SetText(conversation_->RequestData("Groups").value_or(""));
}

void TProgramManager::CreateGroup(const std::string& Name)
{
    Open();
    if (Name.empty())
        return;
    const std::string command = "[CreateGroup(" + MacroArgument(Name) + ")]";
    if (!Execute(command))
        throw EAIPMCannotCreateGroup(
            TranslateText("The TProgramManager object was unable to create the following program group: ") + Name, Name,
            "", command);
    LoadGroup(Name);
}

void TProgramManager::LoadGroup(const std::string& Name)
{
    Open();
    // Name may be the current group itself.
    const std::string group = Name;
    // The name is copied before the clear, because clearing would otherwise empty the name to ask
    // for. With no answer both fields stay empty and there is no current group, so ReplaceItem and
    // AddItem send nothing.
    group_.clear();
    lines_.clear();
    if (const std::optional<std::string> answer = conversation_->RequestData(group)) {
        lines_ = Lines(*answer);
        group_ = group;
    }
}

// The first description line is the group's own, and each line after it is an item. Three lines
// give two items; fewer than two give none.
int32_t TProgramManager::ItemCount() const
{
    return lines_.size() < 2 ? 0 : static_cast<int32_t>(lines_.size()) - 1;
}

std::string TProgramManager::ItemField(int32_t Item, int32_t N) const
{
    if (Item < 1 || Item > ItemCount() || N < 1)
        return "";
    const std::vector<std::string> fields = DescriptionFields(lines_[static_cast<size_t>(Item)]);
    return static_cast<size_t>(N) <= fields.size() ? fields[static_cast<size_t>(N) - 1] : "";
}

int32_t TProgramManager::FindItem(const std::string& Name) const
{
    for (int32_t item = 1; item <= ItemCount(); ++item)
        if (ItemName(item) == Name)
            return item;
    return -1;
}

// Needs an open link and a current group; both callers check these first.
void TProgramManager::ShowGroup()
{
    const std::string command = "[ShowGroup(" + MacroArgument(group_) + ",8)]";
    if (!Execute(command))
        throw EAIPMCannotOpenGroup(
            TranslateText("The TProgramManager object was unable to open the following program group: ") + group_,
            group_, "", command);
}

// The group is shown before the macro, which names no group, and is loaded again afterwards so
// that lines_ matches Program Manager.
void TProgramManager::ReplaceItem(const std::string& Name)
{
    Open();
    if (group_.empty())
        return;
    ShowGroup();
    const std::string command = "[ReplaceItem(" + MacroArgument(Name) + ")]";
    if (!Execute(command))
        throw EAIPMCannotReplaceItem(
            Translated("The TProgramManager object was unable to replace the following program item: %s"
                       " to the following group: %s",
                       {Name, group_}),
            group_, Name, command);
    LoadGroup(group_);
}

void TProgramManager::AddItem(const std::string& CommandLine, const std::string& Name, const std::string& HotKey,
                              const std::string& DefaultDir, int32_t IconIndex, const std::string& IconPath)
{
    Open();
    if (group_.empty())
        return;
    ShowGroup();
    // The arguments go in this order: command line, name, icon path, icon index, two empty
    // arguments, default directory, then the hot key unquoted as given. Example: command c:\a.exe,
    // name A, directory c:\, index 0, with an empty icon path and hot key, gives
    // [AddItem("c:\a.exe","A",,0,,,"c:\",)].
    const std::string command = "[AddItem(" + MacroArgument(CommandLine) + "," + MacroArgument(Name) + "," +
        MacroArgument(IconPath) + "," + std::to_string(IconIndex) + ",,," + MacroArgument(DefaultDir) + "," + HotKey +
        ")]";
    if (!Execute(command))
        throw EAIPMCannotAddItem(
            TranslateText("The TProgramManager object was unable to add the following program item: ") + Name +
                Translated(" to the following group: %s. The arguments passed to  Program Manager were: %s",
                           {group_, command}),
            group_, Name, command);
    LoadGroup(group_);
}

// Made on the first call. Once the application frees it, the next call makes a new one.
TProgramManager& ProgramManager()
{
    // Owned by the application, so its link ends with the program's windows.
    if (!GlobalProgramManager())
        GlobalProgramManager() = new TProgramManager(Application);
    return *GlobalProgramManager();
}
