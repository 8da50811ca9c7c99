/*
 * Tests the single-line edit and the memo by sending keys, typed characters, mouse messages and
 * clipboard commands, then reading back the text, the selection and captured pixels. The edit
 * fixture adds a focused edit holding "one two three", 13 characters with blanks at 3 and 7, and
 * Selection returns start and length as one pair for comparison. The memo fixture adds an empty
 * focused memo, and its tests check that lines and text stay one value through code, typing,
 * updates and word wrap.
 */
#include "tests/platform/classes/controls/PixelRows.h"
#include "tests/platform/classes/controls/TextControlsSupport.h"

#include "platform/classes/controls/Edit.h"
#include "platform/classes/graphics/Clipboard.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/rtl/UpdateScope.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"

namespace {

class EditTest : public TextControlsTest {
protected:
    EditTest()
    {
        Edit = Add<TEdit>(20, 20, 200, 24);
        Edit->SetText("one two three");
        Edit->SetFocus();
        Pump();
    }
    std::pair<int32_t, int32_t> Selection() const { return {Edit->SelStart(), Edit->SelLength()}; }
    TEdit* Edit;
};

} // namespace

TEST_F(EditTest, KeysMoveTheCaretAndShiftExtendsTheSelection)
{
    struct Step {
        WORD Key;
        std::vector<WORD> Held; // an initializer_list member would dangle
        int32_t SelStart;
        int32_t SelLength;
    };
    struct Case {
        const char* Name;
        int32_t Caret; // where the caret starts, nothing selected
        std::vector<Step> Steps;
    };
    // Offsets in "one two three": two starts at 4, three at 8, and the end is 13; with Shift held,
    // the anchor stays where the case began.
    const Case Cases[] = {
        {"left and right", 4, {{VK_LEFT, {}, 3, 0}, {VK_RIGHT, {}, 4, 0}, {VK_RIGHT, {}, 5, 0}}},
        {"home and end", 5, {{VK_END, {}, 13, 0}, {VK_HOME, {}, 0, 0}, {VK_LEFT, {}, 0, 0}}},
        {"shift extends both ways",
         4,
         {{VK_RIGHT, {VK_SHIFT}, 4, 1},
          {VK_RIGHT, {VK_SHIFT}, 4, 2},
          {VK_LEFT, {VK_SHIFT}, 4, 1},
          {VK_LEFT, {VK_SHIFT}, 4, 0},
          {VK_LEFT, {VK_SHIFT}, 3, 1}}},
        {"shift+end and shift+home from the middle", 4, {{VK_END, {VK_SHIFT}, 4, 9}, {VK_HOME, {VK_SHIFT}, 0, 4}}},
        {"ctrl moves by words",
         0,
         {{VK_RIGHT, {VK_CONTROL}, 4, 0},
          {VK_RIGHT, {VK_CONTROL}, 8, 0},
          {VK_RIGHT, {VK_CONTROL}, 13, 0},
          {VK_LEFT, {VK_CONTROL}, 8, 0},
          {VK_LEFT, {VK_CONTROL}, 4, 0}}},
        {"ctrl+shift selects words",
         0,
         {{VK_RIGHT, {VK_CONTROL, VK_SHIFT}, 0, 4}, {VK_RIGHT, {VK_CONTROL, VK_SHIFT}, 0, 8}}},
        {"an arrow without shift ends the selection at the caret", 4, {{VK_END, {VK_SHIFT}, 4, 9}, {VK_LEFT, {}, 12, 0}}},
    };
    // In the last case, Left starts from the selection's caret end at 13 and lands on 12, not at
    // the selection's start.
    for (const Case& C : Cases) {
        Edit->SetSelStart(C.Caret);
        for (const Step& S : C.Steps) {
            Press(S.Key, S.Held);
            EXPECT_EQ(Selection(), std::make_pair(S.SelStart, S.SelLength)) << C.Name << ", key " << S.Key;
        }
    }
}

