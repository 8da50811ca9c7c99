/*
 * Implements the one-line edit and the multi-line memo as owner-drawn controls. TEditText holds
 * the text with an anchor and a caret, and neither ever sits between a CR and its LF. Keyboard,
 * mouse and clipboard edits all run through UserEdit, which edits a copy and then commits it with
 * SetText; the CM_TEXTCHANGED handling in WndProc then lays the text out again and fires Change.
 * Layout cuts the text into visual lines (start and length) at CR LF and at word-wrap points;
 * painting, caret placement, hit testing and scrolling all read those lines. TMemoStrings lets
 * TMemo's Lines read and write the same text, and uses the text version to tell when its split
 * copy is stale.
 */
#include "platform/classes/controls/Edit.h"

#include "platform/classes/controls/ControlPaint.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/graphics/Clipboard.h"
#include "platform/classes/graphics/GraphicsTypes.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/TextDraw.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/Timers.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowStyles.h"

#include <algorithm>

namespace {

// The id that WM_TIMER checks to tell the caret blink apart from other timers; the blink period is
// in milliseconds.
constexpr UINT CaretTimerId = 0x5C02;
constexpr UINT CaretBlinkTime = 530;
// Gap in pixels between the client edge and the text, used by TextArea.
constexpr int32_t MarginX = 2;
constexpr int32_t MarginY = 1;
// The character codes WM_CHAR delivers for Ctrl+C, Ctrl+V and Ctrl+X.
constexpr char CtrlC = 3, CtrlV = 22, CtrlX = 24;

// The separator set shared by word moves, wrapping, double-click and end-of-line hit testing.
bool IsBlank(char C)
{
    return C == ' ' || C == '\t' || C == '\r' || C == '\n';
}

// The memo's lines as a string list over its text. The lines are kept split
// for as long as the text is the one they came from, so reading and adding
// never split the text again. A line added outside an update goes on the end
// of the text; any other change writes the text, the lines joined with CR LF
// (and one more after an empty last line, which the text would otherwise not
// hold), or once at the end of an update.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomEdit& Memo) : memo_(Memo) {}

    // Goes through Lines(), so it splits the text again first if the text changed since the last
    // split.
    int32_t Count() const override { return int32_t(Lines().size()); }
    std::string Strings(int32_t Index) const override
    {
        CheckIndex(Index, Count());
        return Lines()[size_t(Index)];
    }
    void Clear() override { SetLines({}); }
    void Delete(int32_t Index) override
    {
        CheckIndex(Index, Count());
        // Count() above has already re-split lines_ if the text moved on, so the erase works on
        // current lines.
        lines_.erase(lines_.begin() + Index);
        Changed();
    }
    void Insert(int32_t Index, const std::string& S) override
    {
        CheckIndex(Index, Count() + 1);
        // Fast path: an Add outside an update only extends the text. For example, text "a" plus
        // Add("b") appends "\r\nb" and leaves the rest as it is.
        if (Index == Count() && UpdateCount() == 0) {
            Append(S);
            return;
        }
        lines_.insert(lines_.begin() + Index, S);
        Changed();
    }

protected:
    void SetLines(std::vector<std::string> Lines) override
    {
        lines_ = std::move(Lines);
        Changed();
    }
    // Entering an update does nothing here; the edits made inside it only set pending_. Leaving
    // the update writes them once.
    void SetUpdateState(bool Updating) override
    {
        if (!Updating && pending_)
            Write();
    }

private:
    const std::vector<std::string>& Lines() const
    {
        // While pending_ is set, lines_ holds edits not yet written, and re-splitting the old text
        // would lose them.
        if (!pending_ && splitFrom_ != memo_.TextVersion()) {
            TStringList List;
            List.SetText(memo_.Text());
            lines_.clear();
            for (int32_t I = 0; I < List.Count(); ++I)
                lines_.push_back(List.Strings(I));
            splitFrom_ = memo_.TextVersion();
        }
        return lines_;
    }
    // The text as Write would make it: a break before the line unless the
    // text ends in one, and one after an empty line.
    void Append(const std::string& S)
    {
        const std::string& Text = memo_.Text();
        const bool EndsInBreak = Text.empty() || Text.back() == '\r' || Text.back() == '\n';
        // Example: text "a" with S empty gives "\r\n\r\n", which is exactly what Write produces
        // for the lines {"a", ""}.
        const std::string Tail = (EndsInBreak ? "" : "\r\n") + S + (S.empty() ? "\r\n" : "");
        lines_.push_back(S);
        // The cache is marked fresh for the version one past the current one. A line holding CR or
        // LF would split into more lines, so ~0 then forces a re-split on the next read.
        splitFrom_ = S.find_first_of("\r\n") == std::string::npos ? memo_.TextVersion() + 1 : ~uint64_t(0);
        memo_.AppendText(Tail);
    }
    void Changed()
    {
        // Inside an update the change is only recorded; Write runs when the update ends.
        pending_ = true;
        if (UpdateCount() == 0)
            Write();
    }
    void Write()
    {
        std::string Text;
        bool SplitsBack = true; // a line holding a break splits into more
        for (size_t I = 0; I < lines_.size(); ++I) {
            Text.append(I ? "\r\n" : "").append(lines_[I]);
            SplitsBack = SplitsBack && lines_[I].find_first_of("\r\n") == std::string::npos;
        }
        if (!lines_.empty() && lines_.back().empty())
            Text += "\r\n";
        pending_ = false;
        // If the version moves by one during SetText (for example when an OnChange handler reads
        // Lines), lines_ is taken as current instead of being re-split.
        splitFrom_ = memo_.TextVersion() + 1;
        memo_.SetText(Text);
        // Pins the cache to the version SetText actually left. If any line held a break, the text
        // splits differently, so ~0 forces a re-split.
        splitFrom_ = SplitsBack ? memo_.TextVersion() : ~uint64_t(0);
    }

