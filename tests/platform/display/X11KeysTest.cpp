/*
 * Checks how X keysyms become Windows virtual-key codes and the Windows-1252 character a key
 * types, and how an X key event's modifier mask is turned into Shift, Ctrl and Alt states. Each
 * keysym row is run through both VirtualKeyOfKeysym and Win1252OfKeysym. A virtual key of 0 with
 * no character marks a keysym that has no mapping. The modifier test reduces the list from
 * ModifiersOfKeyState to a three-character string, so each case is checked with one expectation.
 */
#include "platform/display/X11Keys.h"

#include "platform/win/user/Keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <X11/X.h>
#include <X11/keysym.h>

namespace {

// One keysym with the virtual key and the character expected from it; std::nullopt in typed means
// the key types nothing, as for F1 or the arrows.
struct KeyCase {
    unsigned long keysym;
    UINT virtualKey;
    std::optional<char> typed;
};

TEST(X11KeysTest, KeysymsBecomeVirtualKeysAndWindows1252Characters)
{
    // Keypad digits take virtual keys counted up from VK_NUMPAD0, so XK_KP_5 expects VK_NUMPAD0 +
    // 5. The 0x1000000-based values are Unicode keysyms holding the code point in their low bits.
    const KeyCase cases[] = {
        {XK_a, 'A', 'a'},
        {XK_Z, 'Z', 'Z'},
        {XK_7, '7', '7'},
        {XK_space, VK_SPACE, ' '},
        {XK_Return, VK_RETURN, '\r'},
        {XK_KP_Enter, VK_RETURN, '\r'},
        {XK_BackSpace, VK_BACK, '\b'},
        {XK_ISO_Left_Tab, VK_TAB, '\t'},
        {XK_Escape, VK_ESCAPE, '\x1B'},
        {XK_F1, VK_F1, std::nullopt},
        {XK_F12, VK_F12, std::nullopt},
        {XK_Left, VK_LEFT, std::nullopt},
        {XK_Delete, VK_DELETE, std::nullopt},
        {XK_Alt_R, VK_MENU, std::nullopt},
        {XK_Control_L, VK_CONTROL, std::nullopt},
        {XK_KP_5, VK_NUMPAD0 + 5, '5'},
        {XK_KP_Home, VK_HOME, std::nullopt},
        {XK_KP_Decimal, VK_DECIMAL, '.'},
        {XK_KP_Divide, VK_DIVIDE, '/'},
        {XK_semicolon, VK_OEM_1, ';'},
        {XK_apostrophe, VK_OEM_7, '\''},
        {XK_less, VK_OEM_102, '<'},
        // Beyond the US keys: Latin-1, the euro sign and Unicode keysyms of
        // characters Windows-1252 has in its 0x80 row; none for the others.
        {XK_eacute, VK_OEM_8, '\xE9'},
        {XK_ssharp, VK_OEM_8, '\xDF'},
        {XK_EuroSign, VK_OEM_8, '\x80'},
        {0x1000152 /* U+0152 OE */, VK_OEM_8, '\x8C'},
        {0x1002030 /* U+2030 per mille */, VK_OEM_8, '\x89'},
        {XK_Cyrillic_a, 0, std::nullopt},
        {0x1004E00 /* U+4E00 */, 0, std::nullopt},
        {XK_dead_acute, 0, std::nullopt},
        {XK_question, VK_OEM_8, '?'},
    };
    for (const KeyCase& test : cases) {
        // The keysym is streamed in hex so a failing expectation names its row.
        EXPECT_EQ(VirtualKeyOfKeysym(test.keysym), test.virtualKey) << std::hex << test.keysym;
        EXPECT_EQ(Win1252OfKeysym(test.keysym), test.typed) << std::hex << test.keysym;
    }
}

// The modifiers a key event's state holds, as "+" (held) or "-" for Shift,
// Ctrl and Alt in turn, "." for one left to the event's own key.
std::string HeldModifiers(unsigned int state, unsigned long keysym)
{
    // Slot i stands for order[i]; a slot stays "." when ModifiersOfKeyState reports nothing for
    // that key. A reported key whose virtual key is none of the three is ignored, and if one key
    // were reported twice the later entry would win.
    std::string held = "...";
    const UINT order[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    for (const TModifierKey& modifier : ModifiersOfKeyState(state, keysym))
        for (size_t i = 0; i < 3; ++i)
            if (order[i] == modifier.virtualKey)
                held[i] = modifier.down ? '+' : '-';
    return held;
}

TEST(X11KeysTest, AKeyEventsStateTellsTheModifiersHeldApartFromItsOwnKey)
{
    struct StateCase {
        unsigned int state;
        unsigned long keysym;
        const char* held;
    };
    // With its own key held, that key's slot stays ".": Shift_R under ShiftMask gives ".--".
    // XK_ISO_Level3_Shift leaves both Ctrl and Alt to the key and still reports Shift. LockMask
    // and Mod2Mask count as none of the three.
    const StateCase cases[] = {
        {0, XK_a, "---"},
        {ShiftMask, XK_a, "+--"},
        {ControlMask | Mod1Mask, XK_a, "-++"},
        {Mod5Mask, XK_e, "-++"}, // AltGr is Ctrl+Alt
        {LockMask | Mod2Mask, XK_a, "---"},
        {ShiftMask, XK_Shift_R, ".--"},
        {0, XK_Control_L, "-.-"},
        {ControlMask | Mod1Mask, XK_Alt_R, "-+."},
        {Mod5Mask, XK_ISO_Level3_Shift, "-.."},
        {ShiftMask | Mod5Mask, XK_ISO_Level3_Shift, "+.."},
    };
    for (const StateCase& test : cases)
        EXPECT_EQ(HeldModifiers(test.state, test.keysym), test.held) << std::hex << test.state << " " << test.keysym;
}

} // namespace