TEST_F(EditTest, TypingReplacesTheSelectionAndBackspaceAndDeleteRemove)
{
    Edit->SetSelStart(4);
    Edit->SetSelLength(3);
    // Selecting two and typing 2 gives "one 2 three" with the caret at 5; two backspaces then
    // remove 2 and a blank, and Delete removes the blank after the caret.
    Type("2");
    EXPECT_EQ(Edit->Text(), "one 2 three");
    Type("\b\b");
    EXPECT_EQ(Edit->Text(), "one three");
    Press(VK_DELETE);
    EXPECT_EQ(Edit->Text(), "onethree");
    Press(VK_END);
    Press(VK_DELETE);
    EXPECT_EQ(Edit->Text(), "onethree");
    EXPECT_TRUE(Edit->Modified());
}

TEST_F(EditTest, OnChangeFiresForTypingAndForTextSetByCode)
{
    std::vector<std::string> Seen;
    Edit->OnChange = [&](TObject*) { Seen.push_back(Edit->Text()); };
    // Setting the text by code fires OnChange, but Modified stays false.
    Edit->SetText("by code");
    EXPECT_FALSE(Edit->Modified());
    Edit->SetSelStart(7);
    Type("!");
    Edit->SetText("by code!"); // the same text: no change
    EXPECT_EQ(Seen, (std::vector<std::string>{"by code", "by code!"}));
    // The caret of a typed change is already in place when OnChange runs.
    int32_t CaretSeen = -1;
    Edit->OnChange = [&](TObject*) { CaretSeen = Edit->SelStart(); };
    Type("?");
    // Typing ? at 8 puts the caret at 9 before the handler reads it.
    EXPECT_EQ(CaretSeen, 9);
}

TEST_F(EditTest, MaxLengthReadOnlyAndPasswordLimitWhatTheUserDoes)
{
    struct Case {
        const char* Name;
        std::function<void(TEdit&)> Set;
        std::function<void(EditTest&)> Act;
        const char* Text;
    };
    const Case Cases[] = {
        {"max length cuts typing", [](TEdit& E) { E.SetMaxLength(14); },
         [](EditTest& T) {
             T.Press(VK_END);
             // Max length 14 leaves room for one character past the 13 already there, so only a is
             // kept.
             T.Type("abc");
         },
         "one two threea"},
        {"max length cuts a paste",
         [](TEdit& E) {
             // Leaves room for two of the three pasted characters.
             E.SetMaxLength(15);
             Clipboard()->SetAsText("xyz");
         },
         [](EditTest& T) {
             T.Press(VK_END);
             T.Press(VK_INSERT, {VK_SHIFT});
         },
         "one two threexy"},
        {"a paste keeps the first line", [](TEdit&) { Clipboard()->SetAsText("ab\r\ncd"); },
         [](EditTest& T) {
             T.Press(VK_HOME);
             // Ctrl+V as a typed character; only ab, before the break, is inserted at the start.
             T.Type("\x16");
         },
         "abone two three"},
        {"read-only refuses typing, cutting and deleting", [](TEdit& E) { E.SetReadOnly(true); },
         [](EditTest& T) {
             T.Type("x\b");
             T.Press(VK_END, {VK_SHIFT});
             T.Press(VK_DELETE);
             T.Type("\x18");
         },
         "one two three"},
        {"a password field does not cut",
         [](TEdit& E) {
             // Shift+Delete is the cut key; with a password character set, it removes nothing.
             E.SetPasswordChar('*');
             E.SelectAll();
         },
         [](EditTest& T) { T.Press(VK_DELETE, {VK_SHIFT}); }, "one two three"},
    };
    // Every limit is reset and the text restored before each case, so no case carries over into
    // the next; the clipboard, though, keeps what each case put there.
    for (const Case& C : Cases) {
        Edit->SetMaxLength(0);
        Edit->SetReadOnly(false);
        Edit->SetPasswordChar('\0');
        Edit->SetText("one two three");
        C.Set(*Edit);
        C.Act(*this);
        EXPECT_EQ(Edit->Text(), C.Text) << C.Name;
    }
}