    TCustomEdit& memo_;
    // The lines, split from the text of version splitFrom_, or changed in an
    // update and not written yet (pending_).
    mutable std::vector<std::string> lines_;
    // ~0 matches no version, so the first read always splits.
    mutable uint64_t splitFrom_ = ~uint64_t(0);
    bool pending_ = false;
};

// Registers both classes during static initialization.
const bool Registered = (RegisterClasses({&TEdit::StaticClass(), &TMemo::StaticClass()}), true);

} // namespace

const TEnumType& ScrollStyleType()
{
    static const TEnumType Type("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
    return Type;
}

const TEnumType& BorderStyleType()
{
    static const TEnumType Type("TBorderStyle", {"bsNone", "bsSingle"});
    return Type;
}

namespace detail {

// The style used when the window is created; ApplyBorderStyle below sets or clears the same bit on
// a window that already exists.
DWORD BorderExStyle(TFormBorderStyle Style)
{
    return Style == bsSingle ? WS_EX_CLIENTEDGE : 0;
}

void ApplyBorderStyle(TWinControl& Control, TFormBorderStyle Style)
{
    SetFrameStyle(Control, GWL_EXSTYLE, WS_EX_CLIENTEDGE, Style == bsSingle);
}

void TEditText::SetText(const std::string& Value)
{
    text_ = Value;
    // New text puts the selection back at the start.
    anchor_ = caret_ = 0;
}

void TEditText::Append(const std::string& Tail)
{
    text_ += Tail;
    // A CR at the end may have become the first half of a line break.
    Select(anchor_, caret_);
}

// Besides clamping to [0, size], a position between CR and LF moves back before the CR. For
// example, in "a\r\nb" position 2 becomes 1.
int32_t TEditText::Clamp(int32_t Position) const
{
    Position = std::clamp(Position, 0, int32_t(text_.size()));
    if (Position > 0 && Position < int32_t(text_.size()) && text_[size_t(Position) - 1] == '\r' &&
        text_[size_t(Position)] == '\n')
        --Position;
    return Position;
}

void TEditText::Select(int32_t Anchor, int32_t Caret)
{
    anchor_ = Clamp(Anchor);
    caret_ = Clamp(Caret);
}

// Kept is the count of characters outside the selection. MaxLength 0 means no limit. Otherwise
// only MaxLength - Kept characters of Value go in: with MaxLength 5, text "abcd" and nothing
// selected, typing "xy" inserts "x". Afterwards the caret sits after the inserted text with the
// selection empty.
void TEditText::Replace(const std::string& Value, int32_t MaxLength)
{
    const int32_t Start = SelStart();
    const int32_t Kept = int32_t(text_.size()) - SelLength();
    size_t Room = Value.size();
    if (MaxLength > 0)
        Room = size_t(std::clamp(MaxLength - Kept, 0, int32_t(Value.size())));
    // For example, Room 3 on "ab\r\n" would end after the CR, so Room drops to 2.
    if (Room > 0 && Room < Value.size() && Value[Room - 1] == '\r' && Value[Room] == '\n')
        --Room; // never half a line break
    text_.replace(size_t(Start), size_t(SelLength()), Value.substr(0, Room));
    anchor_ = caret_ = Start + int32_t(Room);
}

// A CR LF counts as one step. At the end of the text the position stays put.
int32_t TEditText::Next(int32_t Position) const
{
    if (Position + 1 < int32_t(text_.size()) && text_[size_t(Position)] == '\r' && text_[size_t(Position) + 1] == '\n')
        return Position + 2;
    return std::min(Position + 1, int32_t(text_.size()));
}

int32_t TEditText::Previous(int32_t Position) const
{
    if (Position >= 2 && text_[size_t(Position) - 2] == '\r' && text_[size_t(Position) - 1] == '\n')
        return Position - 2;
    return std::max(Position - 1, 0);
}

// Skips the blanks before the position, then the word, to land on the start of the previous word.
// For example, "ab  cd" at 6 gives 4, and at 4 gives 0.
int32_t TEditText::WordLeft(int32_t Position) const
{
    while (Position > 0 && IsBlank(text_[size_t(Position) - 1]))
        --Position;
    while (Position > 0 && !IsBlank(text_[size_t(Position) - 1]))
        --Position;
    return Position;
}

// Skips to the end of the word, then past the blanks after it, to land on the start of the next
// word.
int32_t TEditText::WordRight(int32_t Position) const
{
    const int32_t Size = int32_t(text_.size());
    while (Position < Size && !IsBlank(text_[size_t(Position)]))
        ++Position;
    while (Position < Size && IsBlank(text_[size_t(Position)]))
        ++Position;
    return Position;
}

// Gives the single-line meaning of a key: up and down act like left and right, and -1 means the
// key is not a move. MoveKey overrides this for multi-line controls.
int32_t LineMoveTarget(const TEditText& Edit, WORD Key, bool Ctrl)
{
    const int32_t Caret = Edit.Caret();
    switch (Key) {
    case VK_LEFT:
    case VK_UP: return Ctrl ? Edit.WordLeft(Caret) : Edit.Previous(Caret);
    case VK_RIGHT:
    case VK_DOWN: return Ctrl ? Edit.WordRight(Caret) : Edit.Next(Caret);
    case VK_HOME: return 0;
    case VK_END: return int32_t(Edit.Text().size());
    default: return -1;
    }
}

// Backspace with nothing selected first selects one step back (a CR LF counts as one) and then
// deletes the selection; MaxLength 0 keeps the delete from being limited. Control characters other
// than backspace are ignored.
void TypeChar(TEditText& Edit, char Key, int32_t MaxLength)
{
    if (Key == '\b') {
        if (Edit.SelLength() == 0)
            Edit.MoveTo(Edit.Previous(Edit.Caret()), true);
        Edit.Replace("", 0);
    } else if (uint8_t(Key) >= 32) {
        Edit.Replace(std::string(1, Key), MaxLength);
    }
}

void DeleteForward(TEditText& Edit)
{
    if (Edit.SelLength() == 0)
        Edit.MoveTo(Edit.Next(Edit.Caret()), true);
    Edit.Replace("", 0);
}

// Returns the character boundary nearest X, switching at the midpoint between neighbouring prefix
// widths. With prefix widths 6 and 12, X=2 gives 0 (midpoint 3) and X=4 gives 1 (midpoint 9). X
// past the last midpoint gives the line's length.
int32_t CharAtX(const TTextMeasurer& Measure, const std::string& Line, int32_t X)
{
    int32_t Previous = 0;
    for (int32_t I = 1; I <= int32_t(Line.size()); ++I) {
        const int32_t Width = Measure.TextWidth(Line.c_str(), I);
        if (X < (Previous + Width + 1) / 2)
            return I - 1;
        Previous = Width;
    }
    return int32_t(Line.size());
}

// Draws the line as up to three runs (before, inside and after the selection) and moves X by each
// run's measured extent. SelFrom and SelTo are line-relative and are clamped here, so offsets from
// a selection reaching outside the line still work.
void DrawEditLine(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Line, int32_t SelFrom, int32_t SelTo)
{
    const HDC DC = Canvas.Handle();
    // Opaque so that the highlight background of the selected run gets filled.
    SetBkMode(DC, OPAQUE);
    // The current colours are saved so that they can be restored after the highlight run.
    const COLORREF Text = GetTextColor(DC), Back = GetBkColor(DC);
    SelFrom = std::clamp(SelFrom, 0, int32_t(Line.size()));
    SelTo = std::clamp(SelTo, SelFrom, int32_t(Line.size()));
    const int32_t Bounds[] = {0, SelFrom, SelTo, int32_t(Line.size())};
    for (int Part = 0; Part < 3; ++Part) {
        const int32_t Length = Bounds[Part + 1] - Bounds[Part];
        if (Length == 0)
            continue;
        const bool Selected = Part == 1;
        SetTextColor(DC, Selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : Text);
        SetBkColor(DC, Selected ? GetSysColor(COLOR_HIGHLIGHT) : Back);
        const char* Piece = Line.data() + Bounds[Part];
        TextOutA(DC, X, Y, Piece, Length);
        SIZE Size{};
        GetTextExtentPoint32A(DC, Piece, Length, &Size);
        X += Size.cx;
    }
    SetTextColor(DC, Text);
    SetBkColor(DC, Back);
}

} // namespace detail

const TMetaClass& TCustomEdit::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCustomEdit>("TCustomEdit", &TCustomControl::StaticClass()).Build();
    return Class;
}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner), scrollBarsFrame_(*this)
{
    SetTabStop(true);
    SetCursor(crIBeam);
    StoreBounds(0, 0, 121, 25);
    Relayout();
}

