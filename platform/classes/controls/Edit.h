// Edit fields in the Windows 95 look: TEdit (one line) and TMemo (lines, word
// wrap, scroll bars) on TCustomEdit. The text sits on the window colour in a
// sunken client edge; the selection shows in the highlight colours while the
// field has the focus; the caret blinks on the clock. Keys and mouse as a
// Windows edit: arrows, Home/End, Ctrl+arrows by words, Shift extends the
// selection, the clipboard through Ctrl+C/X/V, Ctrl+Insert, Shift+Insert and
// Shift+Delete. Every change of the text, typed or set by code, fires
// OnChange.
#pragma once

#include "platform/classes/controls/CustomControl.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/ScrollBar.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/rtl/StringList.h"

#include <memory>
#include <vector>

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
const TEnumType& ScrollStyleType();
// bsNone and bsSingle of TFormBorderStyle: with or without the sunken edge.
const TEnumType& BorderStyleType();

namespace detail {

// The sunken edge (WS_EX_CLIENTEDGE) a control with BorderStyle bsSingle
// wears: the extended style to create its window with, and the change of a
// window already made.
DWORD BorderExStyle(TFormBorderStyle Style);
void ApplyBorderStyle(TWinControl& Control, TFormBorderStyle Style);

// The text of an edit field with its selection, between the anchor (where
// it began) and the caret; positions are byte offsets, a CR LF pair counts
// as one step.
class TEditText {
public:
    const std::string& Text() const { return text_; }
    // Puts the caret at the start.
    void SetText(const std::string& Value);
    // Tail goes on the end; the selection stays.
    void Append(const std::string& Tail);
    int32_t Caret() const { return caret_; }
    int32_t SelStart() const { return std::min(anchor_, caret_); }
    int32_t SelLength() const { return std::abs(caret_ - anchor_); }
    std::string SelText() const { return text_.substr(size_t(SelStart()), size_t(SelLength())); }
    // Both clamped to the text (and off the middle of a CR LF).
    void Select(int32_t Anchor, int32_t Caret);
    // Moves the caret; Extend keeps the anchor.
    void MoveTo(int32_t Position, bool Extend) { Select(Extend ? anchor_ : Position, Position); }
    // Replaces the selection, cut so the text stays within MaxLength (0: no
    // limit); the caret ends after the insert.
    void Replace(const std::string& Value, int32_t MaxLength);
    int32_t Next(int32_t Position) const;
    int32_t Previous(int32_t Position) const;
    // Start of the word at or before / after Position (words end at blanks).
    int32_t WordLeft(int32_t Position) const;
    int32_t WordRight(int32_t Position) const;

private:
    int32_t Clamp(int32_t Position) const;

    std::string text_;
    int32_t anchor_ = 0;
    int32_t caret_ = 0;
};

// Where a key moves the caret of a one-line field (Left/Right, Up/Down as
// they, Home/End, Ctrl for words); -1 for other keys.
int32_t LineMoveTarget(const TEditText& Edit, WORD Key, bool Ctrl);
// Typing into a field: Backspace removes the selection or the character
// before the caret, a printable character replaces the selection.
void TypeChar(TEditText& Edit, char Key, int32_t MaxLength);
// Delete: the selection, or the character after the caret.
void DeleteForward(TEditText& Edit);
// The offset in Line nearest to X pixels from its start.
int32_t CharAtX(const TTextMeasurer& Measure, const std::string& Line, int32_t X);

// Draws one line of an edit field at (X, Y): the part Selected (offsets
// within Line) in the highlight colours, the rest in the font's colour on
// the brush colour of the canvas.
void DrawEditLine(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Line, int32_t SelFrom, int32_t SelTo);

} // namespace detail

