/*
 * Turns a TFormObject tree back into the text form format. PrintFormText walks the root with a
 * TPrinter that appends everything to one string, and indent levels are passed down as arguments,
 * so the output text is its only state. Object writes a node's header, its properties, its child
 * objects one level deeper, then end. Each value is written by kind: strings in quoted chunks of
 * at most StringChunk bytes, floats as the shortest text for their stored precision, and binary
 * data as hex lines of BinaryBytesPerLine bytes.
 */
#include "platform/classes/core/FormPrinter.h"

#include "platform/rtl/Exceptions.h"

#include <charconv>
#include <cmath>

namespace {

constexpr std::size_t StringChunk = 64;
constexpr std::size_t BinaryBytesPerLine = 32;

std::string Indent(int32_t Level)
{
    return std::string(static_cast<std::size_t>(Level) * 2, ' ');
}

bool IsPlain(unsigned char C)
{
    return C >= ' ' && C < 127;
}

// One piece of a string: quoted runs of plain characters and #nn codes.
std::string QuoteChunk(std::string_view Text)
{
    std::string Out;
    bool InQuotes = false;
    for (char C : Text) {
        const auto Byte = static_cast<unsigned char>(C);
        // A quote opens or closes at each switch between plain and coded bytes, so a, tab, b
        // prints as 'a'#9'b', with the last quote added after the loop.
        if (IsPlain(Byte) != InQuotes) {
            Out.push_back('\'');
            InQuotes = !InQuotes;
        }
        if (!InQuotes)
            Out += "#" + std::to_string(Byte);
        else
            Out += C == '\'' ? "''" : std::string(1, C);
    }
    if (InQuotes)
        Out.push_back('\'');
    // Only an empty whole string gives an empty first chunk, and it prints as ''; later chunks are
    // never empty because Pos stays below the size.
    return Out.empty() ? "''" : Out;
}

std::string QuoteString(const std::string& Text, int32_t Level)
{
    std::string Out = QuoteChunk(std::string_view(Text).substr(0, StringChunk));
    // Chunks are cut by byte count and each is quoted on its own, so no quote spans a break: a
    // 150-byte string prints as 64, 64 and 22 bytes joined by ' +', with each continuation one
    // level deeper.
    for (std::size_t Pos = StringChunk; Pos < Text.size(); Pos += StringChunk)
        Out += " +\n" + Indent(Level + 1) + QuoteChunk(std::string_view(Text).substr(Pos, StringChunk));
    return Out;
}

template <class F>
std::string ShortestText(F Value)
{
    char Buffer[64];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
    std::string Text(Buffer, Result.ptr);
    // to_chars prints an integral value such as 3 as "3"; the added ".0" keeps it a float when
    // read back, while "1e+20" already has an e and stays as it is.
    if (Text.find_first_of(".e") == std::string::npos)
        Text += ".0";
    return Text;
}

std::string FloatText(long double Value, TFloatType Type)
{
    if (!std::isfinite(Value))
        throw EWriteError("Cannot write a floating point value that is not finite");
    switch (Type) {
    // Casting to the stored precision first gives the shortest digits for that type, so a single
    // 0.1 prints as 0.1 and not as the long double expansion of that float.
    case ftSingle: return ShortestText(static_cast<float>(Value));
    case ftDouble: return ShortestText(static_cast<double>(Value));
    case ftExtended: break;
    }
    return ShortestText(Value);
}

std::string HexLines(const std::string& Bytes, int32_t Level)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string Out;
    for (std::size_t I = 0; I < Bytes.size(); ++I) {
        // The break comes before byte 0 as well, so the data begins on its own line after '{';
        // empty data prints as {}.
        if (I % BinaryBytesPerLine == 0)
            Out += "\n" + Indent(Level + 1);
        const auto Byte = static_cast<unsigned char>(Bytes[I]);
        // High nibble first: byte 0xA5 becomes "A5".
        Out.push_back(Digits[Byte >> 4]);
        Out.push_back(Digits[Byte & 15]);
    }
    return Out;
}

class TPrinter {
public:
    std::string Text;

    void Object(const TFormObject& Node, int32_t Level)
    {
        Text += Indent(Level) + (Node.Inherited ? "inherited " : "object ");
        if (!Node.Name.empty())
            Text += Node.Name + ": ";
        Text += Node.ClassName + "\n";
        // Properties are one level deeper than the object line, and children are written after all
        // properties.
        for (const TFormProperty& Property : Node.Properties)
            this->Property(Property, Level + 1);
        for (const TFormObject& Child : Node.Children)
            Object(Child, Level + 1);
        Text += Indent(Level) + "end\n";
    }

private:
    void Property(const TFormProperty& Property, int32_t Level)
    {
        Text += Indent(Level) + Property.Name + " = ";
        Value(Property.Value, Level);
        Text += "\n";
    }

    void Value(const TFormValue& V, int32_t Level)
    {
        switch (V.Kind) {
        case TFormValueKind::Integer: Text += std::to_string(V.Integer); break;
        case TFormValueKind::Float: Text += FloatText(V.Float, V.FloatType); break;
        case TFormValueKind::String: Text += QuoteString(V.Text, Level); break;
        case TFormValueKind::Ident: Text += V.Text; break;
        case TFormValueKind::Set: Set(V); break;
        case TFormValueKind::List: List(V, Level); break;
        case TFormValueKind::Collection: Collection(V, Level); break;
        case TFormValueKind::Binary: Text += "{" + HexLines(V.Text, Level) + "}"; break;
        }
    }

    void Set(const TFormValue& V)
    {
        Text += "[";
        for (std::size_t I = 0; I < V.Elements.size(); ++I)
            Text += (I ? ", " : "") + V.Elements[I];
        Text += "]";
    }

    void List(const TFormValue& V, int32_t Level)
    {
        Text += "(";
        for (const TFormValue& Item : V.Items) {
            // Each list item goes on its own line one level deeper, and nested lists indent
            // further; an empty list prints as ().
            Text += "\n" + Indent(Level + 1);
            Value(Item, Level + 1);
        }
        Text += ")";
    }

    void Collection(const TFormValue& V, int32_t Level)
    {
        Text += "<";
        for (const TFormItem& Item : V.CollectionItems) {
            // An item's properties sit two levels below the property line, and its end sits one
            // level below.
            Text += "\n" + Indent(Level + 1) + "item\n";
            for (const TFormProperty& Property : Item.Properties)
                this->Property(Property, Level + 2);
            Text += Indent(Level + 1) + "end";
        }
        Text += ">";
    }
};

} // namespace

std::string PrintFormText(const TFormObject& Root)
{
    TPrinter Printer;
    Printer.Object(Root, 0);
    return Printer.Text;
}
