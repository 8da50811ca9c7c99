/*
 * Converts between a shortcut word and a key with its Shift, Ctrl and Alt state, and between that
 * word and the text menus show. KeyName is the one source of key names for both directions, so the
 * text ShortCutToText makes is read back by TextToShortCut; modifier prefixes print in the table's
 * order, Shift, Ctrl, Alt.
 */
#include "platform/classes/controls/MenuShortCuts.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/user/Keyboard.h"

namespace {

struct TKeyName {
    WORD Key;
    const char* Name;
};

constexpr TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},     {VK_ESCAPE, "Esc"}, {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},   {VK_END, "End"},    {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};

struct TModifier {
    TShortCut Flag;
    const char* Prefix;
};

constexpr TModifier Modifiers[] = {{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

// Letters and digits name themselves, as their virtual key codes equal their characters; F keys
// are numbered from VK_F1, so VK_F1 + 4 gives "F5". Other keys not in the table have no name.
std::string KeyName(WORD Key)
{
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
        return std::string(1, char(Key));
    if (Key >= VK_F1 && Key <= VK_F12)
        return "F" + std::to_string(Key - VK_F1 + 1);
    for (const TKeyName& Name : KeyNames)
        if (Name.Key == Key)
            return Name.Name;
    return {};
}

} // namespace

TShortCut ShortCut(WORD Key, TShiftState Shift)
{
    // A key above one byte cannot share the word with the modifier bits, so it gives no shortcut.
    if (Key & 0xFF00)
        return scNone;
    TShortCut Result = Key;
    if (Shift.Contains(ssShift))
        Result |= scShift;
    if (Shift.Contains(ssCtrl))
        Result |= scCtrl;
    if (Shift.Contains(ssAlt))
        Result |= scAlt;
    return Result;
}

void ShortCutToKey(TShortCut Value, WORD& Key, TShiftState& Shift)
{
    Key = Value & 0xFF;
    Shift = TShiftState();
    if (Value & scShift)
        Shift.Include(ssShift);
    if (Value & scCtrl)
        Shift.Include(ssCtrl);
    if (Value & scAlt)
        Shift.Include(ssAlt);
}

std::string ShortCutToText(TShortCut Value)
{
    const std::string Name = KeyName(Value & 0xFF);
    // A key without a name gives empty text even when modifiers are set.
    if (Name.empty())
        return {};
    std::string Text;
    for (const TModifier& Modifier : Modifiers)
        if (Value & Modifier.Flag)
            Text += Modifier.Prefix;
    return Text + Name;
}

TShortCut TextToShortCut(const std::string& Text)
{
    TShortCut Flags = scNone;
    std::string Rest = Text;
    // Strips prefixes in any order and case until a pass finds none. A prefix must be followed by
    // more text: "ctrl+shift+s" gives Ctrl and Shift with "s" left, but "Ctrl+" alone keeps its
    // text.
    for (bool Found = true; Found;) {
        Found = false;
        for (const TModifier& Modifier : Modifiers) {
            const std::string Prefix = Modifier.Prefix;
            if (Rest.size() > Prefix.size() && SameText(Rest.substr(0, Prefix.size()), Prefix)) {
                Flags |= Modifier.Flag;
                Rest.erase(0, Prefix.size());
                Found = true;
            }
        }
    }
    // Tries every one-byte key through KeyName; an unknown name gives scNone even when prefixes
    // matched.
    for (WORD Key = 1; Key <= 0xFF; ++Key)
        if (const std::string Name = KeyName(Key); !Name.empty() && SameText(Name, Rest))
            return TShortCut(Flags | Key);
    return scNone;
}