TEST_F(EditTest, ClipboardCutCopyAndPaste)
{
    Clipboard()->SetAsText("");
    Edit->SetSelStart(4);
    Edit->SetSelLength(3);
    Type("\x03"); // Ctrl+C
    EXPECT_EQ(Clipboard()->AsText(), "two");
    Press(VK_END);
    Type("\x16"); // Ctrl+V
    EXPECT_EQ(Edit->Text(), "one two threetwo");
    Press(VK_HOME);
    // Ctrl+Shift+Right from the start selects one and its blank, 0 to 4.
    Press(VK_RIGHT, {VK_CONTROL, VK_SHIFT});
    Type("\x18"); // Ctrl+X
    EXPECT_EQ(Clipboard()->AsText(), "one ");
    EXPECT_EQ(Edit->Text(), "two threetwo");
}

TEST_F(EditTest, TabbingInSelectsAllAndTheMouseSetsTheCaret)
{
    Edit->SetSelStart(2);
    auto* Other = Add<TEdit>(20, 60, 200, 24);
    Other->SetFocus();
    // Other was added after Edit, so Shift+Tab from it reaches Edit, which selects all 13
    // characters on entry.
    Press(VK_TAB, {VK_SHIFT});
    ASSERT_TRUE(Edit->Focused());
    EXPECT_EQ(Selection(), std::make_pair(0, 13));
    // A click puts the caret between characters; a drag selects.
    Other->SetFocus();
    Pump();
    // x 2 lies before the middle of the first character, so the caret goes to 0; the drag to x 198
    // of the 200-wide edit covers all the text.
    Mouse(*Edit, WM_LBUTTONDOWN, 2, 5);
    Mouse(*Edit, WM_LBUTTONUP, 2, 5);
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
    Drag(*Edit, {2, 5}, {198, 5});
    EXPECT_EQ(Selection(), std::make_pair(0, 13));
}

TEST_F(EditTest, SelectionShowsInHighlightColoursWhileFocused)
{
    Edit->SetText("MMMM");
    Edit->SetSelStart(1);
    // The middle two of four wide letters are selected, so the highlight starts after column 4.
    Edit->SetSelLength(2);
    Pump();
    detail::TSurface Capture = detail::CaptureWindow(Edit->Handle());
    // The sunken edge: shadow over black on the top rows, then white.
    EXPECT_EQ(PixelRow(Capture, 0, 0, 4), "SSSS");
    EXPECT_EQ(PixelRow(Capture, 1, 1, 4), "KKK");
    // Row 10 crosses the text; its first two columns are the left edge.
    const std::string Middle = PixelRow(Capture, 10, 0, 60);
    const size_t First = Middle.find('N');
    ASSERT_NE(First, std::string::npos) << Middle;
    EXPECT_GT(First, 4u) << Middle;       // the first M is not selected
    EXPECT_EQ(Middle.substr(0, 2), "SK"); // left edge
    // Without the focus the selection is hidden.
    Add<TEdit>(20, 60, 200, 24)->SetFocus();
    Pump();
    detail::TSurface Unfocused = detail::CaptureWindow(Edit->Handle());
    EXPECT_EQ(PixelRow(Unfocused, 10, 0, 60).find('N'), std::string::npos);
}

TEST_F(EditTest, CaretBlinksOnTheClock)
{
    Edit->SetText("");
    Pump();
    auto CaretColumn = [&] {
        detail::TSurface Capture = detail::CaptureWindow(Edit->Handle());
        return PixelRow(Capture, 10, 4, 5);
    };
    EXPECT_EQ(CaretColumn(), "K");
    // Each 530 ms on the manual clock flips the caret between drawn and hidden.
    clock.Advance(530);
    Pump();
    EXPECT_EQ(CaretColumn(), "W");
    clock.Advance(530);
    Pump();
    EXPECT_EQ(CaretColumn(), "K");
}

class MemoTest : public TextControlsTest {
protected:
    MemoTest()
    {
        Memo = Add<TMemo>(20, 20, 200, 100);
        Memo->SetFocus();
        Pump();
    }
    TMemo* Memo;
};

TEST_F(MemoTest, LinesAndTextAreOneValue)
{
    Memo->Lines()->Add("first");
    Memo->Lines()->Add("second");
    // Lines are joined with "\r\n", with no break after the last line.
    EXPECT_EQ(Memo->Text(), "first\r\nsecond");
    Memo->Lines()->Insert(1, "middle");
    Memo->Lines()->Delete(0);
    EXPECT_EQ(Memo->Text(), "middle\r\nsecond");
    // A trailing break ends the last line instead of adding an empty third one.
    Memo->SetText("a\r\nb\r\n");
    EXPECT_EQ(Memo->Lines()->Count(), 2);
    EXPECT_EQ(Memo->Lines()->Strings(1), "b");
}

