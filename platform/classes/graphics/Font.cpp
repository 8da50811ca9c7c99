/*
 * Implements TFont's properties and its GDI font. Every setter goes through Change, so only a new
 * value drops the cached font and tells OnChange. MakeHandle then builds a fresh font from the
 * fields the next time the handle is asked for. Height is the stored measure, and Size and Assign
 * convert it through the pixels per inch that each font carries.
 */
#include "platform/classes/graphics/Font.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/Rounding.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"

#include <cstring>

const TEnumType& FontStyleType()
{
    static const TEnumType Type("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    return Type;
}

const TEnumType& FontPitchType()
{
    static const TEnumType Type("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
    return Type;
}

// Vertical pixels per inch, the axis a font's height is measured on.
int32_t ScreenPixelsPerInch()
{
    return GetDeviceCaps(0, LOGPIXELSY);
}

// Each new font starts at the screen's resolution rather than the field's default of 96, so Size
// reads in points on this screen.
TFont::TFont() : FPixelsPerInch(ScreenPixelsPerInch())
{
}

const TMetaClass& TFont::StaticClass()
{
    // Size is marked not stored because its value is derived from Height.
    static const TMetaClass Class = TClassBuilder<TFont>("TFont", nullptr)
                                        .Integer("Charset", &TFont::Charset, &TFont::SetCharset)
                                        .Default(1)
                                        .Integer("Color", &TFont::Color, &TFont::SetColor)
                                        .Idents(ColorToIdent, IdentToColor)
                                        .Default(clWindowText)
                                        .Integer("Height", &TFont::Height, &TFont::SetHeight)
                                        .String("Name", &TFont::Name, &TFont::SetName)
                                        .Enum("Pitch", FontPitchType(), &TFont::Pitch, &TFont::SetPitch)
                                        .Default(fpDefault)
                                        .Integer("Size", &TFont::Size, &TFont::SetSize)
                                        .Stored(false)
                                        .Set("Style", FontStyleType(), &TFont::Style, &TFont::SetStyle)
                                        .Default(0u)
                                        .Build();
    return Class;
}

void TFont::Assign(TPersistent* Source)
{
    if (auto* font = dynamic_cast<TFont*>(Source)) {
        FName = font->FName;
        // Height is rescaled to this font's pixels per inch so the point size survives. A height
        // of -11 at 96 copied into a font at 120 gives MulDiv(-11, 120, 96) = -13.75, rounded to
        // -14, which still reads back as size 8. Pixels per inch itself is not copied.
        FHeight = MulDiv(font->FHeight, FPixelsPerInch, font->FPixelsPerInch);
        FStyle = font->FStyle;
        FColor = font->FColor;
        FPitch = font->FPitch;
        FCharset = font->FCharset;
        // One Changed covers all the fields, so the handle is remade and OnChange fires once per
        // Assign.
        Changed();
        return;
    }
    // Sources that are not fonts go to the base class.
    TGraphicsObject::Assign(Source);
}

void TFont::SetName(const std::string& Value)
{
    Change(FName, Value);
}
void TFont::SetHeight(int32_t Value)
{
    Change(FHeight, Value);
}
int32_t TFont::Size() const
{
    // Negative heights give positive sizes: at 96, a height of -13 gives -MulDiv(-13, 72, 96),
    // where -9.75 rounds to -10, so the size is 10.
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}
void TFont::SetSize(int32_t Value)
{
    // For example, 10 points at 96 gives -MulDiv(10, 96, 72) = -13.
    SetHeight(-MulDiv(Value, FPixelsPerInch, 72));
}
void TFont::SetStyle(TFontStyles Value)
{
    Change(FStyle, Value);
}
void TFont::SetColor(TColor Value)
{
    Change(FColor, Value);
}
void TFont::SetPitch(TFontPitch Value)
{
    Change(FPitch, Value);
}
void TFont::SetCharset(uint8_t Value)
{
    Change(FCharset, Value);
}

HGDIOBJ TFont::MakeHandle() const
{
    LOGFONTA log;
    log.lfHeight = FHeight;
    // Each style bit becomes its own LOGFONT field; bold is weight 700 and anything else 400.
    log.lfWeight = (FStyle & FontStyle(fsBold)) ? 700 : 400;
    log.lfItalic = (FStyle & FontStyle(fsItalic)) ? 1 : 0;
    log.lfUnderline = (FStyle & FontStyle(fsUnderline)) ? 1 : 0;
    log.lfStrikeOut = (FStyle & FontStyle(fsStrikeOut)) ? 1 : 0;
    log.lfCharSet = FCharset;
    log.lfPitchAndFamily = BYTE(FPitch);
    // Face names longer than LF_FACESIZE - 1 characters are cut.
    std::strncpy(log.lfFaceName, FName.c_str(), LF_FACESIZE - 1);
    // The caller caches this handle in TGraphicsObject, which deletes it when it is replaced or
    // destroyed.
    return CreateFontIndirectA(&log);
}
