/*
 * Turns X keysyms into what the Windows-style keyboard layer expects: a virtual-key code, the
 * Windows-1252 character a keysym types, and the Shift, Ctrl and Alt state around a key event.
 * Virtual keys come first from keysym ranges that line up with Windows codes, then from the
 * NamedKeys table, and last from whether the keysym types a Windows-1252 character. Characters go
 * from keysym to Unicode code point, then through Win1252Of.
 */
#include "platform/display/X11Keys.h"

#include "platform/rtl/Charset.h"
#include "platform/win/user/Keyboard.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace {

struct KeyPair {
    unsigned long keysym;
    UINT virtualKey;
};

// VirtualKeyOfKeysym searches this table one entry at a time, and only after the letter, digit,
// function-key and keypad-digit ranges have failed, so keysyms in those ranges never reach it.
constexpr KeyPair NamedKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Clear, VK_CLEAR},
    {XK_Return, VK_RETURN},
    {XK_Pause, VK_PAUSE},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_Escape, VK_ESCAPE},
    {XK_Delete, VK_DELETE},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Begin, VK_CLEAR},
    {XK_Print, VK_SNAPSHOT},
    {XK_Insert, VK_INSERT},
    {XK_Menu, VK_APPS},
    {XK_Help, VK_HELP},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_space, VK_SPACE},
    // The keypad without Num Lock, and its operators.
    {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END},
    {XK_KP_Begin, VK_CLEAR},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Enter, VK_RETURN},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    // Punctuation where the US keyboard has it.
    {XK_semicolon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
    {XK_less, VK_OEM_102},
};

// Keysyms of Unicode characters outside Latin-1 carry the code point.
constexpr unsigned long UnicodeKeysymBase = 0x01000000;
constexpr unsigned long EuroSignKeysym = 0x20AC;

std::optional<char32_t> CodePointOfKeysym(unsigned long keysym)
{
    // Printable ASCII and Latin-1 keysyms equal their code points, e.g. XK_eacute (0xE9) gives
    // U+00E9.
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return char32_t(keysym);
    if (keysym > UnicodeKeysymBase && keysym <= UnicodeKeysymBase + 0x10FFFF)
        return char32_t(keysym - UnicodeKeysymBase);
    if (keysym == EuroSignKeysym)
        return U'\u20AC';
    switch (keysym) {
    case XK_BackSpace:
    case XK_Tab:
    case XK_Return:
    // These keysyms sit at 0xFF00 plus their control character, so masking recovers it: XK_Return
    // 0xFF0D gives 0x0D.
    case XK_Escape: return char32_t(keysym & 0x7F);
    case XK_ISO_Left_Tab:
    case XK_KP_Tab: return U'\t';
    case XK_KP_Enter: return U'\r';
    case XK_KP_Space: return U' ';
    case XK_KP_Equal: return U'=';
    default: break;
    }
    // Keypad operators and digits lie at XK_KP_Space plus their ASCII code: XK_KP_Multiply 0xFFAA
    // minus 0xFF80 is 0x2A, '*', and XK_KP_7 gives '7'.
    if (keysym >= XK_KP_Multiply && keysym <= XK_KP_9)
        return char32_t(keysym - XK_KP_Space);
    return std::nullopt;
}

} // namespace

UINT VirtualKeyOfKeysym(unsigned long keysym)
{
    // Lowercase letters map to the uppercase virtual key, e.g. XK_q (0x71) gives 'Q' (0x51);
    // uppercase letters and digits already equal their virtual keys.
    if (keysym >= XK_a && keysym <= XK_z)
        return UINT(keysym - XK_a + 'A');
    if ((keysym >= XK_A && keysym <= XK_Z) || (keysym >= XK_0 && keysym <= XK_9))
        return UINT(keysym);
    // F-keys are consecutive on both sides: XK_F5 gives VK_F1 + 4, which is VK_F5.
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return UINT(VK_F1 + (keysym - XK_F1));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return UINT(VK_NUMPAD0 + (keysym - XK_KP_0));
    for (const KeyPair& pair : NamedKeys)
        if (pair.keysym == keysym)
            return pair.virtualKey;
    // Any other key that types a Windows-1252 character, such as XK_odiaeresis, becomes VK_OEM_8;
    // everything else is 0.
    return Win1252OfKeysym(keysym) ? VK_OEM_8 : 0;
}

std::optional<char> Win1252OfKeysym(unsigned long keysym)
{
    std::optional<char32_t> codePoint = CodePointOfKeysym(keysym);
    if (!codePoint)
        return std::nullopt;
    char typed = Win1252Of(*codePoint);
    // Win1252Of marks an unmappable code point with '?', so '?' counts only when the code point
    // itself was a question mark.
    if (typed == '?' && *codePoint != U'?')
        return std::nullopt;
    return typed;
}

bool IsKeypadKeysym(unsigned long keysym)
{
    return keysym >= XK_KP_Space && keysym <= XK_KP_Equal;
}

std::vector<TModifierKey> ModifiersOfKeyState(unsigned int state, unsigned long keysym)
{
    // Mod5 is read as AltGr, which Windows reports as Ctrl and Alt held together, so it sets both.
    const bool altGr = state & Mod5Mask;
    const TModifierKey held[] = {
        {VK_SHIFT, (state & ShiftMask) != 0},
        {VK_CONTROL, (state & ControlMask) != 0 || altGr},
        {VK_MENU, (state & Mod1Mask) != 0 || altGr},
    };
    // When the event's own key is AltGr, its press or release sets Ctrl and Alt, so both are left
    // out here.
    const bool ownAltGr = keysym == XK_ISO_Level3_Shift;
    const UINT own = VirtualKeyOfKeysym(keysym);
    auto isOwn = [&](UINT virtualKey) {
        return virtualKey == own || (ownAltGr && (virtualKey == VK_CONTROL || virtualKey == VK_MENU));
    };
    std::vector<TModifierKey> modifiers;
    // A modifier matching the event's own virtual key is dropped, e.g. a Shift_L press leaves only
    // Ctrl and Alt; a keysym with virtual key 0 drops nothing.
    for (const TModifierKey& modifier : held)
        if (!isOwn(modifier.virtualKey))
            modifiers.push_back(modifier);
    return modifiers;
}