TCustomEdit::~TCustomEdit() = default;

void TCustomEdit::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.ExStyle |= detail::BorderExStyle(borderStyle_);
    // Scroll-bar styles at creation; ApplyScrollBars shows or hides them later.
    if (WantsScrollBar(true))
        Params.Style |= WS_VSCROLL;
    if (WantsScrollBar(false))
        Params.Style |= WS_HSCROLL;
}

void TCustomEdit::CreateWnd()
{
    TCustomControl::CreateWnd();
    Relayout();
}

bool TCustomEdit::WantsScrollBar(bool Vertical) const
{
    if (Vertical)
        return scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    // Word wrap never lets a line exceed the width, so it rules out the horizontal bar.
    return (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) && !wordWrap_;
}

void TCustomEdit::ApplyScrollBars()
{
    scrollBarsFrame_.Show(true, WantsScrollBar(true));
    scrollBarsFrame_.Show(false, WantsScrollBar(false));
    Relayout();
}

void TCustomEdit::SetBorderStyle(TFormBorderStyle Value)
{
    if (Value == borderStyle_)
        return;
    borderStyle_ = Value;
    detail::ApplyBorderStyle(*this, Value);
    Relayout();
}

void TCustomEdit::SetHideSelection(bool Value)
{
    hideSelection_ = Value;
    Invalidate();
}

