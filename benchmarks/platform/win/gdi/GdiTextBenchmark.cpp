// Drawing a line of 40 characters in Liberation Sans once its glyphs are cached.
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/TextDraw.h"

#include <benchmark/benchmark.h>

namespace {

void TextOutFortyCharacters(benchmark::State& state)
{
    const HDC dc = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateCompatibleBitmap(0, 400, 20);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    // A negative height asks for a character height of 11 logical units rather than a cell height.
    const HFONT font = CreateFontA(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    const HGDIOBJ oldFont = SelectObject(dc, font);
    const char text[] = "Track 07  The Long Way Home      (4:33) ";
    // Keeps the literal in step with the length 40 passed to TextOutA.
    static_assert(sizeof(text) - 1 == 40);
    // An untimed first call, so glyph caching happens before the measured calls.
    TextOutA(dc, 0, 0, text, 40);
    for (auto _ : state)
        TextOutA(dc, 0, 0, text, 40);
    // The original font and bitmap go back into the DC before their replacements are deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(TextOutFortyCharacters);

} // namespace