class TCustomEdit : public TCustomControl {
public:
    explicit TCustomEdit(TComponent* AOwner);
    ~TCustomEdit() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool Value) { autoSelect_ = Value; }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle Value);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool Value);
    int32_t MaxLength() const { return maxLength_; }
    void SetMaxLength(int32_t Value) { maxLength_ = std::max(Value, 0); }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char Value);
    bool Modified() const { return modified_; }
    void SetModified(bool Value) { modified_ = Value; }

    int32_t SelStart() const { return edit_.SelStart(); }
    void SetSelStart(int32_t Value);
    int32_t SelLength() const { return edit_.SelLength(); }
    void SetSelLength(int32_t Value);
    std::string SelText() const { return edit_.SelText(); }
    // Replaces the selection as typing would (ReadOnly aside).
    void SetSelText(const std::string& Value);
    void SelectAll();
    void ClearSelection() { SetSelText(""); }
    void Clear() { SetText(""); }
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    // Counts the changes of the text, so a view of it knows when it is stale.
    uint64_t TextVersion() const { return textVersion_; }
    // Tail goes on the end of the text, as code changes it (OnChange fires),
    // without setting the whole text anew: the caret, the selection and the
    // view stay, and only the last line and the new ones are laid out.
    void AppendText(const std::string& Tail);

    void WndProc(TMessage& Message) override;

    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    // The lines are wrapped again to the window's client area, which its
    // border and scroll bars make narrower than the bounds.
    void CreateWnd() override;
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void DblClick() override;
    void DoEnter() override;
    void Resize() override;
    virtual void Change();
    void TextChanged() override;

    // What a memo changes.
    void SetMultiLine(bool Value) { multiLine_ = Value; }
    bool MultiLine() const { return multiLine_; }
    bool wordWrap_ = false;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    TScrollStyle scrollBars_ = ssNone;
    // The lines as shown, and the view scrolled to the caret.
    void Relayout();
    // Lays out the text from Start, where a line of the text starts, to its
    // end after the lines shown before Start.
    void LayOutFrom(int32_t Start);
    // Shows the frame's scroll bars that ScrollBars asks for.
    void ApplyScrollBars();

private:
    struct TVisualLine {
        int32_t Start;
        int32_t Length;
    };
    bool WantsScrollBar(bool Vertical) const;
    std::string Shown(int32_t From, int32_t Length) const;
    int32_t LineHeight() const;
    int32_t VisibleLines() const;
    RECT TextArea() const;
    void WrapLine(int32_t Start, int32_t End, int32_t Width);
    int32_t LineOf(int32_t Position) const;
    int32_t XOf(int32_t Position) const;
    int32_t PositionAt(int32_t X, int32_t Y) const;
    void ScrollToCaret();
    void UpdateScrollBars();
    void Scroll(bool Vertical, WORD Code, int32_t Track);
    // A change the user made: the text with the caret where it ended.
    void UserEdit(const std::function<void(detail::TEditText&)>& Edit);
    void MoveCaret(int32_t Position, bool Extend);
    bool MoveKey(WORD Key, TShiftState Shift);
    bool ClipboardKey(WORD Key, TShiftState Shift);
    void SetCaretShown(bool Value);
    void StartBlinking();

    detail::TEditText edit_;
    detail::TWindowScrollBars scrollBarsFrame_;
    std::vector<TVisualLine> lines_;
    // The width of the widest of lines_, for the horizontal scroll bar.
    int32_t widest_ = 0;
    int32_t topLine_ = 0;
    int32_t scrollX_ = 0;
    TFormBorderStyle borderStyle_ = bsSingle;
    int32_t maxLength_ = 0;
    char passwordChar_ = '\0';
    bool autoSelect_ = true;
    bool hideSelection_ = true;
    bool readOnly_ = false;
    bool modified_ = false;
    bool multiLine_ = false;
    bool userEditing_ = false;
    bool mouseSelecting_ = false;
    bool caretShown_ = false;
    uint64_t textVersion_ = 0;
};

class TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The text's lines (broken at CR LF, not where word wrap breaks them).
    TStrings* Lines() const { return lines_.get(); }
    void SetLines(TStrings* Value) { lines_->Assign(Value); }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool Value) { wantReturns_ = Value; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool Value) { wantTabs_ = Value; }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle Value);

private:
    std::unique_ptr<TStrings> lines_;
};