void TCustomEdit::SetPasswordChar(char Value)
{
    passwordChar_ = Value;
    Relayout();
}

void TCustomEdit::SetSelStart(int32_t Value)
{
    edit_.Select(Value, Value);
    ScrollToCaret();
}

void TCustomEdit::SetSelLength(int32_t Value)
{
    edit_.Select(SelStart(), SelStart() + Value);
    ScrollToCaret();
}

void TCustomEdit::SelectAll()
{
    edit_.Select(0, int32_t(Text().size()));
    ScrollToCaret();
}

// A programmatic replace works even on a read-only control, and MaxLength 0 leaves it unlimited.
void TCustomEdit::SetSelText(const std::string& Value)
{
    const bool WasReadOnly = readOnly_;
    readOnly_ = false;
    UserEdit([&](detail::TEditText& E) { E.Replace(Value, 0); });
    readOnly_ = WasReadOnly;
}

void TCustomEdit::CopyToClipboard()
{
    // Never copies from a password edit, so hidden text does not reach the clipboard.
    if (SelLength() > 0 && passwordChar_ == '\0')
        Clipboard()->SetAsText(SelText());
}

void TCustomEdit::CutToClipboard()
{
    if (readOnly_ || passwordChar_ != '\0')
        return;
    CopyToClipboard();
    UserEdit([](detail::TEditText& E) { E.Replace("", 0); });
}

void TCustomEdit::PasteFromClipboard()
{
    const std::string Pasted = Clipboard()->AsText();
    // One line keeps what comes before a line break.
    const std::string Text = multiLine_ ? Pasted : Pasted.substr(0, Pasted.find_first_of("\r\n"));
    UserEdit([&](detail::TEditText& E) { E.Replace(Text, maxLength_); });
}

// Edits a copy. If the text is unchanged (only the selection moved), the copy is adopted and
// scrolled into view with no Change. Otherwise userEditing_ tells the CM_TEXTCHANGED handling to
// keep the selection already in edit_ instead of resetting it, and the guard clears the flag even
// if SetText throws.
void TCustomEdit::UserEdit(const std::function<void(detail::TEditText&)>& Edit)
{
    if (readOnly_)
        return;
    detail::TEditText Edited = edit_;
    Edit(Edited);
    if (Edited.Text() == Text()) {
        edit_ = Edited;
        ScrollToCaret();
        return;
    }
    edit_ = Edited;
    modified_ = true;
    userEditing_ = true;
    ScopeGuard endEditing([this] { userEditing_ = false; });
    SetText(Edited.Text());
}

// The window answers WM_GETTEXT from the control's text: it takes no copy
// at every change.
void TCustomEdit::TextChanged()
{
    // The version lets TMemoStrings tell whether its split lines still match the text.
    ++textVersion_;
}

void TCustomEdit::AppendText(const std::string& Tail)
{
    // An empty tail changes nothing and fires no Change.
    if (Tail.empty())
        return;
    const size_t End = Text().size();
    AppendToText(Tail);
    edit_.Append(Tail);
    // Appended text is a programmatic change, so the control counts as unmodified.
    modified_ = false;
    // The last line may go on: it is laid out again, and the new ones.
    const size_t Break = End >= 2 ? Text().rfind("\r\n", End - 2) : std::string::npos;
    LayOutFrom(Break == std::string::npos ? 0 : int32_t(Break) + 2);
    UpdateScrollBars();
    Invalidate();
    Change();
}

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::MoveCaret(int32_t Position, bool Extend)
{
    edit_.MoveTo(Position, Extend);
    ScrollToCaret();
}

std::string TCustomEdit::Shown(int32_t From, int32_t Length) const
{
    // Returns one mask character per hidden character, so widths and hit tests follow what is
    // shown.
    if (passwordChar_ != '\0')
        return std::string(size_t(Length), passwordChar_);
    return Text().substr(size_t(From), size_t(Length));
}

int32_t TCustomEdit::LineHeight() const
{
    return detail::TTextMeasurer(Font()->Handle()).TextHeight();
}

RECT TCustomEdit::TextArea() const
{
    RECT R = ClientRect();
    // The right edge never falls left of the left one, so widths are never negative.
    return {R.left + MarginX, R.top + MarginY, std::max(R.left + MarginX, R.right - MarginX), R.bottom};
}

