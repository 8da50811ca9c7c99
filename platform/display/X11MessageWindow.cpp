/*
 * Shows a message box on an X server with nothing but Xlib. ShowX11Message opens its own
 * connection, takes the server's default font, builds a TMessageWindow and runs its event loop
 * until the user answers, then closes the connection. The layout is worked out once from the font
 * and the screen width, and serves both painting and hit-testing the OK button.
 */
#include "platform/display/X11MessageWindow.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonPadding = 6;
constexpr unsigned long kFace = 0xC0C0C0;
constexpr unsigned long kShadow = 0x808080;
constexpr unsigned long kHighlight = 0xFFFFFF;
constexpr unsigned long kDark = 0x000000;

// The text broken into lines at line ends and, between words, where a line
// would pass MaxWidth; a word wider than that keeps a line of its own.
std::vector<std::string> WrapLines(XFontStruct* font, const std::string& text, int maxWidth)
{
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    // Each text line is wrapped on its own; an empty one still yields an empty line, so blank
    // lines stay, and runs of spaces collapse because words are read with >>.
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        std::istringstream words(paragraph);
        std::string line;
        for (std::string word; words >> word;) {
            const std::string longer = line.empty() ? word : line + " " + word;
            // The width test is skipped for a line's first word, which is why an over-wide word
            // still gets a line of its own.
            if (!line.empty() && XTextWidth(font, longer.c_str(), int(longer.size())) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// Where the parts of the window go, in window coordinates.
struct TLayout {
    std::vector<std::string> lines;
    int lineHeight = 0;
    int ascent = 0;
    XRectangle button{};
    int width = 0;
    int height = 0;
};

// Wraps at half the screen width and sizes the window around the text; e.g. one 200-pixel line
// with ascent 11 and descent 3 gives lineHeight 14, width 224, button top 38, button height 26,
// button x (224-75)/2 = 74 and window height 76.
TLayout LayOut(XFontStruct* font, const std::string& text, int screenWidth)
{
    TLayout layout;
    layout.lines = WrapLines(font, text, screenWidth / 2);
    layout.ascent = font->ascent;
    layout.lineHeight = font->ascent + font->descent;
    // Starting at kButtonWidth keeps the window at least as wide as the button plus margins, even
    // for short text; the result is then capped at the screen width.
    int textWidth = kButtonWidth;
    for (const std::string& line : layout.lines)
        textWidth = std::max(textWidth, XTextWidth(font, line.c_str(), int(line.size())));
    layout.width = std::min(textWidth + 2 * kMargin, screenWidth);
    const int buttonTop = kMargin + int(layout.lines.size()) * layout.lineHeight + kMargin;
    const auto buttonHeight = short(layout.lineHeight + 2 * kButtonPadding);
    layout.button = {short((layout.width - kButtonWidth) / 2), short(buttonTop), kButtonWidth,
                     static_cast<unsigned short>(buttonHeight)};
    layout.height = buttonTop + buttonHeight + kMargin;
    return layout;
}

bool Inside(const XRectangle& r, int x, int y)
{
    // Half-open: the pixel just past the right or bottom edge is outside.
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

// One message window on its own connection, closed with the object.
class TMessageWindow {
public:
    TMessageWindow(Display* display, XFontStruct* font, const std::string& caption, const std::string& text)
        : display_(display), gc_(DefaultGC(display, DefaultScreen(display))), font_(font),
          layout_(LayOut(font, text, DisplayWidth(display, DefaultScreen(display))))
    {
        Create(caption);
    }
    // Only the window is released; the connection and the font stay with ShowX11Message.
    ~TMessageWindow() { XDestroyWindow(display_, window_); }
    TMessageWindow(const TMessageWindow&) = delete;
    TMessageWindow& operator=(const TMessageWindow&) = delete;

    // Handles events until the user has answered.
    void Wait()
    {
        for (bool answered = false; !answered;) {
            XEvent event;
            XNextEvent(display_, &event);
            answered = Handle(event);
        }
    }

private:
    void Create(const std::string& caption)
    {
        const int screen = DefaultScreen(display_);
        const int left = (DisplayWidth(display_, screen) - layout_.width) / 2;
        const int top = (DisplayHeight(display_, screen) - layout_.height) / 2;
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), left, top, unsigned(layout_.width),
                                      unsigned(layout_.height), 0, Pixel(kDark), Pixel(kFace));
        XStoreName(display_, window_, caption.c_str());
        XSizeHints hints{};
        // Equal minimum and maximum sizes tell the window manager the window can't be resized.
        hints.flags = PPosition | PMinSize | PMaxSize;
        hints.x = left;
        hints.y = top;
        hints.min_width = hints.max_width = layout_.width;
        hints.min_height = hints.max_height = layout_.height;
        XSetWMNormalHints(display_, window_, &hints);
        // With WM_DELETE_WINDOW registered, the close button arrives as a ClientMessage, which
        // Handle treats as an answer.
        deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display_, window_, &deleteWindow_, 1);
        XSelectInput(display_, window_,
                     ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
        XMapRaised(display_, window_);
    }

    bool Handle(XEvent& event)
    {
        switch (event.type) {
        // Focus is taken once the window is mapped, so that Enter, Escape and Space reach it; a
        // failure here is absorbed by IgnoreError.
        case MapNotify: XSetInputFocus(display_, window_, RevertToParent, CurrentTime); return false;
        case Expose:
            // Only the last Expose of a series repaints, and then it repaints the whole window.
            if (event.xexpose.count == 0)
                Paint();
            return false;
        case ButtonRelease:
            // Among mouse events, only a left-button release inside the OK rectangle answers, so
            // pressing on the button and releasing off it does nothing.
            return event.xbutton.button == Button1 && Inside(layout_.button, event.xbutton.x, event.xbutton.y);
        // Index 0 gives the unshifted keysym, so Shift+Enter also answers.
        case KeyPress: return IsAnswerKey(XLookupKeysym(&event.xkey, 0));
        case ClientMessage: return Atom(event.xclient.data.l[0]) == deleteWindow_;
        default: return false;
        }
    }

    static bool IsAnswerKey(KeySym key)
    {
        return key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space;
    }

    void Paint()
    {
        XSetForeground(display_, gc_, Pixel(kDark));
        int baseline = kMargin + layout_.ascent;
        for (const std::string& line : layout_.lines) {
            XDrawString(display_, window_, gc_, kMargin, baseline, line.c_str(), int(line.size()));
            baseline += layout_.lineHeight;
        }
        PaintButton();
        XFlush(display_);
    }

    // A raised button: white top and left, grey and black bottom and right.
    void PaintButton()
    {
        const XRectangle& b = layout_.button;
        const int right = b.x + b.width - 1;
        const int bottom = b.y + b.height - 1;
        // The highlight stops one pixel short of the bottom and right edges, which the dark outer
        // lines draw.
        Line(kHighlight, b.x, b.y, right - 1, b.y);
        Line(kHighlight, b.x, b.y, b.x, bottom - 1);
        Line(kDark, b.x, bottom, right, bottom);
        Line(kDark, right, b.y, right, bottom);
        Line(kShadow, b.x + 1, bottom - 1, right - 1, bottom - 1);
        Line(kShadow, right - 1, b.y + 1, right - 1, bottom - 1);
        const std::string label = "OK";
        const int labelWidth = XTextWidth(font_, label.c_str(), int(label.size()));
        XSetForeground(display_, gc_, Pixel(kDark));
        // Centred across the button, with its baseline kButtonPadding plus the ascent below the
        // button's top, matching the height LayOut gave the button.
        XDrawString(display_, window_, gc_, b.x + (b.width - labelWidth) / 2, b.y + kButtonPadding + layout_.ascent,
                    label.c_str(), int(label.size()));
    }

    void Line(unsigned long rgb, int x1, int y1, int x2, int y2)
    {
        XSetForeground(display_, gc_, Pixel(rgb));
        XDrawLine(display_, window_, gc_, x1, y1, x2, y2);
    }

    // The screen's pixel nearest to a 0xRRGGBB colour.
    unsigned long Pixel(unsigned long rgb) const
    {
        XColor color{};
        // Multiplying each 8-bit channel by 0x101 fills X's 16-bit range: 0xFF becomes 0xFFFF and
        // 0x80 becomes 0x8080.
        color.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 0x101);
        color.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 0x101);
        color.blue = static_cast<unsigned short>((rgb & 0xFF) * 0x101);
        XAllocColor(display_, DefaultColormap(display_, DefaultScreen(display_)), &color);
        return color.pixel;
    }

    Display* display_;
    GC gc_;
    XFontStruct* font_;
    TLayout layout_;
    Window window_ = 0;
    Atom deleteWindow_ = 0;
};

// Focusing a window the window manager has just unmapped again fails with
// BadMatch, which must not end the program as Xlib's own handler would.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

bool ShowX11Message(const std::string& displayName, const std::string& caption, const std::string& text)
{
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display)
        return false;
    // The font of the default graphics context: the server's own, always there.
    XFontStruct* font = XQueryFont(display, XGContextFromGC(DefaultGC(display, DefaultScreen(display))));
    if (font) {
        // IgnoreError stays in place until after XSync, so errors from the window's requests
        // arrive while it is installed, including those from its destruction when the temporary
        // ends with the statement.
        const auto previous = XSetErrorHandler(IgnoreError);
        TMessageWindow(display, font, caption, text).Wait();
        XSync(display, False);
        XSetErrorHandler(previous);
        // Frees the structure that XQueryFont allocated.
        XFreeFontInfo(nullptr, font, 1);
    }
    XCloseDisplay(display);
    // Also false when the font couldn't be queried, in which case no window was shown.
    return font != nullptr;
}
