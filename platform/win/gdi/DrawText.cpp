/*
 * Lays out text in a rectangle and draws it. StripPrefixes turns "&" prefixes into underline
 * marks, one per character. SplitParagraphs breaks the text at line ends, and Wrap and the
 * ellipsis helpers fit each line to the width. DrawTextA then either reports the size or draws
 * each line and its underlines. All steps measure through TMeasure, whose tab stops count from the
 * start of the string measured, so wrapping, alignment and drawing all use the same widths.
 */
#include "platform/win/gdi/DrawText.h"

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/FontEngine.h"
#include "platform/win/gdi/TextDraw.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace detail;

namespace {

constexpr std::string_view Ellipsis = "...";

// A line of text and which of its characters the "&" prefix underlines.
struct TLine {
    std::string text;
    // Has one entry per character of text; Slice cuts both over [from, to) and Append adds
    // unmarked characters, so "..." is never underlined.
    std::vector<bool> marks;

    TLine Slice(size_t from, size_t to) const
    {
        return TLine{text.substr(from, to - from),
                     std::vector<bool>(marks.begin() + long(from), marks.begin() + long(to))};
    }
    void Append(std::string_view more)
    {
        text += more;
        marks.resize(text.size(), false);
    }
};

// Character advances with tabs expanded from the line's start.
class TMeasure {
public:
    TMeasure(TRealizedFont& font, int32_t tabWidth) : FFont(font), FTabWidth(tabWidth) {}

    std::vector<int32_t> Advances(std::string_view text) const
    {
        std::vector<int32_t> advances;
        int32_t x = 0;
        for (char c : text) {
            // A tab moves to the next multiple of the tab width, even from an exact multiple: with
            // width 64, both x 70 and x 64 go to 128. A tab width of 0 measures a tab as a glyph.
            const int32_t next = c == '\t' && FTabWidth > 0 ? (x / FTabWidth + 1) * FTabWidth
                                                            : x + FFont.Glyph(uint8_t(c)).advance;
            advances.push_back(next - x);
            x = next;
        }
        return advances;
    }

