/*
 * TFileLabel keeps its path split into parts at the separator and rebuilds its caption whenever
 * the name, separator, direction, bounds or font changes. FittedText tries these in order: the
 * whole text, the last part alone, the ellipsis with the last part, and then the drive, ellipsis,
 * as many middle parts as fit and the last part. Widths are measured with a copy of the current
 * font.
 */
#include "controls/FileLbl.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/graphics/TextMeasurer.h"

namespace {

const bool Registered = (RegisterClass(TFileLabel::StaticClass()), true);

const std::string Ellipsis = "...";

// Where a command line's switches begin, npos for none.
std::size_t SwitchesStart(const std::string& Text)
{
    const std::size_t Dash = Text.find(" -");
    // For "C:\Prog\app.exe /s \x" this returns the index of " /", so the later backslash stays
    // inside "app.exe /s \x".
    return Dash != std::string::npos ? Dash : Text.find(" /");
}

} // namespace

const TEnumType& DirectionType()
{
    static const TEnumType Type("TDirection", {"drFromLeft", "drFromRight"});
    return Type;
}

std::vector<std::string> SplitPathParts(const std::string& Text, const std::string& Separator)
{
    std::vector<std::string> Parts;
    const std::size_t Limit = SwitchesStart(Text);
    std::size_t Start = 0;
    // An empty separator starts the loop at npos, so it is skipped and the whole text becomes the
    // one part.
    for (std::size_t At = Separator.empty() ? std::string::npos : Text.find(Separator);
         At != std::string::npos && At < Limit; At = Text.find(Separator, Start)) {
        Parts.push_back(Text.substr(Start, At - Start));
        Start = At + Separator.size();
    }
    // The tail is always pushed, so Parts is never empty, even for an empty text.
    Parts.push_back(Text.substr(Start));
    return Parts;
}

const TMetaClass& TFileLabel::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TFileLabel>("TFileLabel", &TLabel::StaticClass())
                                        .String("FileName", &TFileLabel::FileName, &TFileLabel::SetFileName)
                                        .String("Separator", &TFileLabel::Separator, &TFileLabel::SetSeparator)
                                        .Enum("Direction", DirectionType(), &TFileLabel::Direction,
                                              &TFileLabel::SetDirection)
                                        .Default(drFromLeft)
                                        .Build();
    return Class;
}

TFileLabel::TFileLabel(TComponent* AOwner) : TLabel(AOwner)
{
    SetAutoSize(false);
    SetWordWrap(false);
    // Splitting here gives parts_ at least one element before any Refit reads front() or back().
    SplitParts();
}

void TFileLabel::SetFileName(const std::string& Value)
{
    if (Value == fileName_)
        return;
    fileName_ = Value;
    SplitParts();
    Refit();
}

void TFileLabel::SetSeparator(const std::string& Value)
{
    if (Value == separator_)
        return;
    separator_ = Value;
    SplitParts();
    Refit();
}

void TFileLabel::SetDirection(TDirection Value)
{
    if (Value == direction_)
        return;
    direction_ = Value;
    // Direction only changes which middle parts are kept, so the parts are reused without
    // splitting again.
    Refit();
}

void TFileLabel::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    TLabel::SetBounds(ALeft, ATop, AWidth, AHeight);
    Refit();
}

void TFileLabel::WndProc(TMessage& Message)
{
    TLabel::WndProc(Message);
    if (Message.Msg == CM_FONTCHANGED)
        Refit();
}

void TFileLabel::SplitParts()
{
    parts_ = SplitPathParts(fileName_, separator_);
    const std::string& First = parts_.front();
    // A first part such as "C:" counts as a drive and is kept at the front of shortened text.
    hasDrive_ = First.size() > 1 && First.back() == ':';
}

void TFileLabel::Refit()
{
    SetCaption(FittedText());
}

std::string TFileLabel::FittedText() const
{
    const int32_t Width = this->Width();
    // Measured in a copy: during a font change notice the font's own object
    // is still the old one.
    TFont Copy;
    Copy.Assign(Font());
    const detail::TTextMeasurer Measure(Copy.Handle());
    const auto TextWidth = [&Measure](const std::string& Text) { return Measure.TextWidth(Text); };
    // Whatever is shown instead fits the width the whole text overran, so it
    // is shorter.
    if (fileName_.empty() || TextWidth(fileName_) <= Width)
        return fileName_;
    const std::string E = Ellipsis + separator_;
    const std::string& L = parts_.back();
    const int32_t LastWidth = TextWidth(L) + TextWidth(E);
    // The widths of the last part and of "...\" are measured separately and summed; when even that
    // overruns, the last part is shown alone.
    if (LastWidth >= Width)
        return L;
    const std::string D = hasDrive_ ? parts_.front() + separator_ : std::string();
    const int32_t Used = LastWidth + TextWidth(D);
    // With drive "C:\" the result is "...\c.txt" once the drive no longer fits; otherwise the
    // middle parts are filled in.
    return Used >= Width ? E + L : WithMiddle(Measure, D, Used, Width);
}

std::string TFileLabel::WithMiddle(const detail::TTextMeasurer& Measure, const std::string& Drive, int32_t Used,
                                   int32_t Width) const
{
    const int32_t First = Drive.empty() ? 0 : 1;
    // Middle parts run from index First (1 past a drive) to the part before the last; for
    // {"C:","a","b","c.txt"} that is 1 to 2.
    const auto Last = int32_t(parts_.size()) - 2;
    std::string Middle;
    for (int32_t Step = 0; Step <= Last - First; ++Step) {
        const bool FromLeft = direction_ == drFromLeft;
        const std::string& Part = parts_[std::size_t(FromLeft ? Last - Step : First + Step)];
        const std::string Grown = FromLeft ? Part + separator_ + Middle : Middle + Part + separator_;
        if (Used + Measure.TextWidth(Grown) > Width)
            break;
        Middle = Grown;
    }
    const std::string E = Ellipsis + separator_;
    const std::string& L = parts_.back();
    return direction_ == drFromLeft ? Drive + E + Middle + L : Drive + Middle + E + L;
}
