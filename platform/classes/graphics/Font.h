// TFont: a font by name, height (or size in points at the screen's pixels per
// inch), style and colour. Height is what is stored; Size follows from it:
// Size = -MulDiv(Height, 72, PixelsPerInch), Height = -MulDiv(Size,
// PixelsPerInch, 72), so a size of 8 points is a height of -11 at 96 pixels
// per inch and back.
#pragma once

#include "platform/classes/graphics/GraphicsObject.h"
#include "platform/classes/graphics/GraphicsTypes.h"

#include <string>

class TMetaClass;
class TEnumType;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
// Bit n stands for TFontStyle n.
using TFontStyles = uint32_t;
constexpr TFontStyles FontStyle(TFontStyle style)
{
    return TFontStyles(1) << style;
}
enum TFontPitch { fpDefault, fpVariable, fpFixed };
const TEnumType& FontStyleType();
const TEnumType& FontPitchType();

// The screen's pixels per inch, from the machine's settings.
int32_t ScreenPixelsPerInch();

class TFont : public TGraphicsObject {
public:
    TFont();
    static const TMetaClass& StaticClass();
    std::string ClassName() const override { return "TFont"; }
    void Assign(TPersistent* Source) override;

    HFONT Handle() const { return GetHandle(); }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value);
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t Value);
    int32_t Size() const;
    void SetSize(int32_t Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    uint8_t Charset() const { return FCharset; }
    void SetCharset(uint8_t Value);
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value; }

protected:
    HGDIOBJ MakeHandle() const override;

private:
    std::string FName = "MS Sans Serif";
    int32_t FHeight = -11;
    TFontStyles FStyle = 0;
    TColor FColor = clWindowText;
    TFontPitch FPitch = fpDefault;
    uint8_t FCharset = 1; // DEFAULT_CHARSET
    int32_t FPixelsPerInch = 96;
};