int32_t TCustomEdit::VisibleLines() const
{
    const RECT Area = TextArea();
    return std::max(1, (Area.bottom - Area.top) / std::max(1, LineHeight()));
}

// Grows Fit while the shown prefix from Start fits within Width, then breaks after the last blank
// that fits. For example, "hello world" where only "hello wo" fits gives "hello " and "world".
// Spaces after the break stay on the earlier line, so no wrapped line starts with a space.
void TCustomEdit::WrapLine(int32_t Start, int32_t End, int32_t Width)
{
    const detail::TTextMeasurer Measure(Font()->Handle());
    while (true) {
        int32_t Fit = Start;
        while (Fit < End && Measure.TextWidth(Shown(Start, Fit + 1 - Start).c_str(), Fit + 1 - Start) <= Width)
            ++Fit;
        if (Fit >= End) {
            lines_.push_back({Start, End - Start});
            return;
        }
        // Break after the last blank that fits; a word wider than the line
        // breaks where the line is full.
        int32_t Break = Fit;
        while (Break > Start && !IsBlank(Text()[size_t(Break) - 1]))
            --Break;
        if (Break == Start)
            Break = std::max(Fit, Start + 1);
        while (Break < End && Text()[size_t(Break)] == ' ')
            ++Break;
        lines_.push_back({Start, Break - Start});
        Start = Break;
    }
}

void TCustomEdit::Relayout()
{
    LayOutFrom(0);
    ScrollToCaret();
}

// For a multi-line control with Start > 0, Start must be the start of a logical line: only the
// visual lines from there on are dropped and rebuilt, and widest_ keeps its old value and can only
// grow. A one-line control always rebuilds its single line, and that line includes any CR LF. Each
// call leaves at least one line.
void TCustomEdit::LayOutFrom(int32_t Start)
{
    const std::string& S = Text();
    if (!multiLine_ || Start == 0) {
        lines_.clear();
        widest_ = 0;
    }
    lines_.erase(std::lower_bound(lines_.begin(), lines_.end(), Start,
                                  [](const TVisualLine& Line, int32_t Position) { return Line.Start < Position; }),
                 lines_.end());
    const size_t First = lines_.size();
    if (!multiLine_) {
        lines_.push_back({0, int32_t(S.size())});
    } else {
        const RECT Area = TextArea();
        while (true) {
            const size_t Break = S.find("\r\n", Start);
            const int32_t End = int32_t(Break == std::string::npos ? S.size() : Break);
            // Empty logical lines, and every line when wrapping is off, become one visual line, so
            // an empty line still gets a row.
            if (wordWrap_ && End > int32_t(Start))
                WrapLine(int32_t(Start), End, Area.right - Area.left);
            else
                lines_.push_back({int32_t(Start), End - int32_t(Start)});
            if (Break == std::string::npos)
                break;
            Start = int32_t(Break) + 2;
        }
    }
    const detail::TTextMeasurer Measure(Font()->Handle());
    for (size_t I = First; I < lines_.size(); ++I)
        widest_ = std::max(widest_,
                           Measure.TextWidth(Shown(lines_[I].Start, lines_[I].Length).c_str(), lines_[I].Length));
}

// Returns the last visual line starting at or before Position. A position on a wrap boundary
// belongs to the next line.
int32_t TCustomEdit::LineOf(int32_t Position) const
{
    int32_t Line = 0;
    for (int32_t I = 1; I < int32_t(lines_.size()); ++I)
        if (lines_[size_t(I)].Start <= Position)
            Line = I;
    return Line;
}

int32_t TCustomEdit::XOf(int32_t Position) const
{
    const TVisualLine& Line = lines_[size_t(LineOf(Position))];
    // Clamping to the line's length makes a position past the line's end take the line's end.
    const int32_t Length = std::min(Position - Line.Start, Line.Length);
    const std::string Before = Shown(Line.Start, Length);
    // The result is in client coordinates and shifted by the horizontal scroll.
    return TextArea().left - scrollX_ + detail::TTextMeasurer(Font()->Handle()).TextWidth(Before.c_str(), Length);
}

int32_t TCustomEdit::PositionAt(int32_t X, int32_t Y) const
{
    const RECT Area = TextArea();
    // A Y above the text area counts as the row above the top. The index is then clamped to the
    // existing lines, which LayOutFrom never leaves empty.
    const int32_t Row = Y < Area.top ? -1 : (Y - Area.top) / std::max(1, LineHeight());
    const int32_t Index = std::clamp(topLine_ + Row, 0, int32_t(lines_.size()) - 1);
    const TVisualLine& Line = lines_[size_t(Index)];
    const int32_t Offset = detail::CharAtX(detail::TTextMeasurer(Font()->Handle()), Shown(Line.Start, Line.Length),
                                           X - Area.left + scrollX_);
    if (Offset < Line.Length)
        return Line.Start + Offset;
    // Past the end: the line's end, before the blanks a wrapped line ends in.
    int32_t End = Line.Start + Line.Length;
    // For example, with "ab  " wrapped before "cd", a click past the end of the first line gives
    // 2, not 4.
    if (Index + 1 < int32_t(lines_.size()) && lines_[size_t(Index) + 1].Start == End)
        while (End > Line.Start && Text()[size_t(End) - 1] == ' ')
            --End;
    return End;
}