TEST_F(MemoTest, EmptyLinesAddedOneByOneStay)
{
    const std::vector<std::vector<std::string>> Cases = {
        {"first", "", "third"}, {"", "second"}, {"first", ""}, {""}, {"", ""},
    };
    for (const auto& Lines : Cases) {
        Memo->Lines()->Clear();
        for (const std::string& Line : Lines)
            Memo->Lines()->Add(Line);
        std::vector<std::string> Read;
        for (int32_t I = 0; I < Memo->Lines()->Count(); ++I)
            Read.push_back(Memo->Lines()->Strings(I));
        EXPECT_EQ(Read, Lines) << "as text: " << Memo->Text();
    }
}

TEST_F(MemoTest, AnUpdateWritesTheTextOnceAtItsEnd)
{
    int32_t Changes = 0;
    Memo->OnChange = [&](TObject*) { ++Changes; };
    {
        const TUpdateScope Update(*Memo->Lines());
        for (int32_t I = 0; I < 1000; ++I)
            Memo->Lines()->Add("line " + std::to_string(I));
        Memo->Lines()->Insert(0, "top");
        Memo->Lines()->Delete(1);
        EXPECT_EQ(Changes, 0);
        EXPECT_EQ(Memo->Text(), "") << "written only when the update ends";
        EXPECT_EQ(Memo->Lines()->Count(), 1000) << "reads see the update's lines";
        EXPECT_EQ(Memo->Lines()->Strings(1), "line 1");
    }
    // Ending the scope writes the text once, firing one change.
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Memo->Lines()->Count(), 1000);
    EXPECT_EQ(Memo->Text().substr(0, 15), "top\r\nline 1\r\nli");
}

// Lines added one at a time go on the end of the text: the user's
// selection stays, and the lines wrap where the same text set at once does.
TEST_F(MemoTest, AddedLinesKeepTheSelectionAndWrapAsTheWholeText)
{
    std::string Words;
    for (int I = 0; I < 12; ++I)
        Words += "word ";
    auto* Whole = Add<TMemo>(20, 130, 200, 100);
    for (TMemo* Wrapped : {Memo, Whole})
        Wrapped->SetWordWrap(true);
    Memo->SetText("first line\r\nsecond");
    Memo->SetSelStart(3);
    Memo->SetSelLength(5);
    // Twelve words are 60 characters, long enough to wrap in the 200-wide memo; the adds must not
    // move the selection at 3 of length 5.
    for (const std::string& Line : {Words, std::string(), Words + "last"})
        Memo->Lines()->Add(Line);
    EXPECT_EQ(Memo->SelStart(), 3);
    EXPECT_EQ(Memo->SelLength(), 5);

    Whole->SetText(Memo->Text());
    // Collects the start of each shown line: Ctrl+Home, then Down until the caret stops moving on
    // the last line.
    auto LineStarts = [this](TMemo& Shown) {
        Shown.SetFocus();
        Press(VK_HOME, {VK_CONTROL});
        std::vector<int32_t> Starts{Shown.SelStart()};
        for (Press(VK_DOWN); Shown.SelStart() != Starts.back(); Press(VK_DOWN))
            Starts.push_back(Shown.SelStart());
        return Starts;
    };
    const std::vector<int32_t> Starts = LineStarts(*Memo);
    EXPECT_GT(Starts.size(), 6u) << "the long lines wrap";
    // The memo built by adds must wrap exactly like the one given the whole text at once.
    EXPECT_EQ(Starts, LineStarts(*Whole));
}

