#include "platform/win/user/StockIcons.h"

#include "platform/win/gdi/GdiTypes.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace detail {

namespace {

constexpr int32_t kIconSize = 32;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Whether a point (a pixel's centre) lies inside a shape.
using TShape = std::function<bool(double x, double y)>;

struct TVertex {
    double x;
    double y;
};

TShape Box(double left, double top, double right, double bottom)
{
    return [=](double x, double y) { return x > left && x < right && y > top && y < bottom; };
}

TShape Ellipse(TVertex centre, double rx, double ry)
{
    return [=](double x, double y) {
        const double dx = (x - centre.x) / rx, dy = (y - centre.y) / ry;
        return dx * dx + dy * dy <= 1;
    };
}

double Cross(TVertex o, TVertex a, TVertex b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

TShape Triangle(TVertex a, TVertex b, TVertex c)
{
    return [=](double x, double y) {
        const TVertex p{x, y};
        const double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
        return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
    };
}

TShape Union(TShape a, TShape b)
{
    return [=](double x, double y) { return a(x, y) || b(x, y); };
}

// A speech balloon with its tail at the bottom left.
TShape Balloon()
{
    return Union(Ellipse({16, 13}, 15, 12), Triangle({6, 20}, {14, 23}, {4, 31}));
}

// An icon image being drawn: everything transparent until painted.
class TIconPainter {
public:
    TIconPainter()
        : image_{TSurface(kIconSize, kIconSize, TSurfaceFormat{}), TSurface(kIconSize, kIconSize, MaskFormat())}
    {
        for (int32_t y = 0; y < kIconSize; ++y)
            for (int32_t x = 0; x < kIconSize; ++x)
                image_.mask.SetValue(x, y, 1);
    }

    // Paints the shape's pixels; those within `border` pixels of its outside
    // take the border colour.
    void Fill(const TShape& shape, COLORREF colour, COLORREF borderColour = kBlack, int32_t border = 0)
    {
        for (int32_t y = 0; y < kIconSize; ++y)
            for (int32_t x = 0; x < kIconSize; ++x)
                if (Inside(shape, x, y))
                    Set(x, y, NearOutside(shape, x, y, border) ? borderColour : colour);
    }

    // Paints the '#' of the rows, the first row's first character at (left, top).
    void Glyph(std::initializer_list<std::string_view> rows, int32_t left, int32_t top, COLORREF colour)
    {
        int32_t y = top;
        for (std::string_view row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i)
                if (row[i] == '#')
                    Set(left + int32_t(i), y, colour);
            ++y;
        }
    }

    TIconImage Take() { return std::move(image_); }

private:
    static TSurfaceFormat MaskFormat() { return TSurfaceFormat{1, false, {}}; }
    static bool Inside(const TShape& shape, int32_t x, int32_t y) { return shape(x + 0.5, y + 0.5); }

    static bool NearOutside(const TShape& shape, int32_t x, int32_t y, int32_t border)
    {
        for (int32_t dy = -border; dy <= border; ++dy)
            for (int32_t dx = -border; dx <= border; ++dx)
                if (!Inside(shape, x + dx, y + dy))
                    return true;
        return false;
    }

    void Set(int32_t x, int32_t y, COLORREF colour)
    {
        image_.colour.SetValue(x, y, image_.colour.ValueOf(colour));
        image_.mask.SetValue(x, y, 0);
    }

    TIconImage image_;
};

// A white window with a navy caption bar and a black frame, its lines two
// pixels wide so that it keeps them at half size.
TIconImage ApplicationImage()
{
    TIconPainter painter;
    painter.Fill(Box(2, 4, 30, 28), kWhite, kBlack, 2);
    painter.Fill(Box(4, 6, 28, 12), RGB(0, 0, 128));
    return painter.Take();
}

// A white cross on a red disc.
TIconImage HandImage()
{
    TIconPainter painter;
    painter.Fill(Ellipse({16, 16}, 15, 15), RGB(255, 0, 0), RGB(128, 0, 0), 1);
    painter.Fill(
        [](double x, double y) {
            const double dx = x - 16, dy = y - 16;
            const bool near = std::abs(dx) < 8 && std::abs(dy) < 8;
            return near && (std::abs(dx - dy) < 2.5 || std::abs(dx + dy) < 2.5);
        },
        kWhite);
    return painter.Take();
}

// A blue question mark in a white balloon.
TIconImage QuestionImage()
{
    TIconPainter painter;
    painter.Fill(Balloon(), kWhite, kBlack, 1);
    painter.Glyph({"..######..", ".########.", "###....###", "###....###", ".......###", "......###.", ".....###..",
                   "....###...", "....###...", "..........", "....###...", "....###..."},
                  11, 6, kBlue);
    return painter.Take();
}

// A black exclamation mark on a yellow triangle.
TIconImage ExclamationImage()
{
    TIconPainter painter;
    painter.Fill(Triangle({16, 0}, {1, 30}, {31, 30}), RGB(255, 255, 0), kBlack, 1);
    painter.Glyph({".##.", "####", "####", "####", "####", ".##.", ".##.", ".##.", ".##.", "....", "....", ".##.",
                   "####", ".##."},
                  14, 11, kBlack);
    return painter.Take();
}

// A blue "i" in a white balloon.
TIconImage AsteriskImage()
{
    TIconPainter painter;
    painter.Fill(Balloon(), kWhite, kBlack, 1);
    painter.Glyph({"...###...", "...###...", ".........", ".#####...", "...###...", "...###...", "...###...",
                   "...###...", "...###...", ".#######."},
                  12, 6, kBlue);
    return painter.Take();
}

} // namespace

std::optional<TIconImage> StockIconImage(WORD id)
{
    switch (id) {
    case IDI_APPLICATION: return ApplicationImage();
    case IDI_HAND: return HandImage();
    case IDI_QUESTION: return QuestionImage();
    case IDI_EXCLAMATION: return ExclamationImage();
    case IDI_ASTERISK: return AsteriskImage();
    default: return std::nullopt;
    }
}

} // namespace detail
