/*
 * Turns form text into a TFormObject tree in one pass: TLexer cuts the text into tokens and counts
 * lines, and TParser descends recursively, keeping the current token in token_ while the lexer
 * stands just past it. Errors go through FormError with the line of the token at hand. Objects,
 * property values and nested lists count toward one depth, checked against MaxFormNesting, so
 * deeply nested text is refused before the recursion grows unchecked.
 */
#include "platform/classes/core/FormParser.h"

#include "platform/rtl/StrUtils.h"

#include <charconv>

namespace {

enum class TTokenKind { End, Ident, Integer, Float, String, Symbol };

// Only the fields matching Kind are filled; Line is where the token begins.
struct TToken {
    TTokenKind Kind = TTokenKind::End;
    int32_t Line = 0;
    std::string Text; // Ident, String
    int64_t Integer = 0;
    long double Float = 0;
    char Symbol = 0;
};

bool IsIdentStart(char C)
{
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}

bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

bool IsHexDigit(char C)
{
    return IsDigit(C) || (C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f');
}

int HexValue(char C)
{
    // C | 0x20 lower-cases a letter: 'B' becomes 'b' and gives 11.
    return IsDigit(C) ? C - '0' : (C | 0x20) - 'a' + 10;
}

std::string Describe(char C)
{
    const auto Byte = static_cast<unsigned char>(C);
    // Printable bytes show quoted, others as #code: a tab gives #9.
    return Byte > ' ' && Byte < 127 ? "'" + std::string(1, C) + "'" : "#" + std::to_string(Byte);
}

class TLexer {
public:
    explicit TLexer(std::string_view Text) : text_(Text) {}

    TToken Next()
    {
        SkipBlanks();
        TToken Token;
        Token.Line = line_;
        if (AtEnd())
            return Token;
        const char C = Peek();
        if (IsIdentStart(C))
            return Ident(Token);
        // A minus starts a number only before a digit or '$': "-5" is one Integer token, while a
        // lone '-' is not a symbol and is an error.
        if (IsDigit(C) || C == '$' || (C == '-' && (IsDigit(Peek(1)) || Peek(1) == '$')))
            return Number(Token);
        if (C == '\'' || C == '#')
            return String(Token);
        // Anything else must be one of these single-character symbols.
        if (std::string_view("=:[](),<>{}+").find(C) == std::string_view::npos)
            FormError(line_, "Unexpected character " + Describe(C));
        ++pos_;
        Token.Kind = TTokenKind::Symbol;
        Token.Symbol = C;
        return Token;
    }

    // The bytes of a "{ hex }" block whose '{' was the last token.
    std::string Binary()
    {
        std::string Bytes;
        // Pending holds the first digit of a byte; blanks may fall between any digits, so "{ 0A F
        // F }" gives the bytes 10 and 255.
        int Pending = -1;
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                FormError(line_, "Unterminated binary data");
            const char C = text_[pos_++];
            if (C == '}')
                break;
            if (!IsHexDigit(C))
                FormError(line_, "Invalid binary data " + Describe(C));
            if (Pending < 0) {
                Pending = HexValue(C);
            } else {
                Bytes.push_back(static_cast<char>(Pending * 16 + HexValue(C)));
                Pending = -1;
            }
        }
        // A digit left without its partner means an odd count, as in "{ ABC }".
        if (Pending >= 0)
            FormError(line_, "Invalid binary data: odd number of digits");
        return Bytes;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek(std::size_t Ahead = 0) const { return pos_ + Ahead < text_.size() ? text_[pos_ + Ahead] : '\0'; }

    void SkipBlanks()
    {
        // Every byte up to the space, control bytes included, counts as a blank; only a newline
        // advances the line.
        while (!AtEnd() && static_cast<unsigned char>(Peek()) <= ' ') {
            if (Peek() == '\n')
                ++line_;
            ++pos_;
        }
    }

    TToken& Ident(TToken& Token)
    {
        const std::size_t Start = pos_;
        for (;;) {
            while (IsIdentStart(Peek()) || IsDigit(Peek()))
                ++pos_;
            // A dot joins the name only when a letter or underscore follows, so "Font.Style" is
            // one token while in "A.1" the Ident stops before the dot.
            if (Peek() != '.' || !IsIdentStart(Peek(1)))
                break;
            ++pos_;
        }
        Token.Kind = TTokenKind::Ident;
        Token.Text = std::string(text_.substr(Start, pos_ - Start));
        return Token;
    }

    std::size_t SkipDigits()
    {
        const std::size_t Start = pos_;
        while (IsDigit(Peek()))
            ++pos_;
        return pos_ - Start;
    }

    TToken& Number(TToken& Token)
    {
        const std::size_t Start = pos_;
        const bool Negative = Peek() == '-';
        if (Negative)
            ++pos_;
        if (Peek() == '$')
            return HexNumber(Token, Negative);
        SkipDigits();
        bool IsFloat = false;
        // A dot needs a digit after it to make a float: "1.5" is a Float, "1." an Integer followed
        // by a stray dot.
        if (Peek() == '.' && IsDigit(Peek(1))) {
            ++pos_;
            SkipDigits();
            IsFloat = true;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++pos_;
            if (Peek() == '+' || Peek() == '-')
                ++pos_;
            // An exponent must have digits: "2e3" is the Float 2000, "2e" is an error.
            if (SkipDigits() == 0)
                FormError(line_, "Invalid number");
            IsFloat = true;
        }
        const char* First = text_.data() + Start;
        const char* Last = text_.data() + pos_;
        std::from_chars_result Result;
        if (IsFloat) {
            Token.Kind = TTokenKind::Float;
            Result = std::from_chars(First, Last, Token.Float);
        } else {
            Token.Kind = TTokenKind::Integer;
            Result = std::from_chars(First, Last, Token.Integer);
        }
        // from_chars must use every character; an integer beyond int64_t fails here as out of
        // range.
        if (Result.ec != std::errc() || Result.ptr != Last)
            FormError(line_, "Number out of range");
        return Token;
    }

    TToken& HexNumber(TToken& Token, bool Negative)
    {
        ++pos_;
        const std::size_t Start = pos_;
        while (IsHexDigit(Peek()))
            ++pos_;
        uint64_t Value = 0;
        const auto Result = std::from_chars(text_.data() + Start, text_.data() + pos_, Value, 16);
        // Digits are read unsigned and capped at INT64_MAX before the sign is applied, so "-$10"
        // gives -16; a bare "$" has no digits and fails.
        if (Result.ec != std::errc() || Value > static_cast<uint64_t>(INT64_MAX))
            FormError(line_, "Invalid number");
        Token.Kind = TTokenKind::Integer;
        Token.Integer = Negative ? -static_cast<int64_t>(Value) : static_cast<int64_t>(Value);
        return Token;
    }

    TToken& String(TToken& Token)
    {
        Token.Kind = TTokenKind::String;
        // Quoted parts and character codes run together with no blanks: 'a'#65'b' gives "aAb".
        while (Peek() == '\'' || Peek() == '#') {
            if (Peek() == '\'')
                QuotedPart(Token.Text);
            else
                CharCode(Token.Text);
        }
        return Token;
    }

    void QuotedPart(std::string& Out)
    {
        ++pos_;
        for (;;) {
            if (AtEnd() || Peek() == '\n' || Peek() == '\r')
                FormError(line_, "Unterminated string");
            const char C = text_[pos_++];
            if (C != '\'') {
                Out.push_back(C);
            } else if (Peek() == '\'') {
                Out.push_back('\'');
                ++pos_;
            } else {
                return;
            }
        }
    }

    void CharCode(std::string& Out)
    {
        ++pos_;
        const bool Hex = Peek() == '$';
        if (Hex)
            ++pos_;
        const std::size_t Start = pos_;
        while (Hex ? IsHexDigit(Peek()) : IsDigit(Peek()))
            ++pos_;
        unsigned Code = 0;
        const auto Result = std::from_chars(text_.data() + Start, text_.data() + pos_, Code, Hex ? 16 : 10);
        // Decimal or $-hex, up to 255; a '#' with no digits fails in from_chars.
        if (Result.ec != std::errc() || Code > 255)
            FormError(line_, "Invalid character code");
        Out.push_back(static_cast<char>(Code));
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int32_t line_ = 1;
};

class TParser {
public:
    // Reads the first token so token_ always holds the current one.
    explicit TParser(std::string_view Text) : lexer_(Text) { Advance(); }

    TFormObject Document()
    {
        // Exactly one root object, and nothing may follow its 'end'.
        if (!IsObjectStart())
            FormError(token_.Line, "'object' expected");
        TFormObject Root = Object(0);
        if (token_.Kind != TTokenKind::End)
            FormError(token_.Line, "Text after the final 'end'");
        return Root;
    }

private:
    void Advance() { token_ = lexer_.Next(); }

    bool IsKeyword(const char* Word) const { return token_.Kind == TTokenKind::Ident && SameText(token_.Text, Word); }

    bool IsSymbol(char Symbol) const { return token_.Kind == TTokenKind::Symbol && token_.Symbol == Symbol; }

    bool IsObjectStart() const { return IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline"); }

    void Expect(char Symbol)
    {
        if (!IsSymbol(Symbol))
            FormError(token_.Line, "'" + std::string(1, Symbol) + "' expected");
        Advance();
    }

    std::string ExpectIdent()
    {
        if (token_.Kind != TTokenKind::Ident)
            FormError(token_.Line, "Identifier expected");
        std::string Text = std::move(token_.Text);
        Advance();
        return Text;
    }

    static void CheckDepth(int32_t Depth, int32_t Line)
    {
        if (Depth > MaxFormNesting)
            FormError(Line, "Nesting too deep");
    }

    TFormObject Object(int32_t Depth)
    {
        CheckDepth(Depth, token_.Line);
        TFormObject Result;
        Result.Line = token_.Line;
        // 'inline' starts an object as 'object' does; only 'inherited' is recorded.
        Result.Inherited = IsKeyword("inherited");
        Advance();
        std::string First = ExpectIdent();
        // "Button1: TButton" gives a name and a class; a lone identifier is the class of an
        // unnamed object.
        if (IsSymbol(':')) {
            Advance();
            Result.Name = std::move(First);
            Result.ClassName = ExpectIdent();
        } else {
            Result.ClassName = std::move(First);
        }
        for (;;) {
            // Running out of text inside an object is an error rather than an implicit end.
            if (token_.Kind == TTokenKind::End)
                FormError(token_.Line, "Object " + Result.Name + " has no 'end'");
            if (IsKeyword("end")) {
                Advance();
                return Result;
            }
            if (IsObjectStart())
                Result.Children.push_back(Object(Depth + 1));
            else
                Result.Properties.push_back(Property(Depth));
        }
    }

    TFormProperty Property(int32_t Depth)
    {
        TFormProperty Result;
        Result.Line = token_.Line;
        Result.Name = ExpectIdent();
        Expect('=');
        // Values sit one level below their object, so an object at depth 2 checks its property
        // values at depth 3.
        Result.Value = Value(Depth + 1);
        return Result;
    }

    TFormValue Value(int32_t Depth)
    {
        CheckDepth(Depth, token_.Line);
        TFormValue Result;
        Result.Line = token_.Line;
        switch (token_.Kind) {
        case TTokenKind::Integer:
            Result.Kind = TFormValueKind::Integer;
            Result.Integer = token_.Integer;
            Advance();
            return Result;
        case TTokenKind::Float:
            Result.Kind = TFormValueKind::Float;
            Result.Float = token_.Float;
            Advance();
            return Result;
        case TTokenKind::String:
            Result.Kind = TFormValueKind::String;
            Result.Text = StringValue();
            return Result;
        case TTokenKind::Ident:
            Result.Kind = TFormValueKind::Ident;
            Result.Text = ExpectIdent();
            return Result;
        case TTokenKind::Symbol: return Compound(Result, Depth);
        case TTokenKind::End: break;
        }
        // Also reached at the end of the text.
        FormError(token_.Line, "Property value expected");
    }

    std::string StringValue()
    {
        std::string Text = std::move(token_.Text);
        Advance();
        // '+' joins string tokens, also across lines: 'ab' + 'cd' gives "abcd".
        while (IsSymbol('+')) {
            Advance();
            if (token_.Kind != TTokenKind::String)
                FormError(token_.Line, "String expected after '+'");
            Text += token_.Text;
            Advance();
        }
        return Text;
    }

    TFormValue& Compound(TFormValue& Result, int32_t Depth)
    {
        const char Open = token_.Symbol;
        // '{' is handled before Advance: the lexer stands just past it and must read the hex
        // digits raw, which Next would split into identifiers and numbers.
        if (Open == '{') {
            Result.Kind = TFormValueKind::Binary;
            Result.Text = lexer_.Binary();
            Advance();
            return Result;
        }
        Advance();
        // Any other symbol, such as a stray ')' or '=', is not a value.
        if (Open == '[')
            SetElements(Result);
        else if (Open == '(')
            ListItems(Result, Depth);
        else if (Open == '<')
            CollectionItems(Result, Depth);
        else
            FormError(Result.Line, "Property value expected");
        return Result;
    }

    void SetElements(TFormValue& Result)
    {
        Result.Kind = TFormValueKind::Set;
        // "[]" is an empty set; elements are identifiers separated by commas, and a trailing comma
        // fails in ExpectIdent.
        if (IsSymbol(']')) {
            Advance();
            return;
        }
        for (;;) {
            Result.Elements.push_back(ExpectIdent());
            if (IsSymbol(']')) {
                Advance();
                return;
            }
            Expect(',');
        }
    }

    void ListItems(TFormValue& Result, int32_t Depth)
    {
        Result.Kind = TFormValueKind::List;
        // Items follow one another without separators, as in (1 'x' [a]); text running out inside
        // the list fails in Value.
        while (!IsSymbol(')'))
            Result.Items.push_back(Value(Depth + 1));
        Advance();
    }

    void CollectionItems(TFormValue& Result, int32_t Depth)
    {
        Result.Kind = TFormValueKind::Collection;
        // Each entry is "item", properties, "end": < item Caption = 'A' end item end > gives two
        // items, the second without properties.
        while (!IsSymbol('>')) {
            if (!IsKeyword("item"))
                FormError(token_.Line, "'item' expected");
            TFormItem Item;
            Item.Line = token_.Line;
            Advance();
            while (!IsKeyword("end")) {
                if (token_.Kind == TTokenKind::End)
                    FormError(token_.Line, "Collection item has no 'end'");
                // Item properties are parsed one level below the collection value.
                Item.Properties.push_back(Property(Depth + 1));
            }
            Advance();
            Result.CollectionItems.push_back(std::move(Item));
        }
        Advance();
    }

    TLexer lexer_;
    TToken token_;
};

} // namespace

TFormObject ParseFormText(std::string_view Text)
{
    // A new parser per call, so no state carries over between texts.
    return TParser(Text).Document();
}