TEST_F(MemoTest, LinesFollowEveryChangeOfTheText)
{
    // The cases run in order, each on what the one before left: a break inside an added item
    // splits it into two lines, and z typed at the start joins x.
    struct Case {
        const char* Name;
        std::function<void()> Change;
        std::vector<std::string> Lines;
    } Cases[] = {
        {"text set by code", [&] { Memo->SetText("x\r\ny"); }, {"x", "y"}},
        {"an added item holding a break", [&] { Memo->Lines()->Add("a\r\nb"); }, {"x", "y", "a", "b"}},
        {"typing", [&] { Memo->Perform(WM_CHAR, 'z', 0); }, {"zx", "y", "a", "b"}},
        {"cleared", [&] { Memo->Lines()->Clear(); }, {}},
    };
    for (const Case& c : Cases) {
        c.Change();
        std::vector<std::string> Read;
        for (int32_t I = 0; I < Memo->Lines()->Count(); ++I)
            Read.push_back(Memo->Lines()->Strings(I));
        EXPECT_EQ(Read, c.Lines) << c.Name;
    }
}

TEST_F(MemoTest, WrapsWithinTheBorderAndScrollBarOfItsWindow)
{
    // Everything set before the windows exist, as a form file does.
    TForm Loaded(nullptr);
    Loaded.SetBounds(0, 0, 200, 100);
    auto* Wrapped = new TMemo(&Loaded);
    Wrapped->SetParent(&Loaded);
    Wrapped->SetBounds(8, 8, 150, 60);
    Wrapped->SetWordWrap(true);
    Wrapped->SetScrollBars(ssVertical);
    std::string Words;
    for (int I = 0; I < 30; ++I)
        Words += "word ";
    Wrapped->SetText(Words);
    Loaded.Show();
    Pump();
    Wrapped->SetFocus();
    Press(VK_HOME, {VK_CONTROL});
    Press(VK_DOWN);
    // Down from the start lands on the second shown line; the text before it, less its trailing
    // blank, is the first line.
    const std::string FirstLine = Words.substr(0, size_t(Wrapped->SelStart()) - 1);
    RECT Client;
    GetClientRect(Wrapped->Handle(), &Client);
    const int32_t Width =
        detail::TTextMeasurer(Wrapped->Font()->Handle()).TextWidth(FirstLine.c_str(), int32_t(FirstLine.size()));
    // The measured width must fit the client area, which excludes the border and the vertical
    // scroll bar.
    EXPECT_LE(Width, Client.right - Client.left) << "the first line, \"" << FirstLine << "\", runs under the scroll bar";
}

TEST_F(MemoTest, EnterBreaksTheLineAndArrowsMoveBetweenLines)
{
    Type("ab");
    Type("\r");
    Type("cd");
    EXPECT_EQ(Memo->Text(), "ab\r\ncd");
    Press(VK_UP);
    // Up from the end of cd, column 2, goes to 2 in ab; Left then Down keeps column 1, which is 5
    // after the two-character break.
    EXPECT_EQ(Memo->SelStart(), 2);
    Press(VK_LEFT);
    Press(VK_DOWN);
    EXPECT_EQ(Memo->SelStart(), 5);
    // The line break is one step and one backspace.
    Press(VK_HOME);
    // Home goes to 4, and one backspace removes both break characters.
    Type("\b");
    EXPECT_EQ(Memo->Text(), "abcd");
    // Without WantReturns, a typed Enter leaves the text alone.
    Memo->SetWantReturns(false);
    Type("\r");
    EXPECT_EQ(Memo->Text(), "abcd");
}

TEST_F(MemoTest, WordWrapBreaksAtBlanksAndKeepsTheLines)
{
    std::string Words;
    for (int I = 0; I < 40; ++I)
        Words += "word ";
    // Forty words are 200 characters, wider than the memo, yet they are still one line in Lines.
    Memo->SetText(Words);
    EXPECT_EQ(Memo->Lines()->Count(), 1);
    Press(VK_HOME, {VK_CONTROL});
    Press(VK_DOWN);
    // The caret went to the start of the second shown line, after a blank.
    ASSERT_GT(Memo->SelStart(), 0);
    EXPECT_EQ(Memo->Text().substr(size_t(Memo->SelStart()) - 1, 2), " w");
    // Unwrapped, the text is one shown line, so Down has nowhere to go and the caret stays at 0.
    Memo->SetWordWrap(false);
    Press(VK_HOME, {VK_CONTROL});
    Press(VK_DOWN);
    EXPECT_EQ(Memo->SelStart(), 0);
}
