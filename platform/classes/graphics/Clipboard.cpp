/*
 * Wraps the system clipboard in one shared instance whose Open and Close nest by count. Writing
 * calls open it for their own length through TOpened, even inside an outer Open. Text goes through
 * a global block as CF_TEXT; graphics and pictures go through their own clipboard-format save and
 * load.
 */
#include "platform/classes/graphics/Clipboard.h"

#include "platform/classes/graphics/Picture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/kernel/GlobalMemory.h"
#include "platform/win/user/ClipboardApi.h"

#include <cstring>

namespace {

// Open for the length of one call.
class TOpened {
public:
    explicit TOpened(TClipboard& clipboard) : FClipboard(clipboard) { FClipboard.Open(); }
    ~TOpened() { FClipboard.Close(); }
    TOpened(const TOpened&) = delete;
    TOpened& operator=(const TOpened&) = delete;

private:
    TClipboard& FClipboard;
};

} // namespace

TClipboard* Clipboard()
{
    // One instance for the program, made on the first call.
    static TClipboard clipboard;
    return &clipboard;
}

void TClipboard::Open()
{
    // Only the first Open opens the clipboard, and a failure throws before the count rises. Two
    // Opens and one Close leave it open.
    if (FOpenCount == 0 && !OpenClipboard(0))
        throw Exception("Cannot open clipboard");
    ++FOpenCount;
}

void TClipboard::Close()
{
    // A Close with nothing open is ignored.
    if (FOpenCount == 0)
        return;
    if (--FOpenCount == 0)
        CloseClipboard();
}

void TClipboard::Clear()
{
    TOpened opened(*this);
    EmptyClipboard();
}

bool TClipboard::HasFormat(uint16_t Format) const
{
    return IsClipboardFormatAvailable(Format);
}

int32_t TClipboard::FormatCount() const
{
    int32_t count = 0;
    // Counts by walking the enumeration to its zero end.
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format))
        ++count;
    return count;
}

uint16_t TClipboard::Formats(int32_t Index) const
{
    UINT format = EnumClipboardFormats(0);
    for (int32_t i = 0; format && i < Index; ++i)
        format = EnumClipboardFormats(format);
    // An Index at or past the number of formats reaches the zero end and throws.
    if (!format)
        throw EListError::IndexOutOfBounds(Index);
    return uint16_t(format);
}

std::string TClipboard::AsText() const
{
    const HANDLE data = GetClipboardData(CF_TEXT);
    const auto* text = static_cast<const char*>(GlobalLock(data));
    if (!text)
        return {};
    // Reading stops at the first zero byte or the block's end, whichever comes first.
    const std::string result(text, strnlen(text, GlobalSize(data)));
    GlobalUnlock(data);
    return result;
}

void TClipboard::SetAsText(const std::string& Value)
{
    // The block holds the text and its terminating zero, and is filled before the clipboard is
    // opened.
    const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, uint32_t(Value.size() + 1));
    std::memcpy(GlobalLock(data), Value.c_str(), Value.size() + 1);
    GlobalUnlock(data);
    TOpened opened(*this);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, data);
}

HANDLE TClipboard::GetAsHandle(uint16_t Format) const
{
    return GetClipboardData(Format);
}

void TClipboard::SetAsHandle(uint16_t Format, HANDLE Value)
{
    TOpened opened(*this);
    EmptyClipboard();
    SetClipboardData(Format, Value);
}

void TClipboard::Assign(TPersistent* Source)
{
    auto* picture = dynamic_cast<TPicture*>(Source);
    // A picture stands for its graphic. Anything that is neither goes to the base Assign.
    auto* graphic = picture ? picture->Graphic() : dynamic_cast<TGraphic*>(Source);
    if (!graphic) {
        TPersistent::Assign(Source);
        return;
    }
    uint16_t format = 0;
    HANDLE data = 0;
    HPALETTE palette = 0;
    graphic->SaveToClipboardFormat(format, data, palette);
    TOpened opened(*this);
    EmptyClipboard();
    // The graphic picks the format. The clipboard is emptied first, so only its data remains, plus
    // CF_PALETTE when it gives a palette.
    SetClipboardData(format, data);
    if (palette)
        SetClipboardData(CF_PALETTE, palette);
}

void TClipboard::AssignTo(TPersistent* Dest)
{
    const HPALETTE palette = GetClipboardData(CF_PALETTE);
    if (auto* picture = dynamic_cast<TPicture*>(Dest)) {
        for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format))
            if (TPicture::SupportsClipboardFormat(uint16_t(format))) {
                picture->LoadFromClipboardFormat(uint16_t(format), GetClipboardData(format), palette);
                return;
            }
        throw EInvalidGraphic("Unsupported clipboard format");
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(Dest)) {
        // A plain graphic gets CF_BITMAP when it is offered, otherwise CF_DIB.
        const UINT format = IsClipboardFormatAvailable(CF_BITMAP) ? CF_BITMAP : CF_DIB;
        graphic->LoadFromClipboardFormat(uint16_t(format), GetClipboardData(format), palette);
        return;
    }
    TPersistent::AssignTo(Dest);
}
