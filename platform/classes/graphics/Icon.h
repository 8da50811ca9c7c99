// TIcon: an icon file's picture. Drawing uses the image nearest 32 x 32 (the
// deepest of equals), through its mask; saving writes the file as it was
// read, or one image when the icon came from a handle. An icon's size can't
// be changed.
#pragma once

#include "platform/classes/graphics/Graphic.h"
#include "platform/win/user/Icons.h"

#include <vector>

class TIcon : public TGraphic {
public:
    TIcon() = default;
    ~TIcon() override;
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;
    std::string ClassName() const override { return "TIcon"; }
    void Assign(TPersistent* Source) override;

    bool Empty() const override { return !FHandle; }
    int32_t Width() const override;
    int32_t Height() const override;
    // EInvalidGraphic "Cannot change the size of an icon".
    void SetWidth(int32_t Value) override;
    void SetHeight(int32_t Value) override;

    HICON Handle() const { return FHandle; }
    // The icon takes Value over.
    void SetHandle(HICON Value);
    // Gives the handle away; the icon is empty after.
    HICON ReleaseHandle();

    // EInvalidGraphic "Icon image is not valid" for a bad file.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // Icons have no clipboard format: EInvalidGraphic "Unsupported clipboard format".
    void LoadFromClipboardFormat(uint16_t Format, HANDLE Data, HPALETTE Palette) override;
    void SaveToClipboardFormat(uint16_t& Format, HANDLE& Data, HPALETTE& Palette) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    void Take(HICON Handle, std::vector<uint8_t> File);

    HICON FHandle = 0;
    std::vector<uint8_t> FFile;
};