// Scrolls only as far as needed to bring the caret's line into the visible rows. Horizontally,
// when the caret leaves the view the scroll jumps so that a quarter of the width stays as margin.
// For example, width 100, scrollX_ 0 and caret at 120 give scrollX_ 45.
void TCustomEdit::ScrollToCaret()
{
    if (lines_.empty())
        return;
    const int32_t Line = LineOf(edit_.Caret());
    const int32_t Visible = VisibleLines();
    if (Line < topLine_)
        topLine_ = Line;
    else if (Line >= topLine_ + Visible)
        topLine_ = Line - Visible + 1;
    topLine_ = std::clamp(topLine_, 0, std::max(0, int32_t(lines_.size()) - 1));
    if (!wordWrap_) {
        const RECT Area = TextArea();
        const int32_t Width = Area.right - Area.left;
        const int32_t X = XOf(edit_.Caret()) - Area.left + scrollX_;
        if (X < scrollX_)
            scrollX_ = std::max(0, X - Width / 4);
        else if (X >= scrollX_ + Width)
            scrollX_ = X - Width + Width / 4;
    } else {
        scrollX_ = 0;
    }
    // Restarts the blink so the caret shows right after it moves.
    SetCaretShown(Focused());
    UpdateScrollBars();
    Invalidate();
}

void TCustomEdit::UpdateScrollBars()
{
    if (!multiLine_)
        return;
    const int32_t Lines = int32_t(lines_.size());
    // The vertical bar counts visual lines with the visible rows as its page; the horizontal one
    // counts pixels up to the widest line.
    scrollBarsFrame_.SetRange(true, {0, Lines - 1, VisibleLines(), topLine_});
    const RECT Area = TextArea();
    scrollBarsFrame_.SetRange(false, {0, widest_, Area.right - Area.left, scrollX_});
}

void TCustomEdit::Scroll(bool Vertical, WORD Code, int32_t Track)
{
    const int32_t Page = Vertical ? VisibleLines() : TextArea().right - TextArea().left;
    // One line per step vertically; horizontally, the width of an "x".
    const int32_t Step = Vertical ? 1 : std::max(1, detail::TTextMeasurer(Font()->Handle()).TextWidth("x", 1));
    int32_t& Offset = Vertical ? topLine_ : scrollX_;
    // Vertically the last line can be scrolled to the top. Horizontally, Last stops with the
    // widest line's end at the right edge: Max 300 and page 100 give 201.
    const int32_t Last = Vertical ? int32_t(lines_.size()) - 1 : scrollBarsFrame_.Range(false).Max - Page + 1;
    switch (Code) {
    case SB_LINEUP: Offset -= Step; break;
    case SB_LINEDOWN: Offset += Step; break;
    case SB_PAGEUP: Offset -= Page; break;
    case SB_PAGEDOWN: Offset += Page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: Offset = Track; break;
    case SB_TOP: Offset = 0; break;
    case SB_BOTTOM: Offset = Last; break;
    default: return;
    }
    // Only the view moves; the caret stays where it is.
    Offset = std::clamp(Offset, 0, std::max(0, Last));
    UpdateScrollBars();
    Invalidate();
}

void TCustomEdit::SetCaretShown(bool Value)
{
    caretShown_ = Value;
    if (Value)
        StartBlinking();
}

void TCustomEdit::StartBlinking()
{
    if (!HandleAllocated())
        return;
    // Setting a timer with an id already in use replaces it, so repeated calls keep a single blink
    // timer.
    SetTimer(Handle(), CaretTimerId, CaretBlinkTime, nullptr);
    detail::MarkTimerCosmetic(Handle(), CaretTimerId);
}

// In a multi-line control, up, down and the page keys move by rows while keeping the caret's x.
// Home goes to the start of the visual line and Ctrl+Home to the text start. End asks PositionAt
// for the far right of the caret's row, which gives the line end before a wrapped line's trailing
// blanks; Ctrl+End keeps the text end. Shift extends the selection.
bool TCustomEdit::MoveKey(WORD Key, TShiftState Shift)
{
    const bool Ctrl = Shift.Contains(ssCtrl);
    const int32_t Caret = edit_.Caret();
    const int32_t Line = LineOf(Caret);
    const TVisualLine& Current = lines_[size_t(Line)];
    auto LineStep = [&](int32_t Lines) {
        const int32_t Target = std::clamp(Line + Lines, 0, int32_t(lines_.size()) - 1);
        const RECT Area = TextArea();
        return PositionAt(XOf(Caret), Area.top + (Target - topLine_) * LineHeight());
    };
    int32_t Target = detail::LineMoveTarget(edit_, Key, Ctrl);
    if (multiLine_) {
        switch (Key) {
        case VK_UP: Target = LineStep(-1); break;
        case VK_DOWN: Target = LineStep(1); break;
        case VK_PRIOR: Target = LineStep(-VisibleLines()); break;
        case VK_NEXT: Target = LineStep(VisibleLines()); break;
        case VK_HOME: Target = Ctrl ? 0 : Current.Start; break;
        case VK_END:
            if (!Ctrl)
                Target = PositionAt(INT16_MAX, TextArea().top + (Line - topLine_) * LineHeight());
            break;
        }
    }
    if (Target < 0)
        return false;
    MoveCaret(Target, Shift.Contains(ssShift));
    return true;
}

