/*
 * Keeps a held flag and a toggled flag for each of 256 virtual keys, and turns key messages into
 * the characters TranslateMessage posts. The message queue feeds every message it removes to
 * NoteKeyMessage, so this state follows the order in which messages are retrieved. A key message
 * with a nonzero scan code goes to the installed layout when one is installed. Otherwise a
 * built-in table reads Shift, Control and Caps Lock from the same state.
 */
#include "platform/win/user/Keyboard.h"

#include <array>

namespace {

// Indexed by the low byte of the virtual-key code; toggled flips on each fresh press, which gives
// Caps Lock its on/off state.
struct KeyState {
    std::array<bool, 256> down{};
    std::array<bool, 256> toggled{};
};

KeyState& Keys()
{
    static KeyState keys;
    return keys;
}

detail::TKeyboardLayout& InstalledLayout()
{
    static detail::TKeyboardLayout layout;
    return layout;
}

// The mask keeps any code inside the 256-entry table, so VK_SHIFT | 0x100 reads VK_SHIFT's slot.
bool IsDown(UINT key)
{
    return Keys().down[key & 0xFF];
}

// The unshifted and shifted characters of the punctuation keys.
std::optional<char> Punctuation(UINT key, bool shift)
{
    struct Pair {
        UINT key;
        char plain;
        char shifted;
    };
    static constexpr Pair pairs[] = {
        {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
        {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
        {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
    };
    for (const Pair& pair : pairs)
        if (pair.key == key)
            return shift ? pair.shifted : pair.plain;
    return std::nullopt;
}

std::optional<char> NumpadCharacter(UINT key)
{
    // The pad digits are consecutive codes, so VK_NUMPAD7 gives '0' + 7 = '7'.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return char('0' + (key - VK_NUMPAD0));
    switch (key) {
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: return std::nullopt;
    }
}

} // namespace

int16_t GetKeyState(int32_t virtualKey)
{
    UINT key = UINT(virtualKey) & 0xFF;
    // Bit 15 (which makes the result negative) while held, bit 0 while toggled: Caps Lock toggled
    // on and held reads 0x8001, toggled on and released reads 1.
    return int16_t((Keys().down[key] ? 0x8000 : 0) | (Keys().toggled[key] ? 1 : 0));
}

namespace detail {

void NoteKeyMessage(const MSG& msg)
{
    UINT key = msg.wParam & 0xFF;
    bool pressed = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool released = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    // A press of a key already down is an auto-repeat and does not toggle again; messages other
    // than key down/up change nothing.
    if (pressed && !Keys().down[key])
        Keys().toggled[key] = !Keys().toggled[key];
    if (pressed || released)
        Keys().down[key] = pressed;
}

std::optional<char> CharacterOfKey(UINT key)
{
    bool shift = IsDown(VK_SHIFT);
    bool control = IsDown(VK_CONTROL);
    if (key >= 'A' && key <= 'Z') {
        // Control turns a letter into its control code: Ctrl+C gives 'C' - 'A' + 1 = 3.
        if (control)
            return char(key - 'A' + 1);
        // Shift and Caps Lock cancel each other: either alone gives upper case, both give lower;
        // key + 32 is the lower-case letter.
        bool upper = shift != ((GetKeyState(VK_CAPITAL) & 1) != 0);
        return char(upper ? key : key + 32);
    }
    if (control)
        return std::nullopt;
    if (key >= '0' && key <= '9')
        return shift ? ")!@#$%^&*("[key - '0'] : char(key);
    switch (key) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return '\x1B';
    default: break;
    }
    if (std::optional<char> numpad = NumpadCharacter(key))
        return numpad;
    return Punctuation(key, shift);
}

std::optional<char> CharacterOfKeyMessage(const MSG& msg)
{
    // Bits 16-23 of lParam; when the scan code is zero or no layout is installed, the built-in
    // table decides.
    UINT scanCode = (DWORD(msg.lParam) >> 16) & 0xFF;
    if (scanCode && InstalledLayout())
        return InstalledLayout()(msg.wParam, scanCode);
    return CharacterOfKey(msg.wParam);
}

void InstallKeyboardLayout(TKeyboardLayout layout)
{
    InstalledLayout() = std::move(layout);
}

} // namespace detail
