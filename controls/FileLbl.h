// TFileLabel: a one-line label showing a path, or a command line that begins
// with a path, shortened with "..." to fit the label's width. The caption is
// always computed from FileName; it is never set directly.
#pragma once

#include "platform/classes/controls/StdCtrls.h"

#include <string>
#include <vector>

// Which parts are dropped: drFromLeft those next to the drive (the parts
// nearest the last one stay), drFromRight those next to the last part.
namespace detail {
class TTextMeasurer;
}

enum TDirection { drFromLeft, drFromRight };
const TEnumType& DirectionType();

// The parts of a path split at Separator. Separators at or after the first
// " -" (or, without one, the first " /") do not split, so a command line's
// switches stay with the last part. An empty separator does not split.
std::vector<std::string> SplitPathParts(const std::string& Text, const std::string& Separator);

class TFileLabel : public TLabel {
public:
    explicit TFileLabel(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& Value);
    const std::string& Separator() const { return separator_; }
    void SetSeparator(const std::string& Value);
    TDirection Direction() const { return direction_; }
    void SetDirection(TDirection Value);
    // The caption as shown.
    const std::string& DisplayText() const { return Caption(); }

    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void WndProc(TMessage& Message) override;

private:
    void SplitParts();
    void Refit();
    // The caption shortened to the label's width.
    std::string FittedText() const;
    // Drive, "...", as many middle parts as fit beside the Used width (grown
    // from the side Direction keeps), and the last part.
    std::string WithMiddle(const detail::TTextMeasurer& Measure, const std::string& Drive, int32_t Used,
                           int32_t Width) const;

    std::string fileName_;
    std::string separator_ = "\\";
    TDirection direction_ = drFromLeft;
    std::vector<std::string> parts_;
    bool hasDrive_ = false;
};