bool TCustomEdit::ClipboardKey(WORD Key, TShiftState Shift)
{
    // Shift+Delete must be tested before plain Delete, which deletes forward.
    if (Key == VK_INSERT && Shift.Contains(ssCtrl))
        CopyToClipboard();
    else if (Key == VK_INSERT && Shift.Contains(ssShift))
        PasteFromClipboard();
    else if (Key == VK_DELETE && Shift.Contains(ssShift))
        CutToClipboard();
    else if (Key == VK_DELETE)
        UserEdit([](detail::TEditText& E) { detail::DeleteForward(E); });
    else
        return false;
    return true;
}

void TCustomEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // A key already zeroed by the base handling is left alone; a key handled here is zeroed so it
    // goes no further.
    if (Key != 0 && (MoveKey(Key, Shift) || ClipboardKey(Key, Shift)))
        Key = 0;
}

void TCustomEdit::KeyPress(char& Key)
{
    TCustomControl::KeyPress(Key);
    switch (Key) {
    case '\0': return;
    case CtrlC: CopyToClipboard(); return;
    case CtrlX: CutToClipboard(); return;
    case CtrlV: PasteFromClipboard(); return;
    // Return inserts a CR LF only in a memo that wants returns, and tab likewise; otherwise both
    // are swallowed here.
    case '\r':
        if (multiLine_ && wantReturns_)
            UserEdit([this](detail::TEditText& E) { E.Replace("\r\n", maxLength_); });
        return;
    case '\t':
        if (multiLine_ && wantTabs_)
            UserEdit([this](detail::TEditText& E) { E.Replace("\t", maxLength_); });
        return;
    // TypeChar handles backspace and printable characters and ignores the rest.
    default: UserEdit([this, Key](detail::TEditText& E) { detail::TypeChar(E, Key, maxLength_); });
    }
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft) {
        if (CanFocus() && !Focused())
            SetFocus();
        MoveCaret(PositionAt(X, Y), Shift.Contains(ssShift));
        mouseSelecting_ = true;
        // Capture keeps the drag selection going when the mouse leaves the control.
        SetCapture(Handle());
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomEdit::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (mouseSelecting_)
        MoveCaret(PositionAt(X, Y), true);
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomEdit::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft && mouseSelecting_) {
        mouseSelecting_ = false;
        ReleaseCapture();
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// Selects the word around the caret together with the blanks after it. For example, "foo bar" with
// the caret at 1 selects "foo ".
void TCustomEdit::DblClick()
{
    int32_t Start = edit_.Caret();
    while (Start > 0 && !IsBlank(Text()[size_t(Start) - 1]))
        --Start;
    edit_.Select(Start, edit_.WordRight(Start));
    ScrollToCaret();
    TCustomControl::DblClick();
}

void TCustomEdit::DoEnter()
{
    if (autoSelect_ && !multiLine_)
        SelectAll();
    TCustomControl::DoEnter();
}

void TCustomEdit::Resize()
{
    TCustomControl::Resize();
    Relayout();
}

void TCustomEdit::WndProc(TMessage& Message)
{
    // The scroll-bar frame gets the first look at each message.
    if (HandleAllocated() && scrollBarsFrame_.Handle(Message))
        return;
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Arrows and characters always come here; a memo takes tab when it wants tabs and every
        // key when it wants returns.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        if (multiLine_ && wantTabs_)
            Message.Result |= DLGC_WANTTAB;
        if (multiLine_ && wantReturns_)
            Message.Result |= DLGC_WANTALLKEYS;
        return;
    case WM_TIMER:
        if (Message.WParam == CaretTimerId) {
            // Toggles the caret while focused, and stops the timer once focus is gone.
            caretShown_ = !caretShown_ && Focused();
            if (!Focused())
                KillTimer(Handle(), CaretTimerId);
            Invalidate();
            return;
        }
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The thumb position in the high word is read as signed 16-bit.
        Scroll(Message.Msg == WM_VSCROLL, LOWORD(DWORD(Message.WParam)), int16_t(HIWORD(DWORD(Message.WParam))));
        return;
    case WM_GETTEXT:
        Message.Result = detail::CopyText(Text(), PointerFromParam<char>(Message.LParam), int32_t(Message.WParam));
        return;
    case WM_GETTEXTLENGTH: Message.Result = LRESULT(Text().size()); return;
    }
    TCustomControl::WndProc(Message);
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        // Text set from outside resets the selection, the scroll and the modified flag. A user
        // edit keeps the state UserEdit put in edit_.
        if (!userEditing_) {
            edit_.SetText(Text());
            modified_ = false;
            topLine_ = scrollX_ = 0;
        }
        Relayout();
        Change();
        break;
    case CM_FONTCHANGED: Relayout(); break;
    case WM_SETFOCUS:
        SetCaretShown(true);
        Invalidate();
        break;
    case WM_KILLFOCUS:
        caretShown_ = false;
        mouseSelecting_ = false;
        KillTimer(Handle(), CaretTimerId);
        Invalidate();
        break;
    }
}