    int32_t Width(std::string_view text) const
    {
        const std::vector<int32_t> advances = Advances(text);
        int32_t width = 0;
        for (int32_t advance : advances)
            width += advance;
        return width;
    }

private:
    TRealizedFont& FFont;
    int32_t FTabWidth;
};

TLine StripPrefixes(std::string_view text, bool prefixes)
{
    TLine line;
    for (size_t i = 0; i < text.size(); ++i) {
        bool mark = false;
        if (prefixes && text[i] == '&') {
            if (++i == text.size())
                break;
            // "&&" leaves one unmarked "&", so "&File && Save" becomes "File & Save" with only F
            // underlined.
            mark = text[i] != '&';
        }
        line.text += text[i];
        line.marks.push_back(mark);
    }
    return line;
}

std::vector<TLine> SplitParagraphs(const TLine& all, bool singleLine)
{
    // In a single line, CR and LF stay as characters.
    if (singleLine)
        return all.text.empty() ? std::vector<TLine>{} : std::vector<TLine>{all};
    std::vector<TLine> lines;
    size_t start = 0;
    const std::string& text = all.text;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.push_back(all.Slice(start, end));
        start = end;
        if (start < text.size())
            start += text.compare(start, 2, "\r\n") == 0 ? 2 : 1;
    }
    return lines;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

// Greedy breaking between words.
std::vector<TLine> Wrap(const TLine& paragraph, const TMeasure& measure, int32_t width)
{
    const std::string& text = paragraph.text;
    std::vector<TLine> lines;
    size_t start = 0;
    // The do loop gives an empty paragraph one empty line.
    do {
        size_t end = start;
        while (end < text.size()) {
            size_t wordEnd = end;
            while (wordEnd < text.size() && IsSpace(text[wordEnd]))
                ++wordEnd;
            while (wordEnd < text.size() && !IsSpace(text[wordEnd]))
                ++wordEnd;
            // Each candidate is measured from the line's start, with the spaces before the word,
            // so tabs expand as they will be drawn. The first word stays even when it is wider
            // than the rectangle.
            const bool fits = measure.Width(std::string_view(text).substr(start, wordEnd - start)) <= width;
            if (!fits && end > start)
                break;
            end = wordEnd;
        }
        size_t shown = end;
        // Spaces are trimmed from the end of the shown line, and the next line starts after any
        // spaces; spaces at the start of the paragraph are kept.
        while (shown > start && IsSpace(text[shown - 1]))
            --shown;
        lines.push_back(paragraph.Slice(start, shown));
        start = end;
        while (start < text.size() && IsSpace(text[start]))
            ++start;
    } while (start < text.size());
    return lines;
}

// The longest start of `line` that, followed by `tail`, fits `width`.
size_t LongestFit(const TLine& line, std::string_view tail, const TMeasure& measure, int32_t width)
{
    size_t keep = line.text.size();
    // Drops one character at a time; gives 0 when even the tail alone is too wide.
    while (keep > 0 && measure.Width(line.text.substr(0, keep) + std::string(tail)) > width)
        --keep;
    return keep;
}

void EndEllipsis(TLine& line, const TMeasure& measure, int32_t width)
{
    if (measure.Width(line.text) <= width)
        return;
    line = line.Slice(0, LongestFit(line, Ellipsis, measure, width));
    line.Append(Ellipsis);
}

void PathEllipsis(TLine& line, const TMeasure& measure, int32_t width)
{
    const size_t slash = line.text.find_last_of('\\');
    if (measure.Width(line.text) <= width)
        return;
    if (slash == std::string::npos) {
        EndEllipsis(line, measure, width);
        return;
    }
    const TLine head = line.Slice(0, slash);
    const TLine tail = line.Slice(slash, line.text.size());
    // The tail keeps its backslash, so only the head is shortened before "...". The final
    // EndEllipsis cuts the end when the tail alone is too wide.
    const std::string kept = std::string(Ellipsis) + tail.text;
    TLine result = head.Slice(0, LongestFit(head, kept, measure, width));
    result.Append(Ellipsis);
    result.text += tail.text;
    result.marks.insert(result.marks.end(), tail.marks.begin(), tail.marks.end());
    EndEllipsis(result, measure, width);
    line = result;
}

struct TLayout {
    std::vector<TLine> lines;
    int32_t lineHeight = 0;
    int32_t widest = 0;
};

TLayout Layout(std::string_view text, UINT format, int32_t width, TRealizedFont& font, const TMeasure& measure)
{
    TLayout layout;
    const TEXTMETRICA& metrics = font.Metrics();
    // Lines are spaced by the font height, plus the external leading only with DT_EXTERNALLEADING.
    layout.lineHeight = metrics.tmHeight + ((format & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);
    const bool singleLine = format & DT_SINGLELINE;
    for (const TLine& paragraph : SplitParagraphs(StripPrefixes(text, !(format & DT_NOPREFIX)), singleLine)) {
        std::vector<TLine> lines = (format & DT_WORDBREAK) && !singleLine ? Wrap(paragraph, measure, width)
                                                                          : std::vector<TLine>{paragraph};
        for (TLine& line : lines) {
            // Ellipses are applied per line after wrapping, and DT_PATH_ELLIPSIS takes precedence;
            // the widest width is measured after the cut.
            if (format & DT_PATH_ELLIPSIS)
                PathEllipsis(line, measure, width);
            else if (format & DT_END_ELLIPSIS)
                EndEllipsis(line, measure, width);
            layout.widest = std::max(layout.widest, measure.Width(line.text));
            layout.lines.push_back(std::move(line));
        }
    }
    return layout;
}

int32_t FirstLineTop(const RECT& rect, UINT format, int32_t height)
{
    if (!(format & DT_SINGLELINE))
        return rect.top;
    // For text taller than the rectangle, DT_BOTTOM and DT_VCENTER place the top above the
    // rectangle.
    if (format & DT_BOTTOM)
        return rect.bottom - height;
    if (format & DT_VCENTER)
        return (rect.top + rect.bottom - height) / 2;
    return rect.top;
}

int32_t LineLeft(const RECT& rect, UINT format, int32_t width)
{
    // DT_CENTER takes precedence over DT_RIGHT.
    if (format & DT_CENTER)
        return (rect.left + rect.right - width) / 2;
    if (format & DT_RIGHT)
        return rect.right - width;
    return rect.left;
}

void DrawLine(TDeviceContext& context, const TLine& line, int32_t x, int32_t y, const TMeasure& measure,
              const RECT* clip)
{
    const std::vector<int32_t> advances = measure.Advances(line.text);
    // Passing the advances places each tab where TMeasure put it; the background is filled only in
    // OPAQUE mode.
    DrawTextLine(context, x, y, line.text, clip, advances.data(), context.state.bkMode == OPAQUE);
    for (size_t i = 0; i < line.text.size(); ++i) {
        // Each marked character is underlined across its own advance, starting at its x.
        if (line.marks[i])
            DrawUnderline(context, x, y, advances[i], clip);
        x += advances[i];
    }
}

} // namespace

int32_t DrawTextA(HDC dc, const char* text, int32_t count, RECT* rect, UINT format)
{
    TDeviceContext* context = FindDC(dc);
    // Null text is accepted only with count 0, which gives no lines.
    if (!context || !rect || (!text && count != 0))
        return 0;
    const std::string_view all = count < 0 ? std::string_view(text) : std::string_view(text, size_t(count));
    TRealizedFont& font = RealizedFontOf(context->state.font);
    int32_t tabChars = 8;
    if (format & DT_TABSTOP) {
        // Bits 8-15 hold the tab count and are then cleared so they aren't read as DT_NOCLIP,
        // DT_CALCRECT or the other flags there: DT_TABSTOP | 0x0400 means 4-character tabs.
        tabChars = int32_t((format >> 8) & 0xFF);
        format &= ~0xFF00u;
    }
    const int32_t tabWidth = (format & DT_EXPANDTABS) ? tabChars * font.Metrics().tmAveCharWidth : 0;
    const TMeasure measure(font, tabWidth);
    const TLayout layout = Layout(all, format, rect->right - rect->left, font, measure);
    const int32_t height = layout.lineHeight * int32_t(layout.lines.size());
    if (format & DT_CALCRECT) {
        rect->right = rect->left + layout.widest;
        rect->bottom = rect->top + height;
        return height;
    }
    const int32_t top = FirstLineTop(*rect, format, height);
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
    int32_t y = top;
    for (const TLine& line : layout.lines) {
        DrawLine(*context, line, LineLeft(*rect, format, measure.Width(line.text)), y, measure, clip);
        y += layout.lineHeight;
    }
    const bool placed = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
    // A single line placed with DT_VCENTER or DT_BOTTOM returns its bottom's offset: with rect top
    // 0, bottom 100 and height 20, DT_VCENTER puts the top at 40 and returns 60.
    return placed ? top + height - rect->top : height;
}