void TCustomEdit::Paint()
{
    TCanvas& C = *Canvas();
    const HDC DC = C.Handle();
    const RECT Area = TextArea();
    const RECT Client = ClientRect();
    // Text is clipped to the horizontal margins but uses the full client height.
    IntersectClipRect(DC, Area.left, Client.top, Area.right, Client.bottom);
    if (!Enabled())
        SetTextColor(DC, GetSysColor(COLOR_GRAYTEXT));
    const bool ShowSelection = Focused() || !hideSelection_;
    const int32_t Height = LineHeight();
    for (int32_t I = topLine_; I < int32_t(lines_.size()); ++I) {
        const int32_t Y = Area.top + (I - topLine_) * Height;
        if (Y >= Client.bottom)
            break;
        const TVisualLine& Line = lines_[size_t(I)];
        // Offsets are relative to the line and may fall outside it: a selection 3..10 on a line
        // starting at 8 passes -5 and 2, and highlights the first two characters.
        const int32_t From = ShowSelection ? SelStart() - Line.Start : 0;
        const int32_t To = ShowSelection ? SelStart() + SelLength() - Line.Start : 0;
        detail::DrawEditLine(C, Area.left - scrollX_, Y, Shown(Line.Start, Line.Length), From, To);
    }
    if (Focused() && caretShown_) {
        const int32_t X = XOf(edit_.Caret());
        const int32_t Y = Area.top + (LineOf(edit_.Caret()) - topLine_) * Height;
        // The caret is a one-pixel-wide column, inverted so it shows on any background.
        const RECT Caret{X, Y, X + 1, Y + Height};
        InvertRect(DC, &Caret);
    }
}

const TMetaClass& TEdit::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TEdit>("TEdit", &TCustomEdit::StaticClass())
                                        .Boolean("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect)
                                        .Default(true)
                                        .Enum("BorderStyle", BorderStyleType(), &TEdit::BorderStyle,
                                              &TEdit::SetBorderStyle)
                                        .Default(bsSingle)
                                        .Boolean("HideSelection", &TEdit::HideSelection, &TEdit::SetHideSelection)
                                        .Default(true)
                                        .Integer("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength)
                                        .Default(0)
                                        .Char("PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar)
                                        .Default('\0')
                                        .Boolean("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly)
                                        .Default(false)
                                        .Boolean("TabStop", &TEdit::TabStop, &TEdit::SetTabStop)
                                        .Default(true)
                                        .String("Text", &TEdit::Text, &TEdit::SetText)
                                        .Event("OnChange", static_cast<TNotifyEvent TEdit::*>(&TEdit::OnChange))
                                        .Build();
    return Class;
}

const TMetaClass& TMemo::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TMemo>("TMemo", &TCustomEdit::StaticClass())
            .Enum("BorderStyle", BorderStyleType(), &TMemo::BorderStyle, &TMemo::SetBorderStyle)
            .Default(bsSingle)
            .Boolean("HideSelection", &TMemo::HideSelection, &TMemo::SetHideSelection)
            .Default(true)
            .Object("Lines", &TMemo::Lines)
            .Integer("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength)
            .Default(0)
            .Boolean("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly)
            .Default(false)
            .Enum("ScrollBars", ScrollStyleType(), &TMemo::ScrollBars, &TMemo::SetScrollBars)
            .Default(ssNone)
            .Boolean("TabStop", &TMemo::TabStop, &TMemo::SetTabStop)
            .Default(true)
            .Boolean("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns)
            .Default(true)
            .Boolean("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs)
            .Default(false)
            .Boolean("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap)
            .Default(true)
            .Event("OnChange", static_cast<TNotifyEvent TMemo::*>(&TMemo::OnChange))
            .Build();
    return Class;
}

// lines_ is the TMemoStrings view over this memo's text. wordWrap_ is set directly, and the
// Relayout at the end lays out with it.
TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), lines_(std::make_unique<TMemoStrings>(*this))
{
    SetMultiLine(true);
    wordWrap_ = true;
    SetAutoSelect(false);
    StoreBounds(0, 0, 185, 89);
    Relayout();
}

TMemo::~TMemo() = default;

void TMemo::SetWordWrap(bool Value)
{
    if (Value == wordWrap_)
        return;
    wordWrap_ = Value;
    // ApplyScrollBars shows or hides the horizontal bar and lays out again, which rewraps the
    // text.
    ApplyScrollBars();
}

void TMemo::SetScrollBars(TScrollStyle Value)
{
    // No equality check, so the bars are always reapplied.
    scrollBars_ = Value;
    ApplyScrollBars();
}
