// TPicture: holds one graphic of any registered kind. Files are read by their
// extension through the registry of file formats (BMP and ICO are built in; other
// kinds register themselves); clipboard formats register the same way. In a
// form file the picture is the binary property "Data": the graphic's class
// name as a counted string, then the graphic's stream.
#pragma once

#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Graphic.h"
#include "platform/classes/graphics/Icon.h"

#include <memory>
#include <string>
#include <vector>

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;
    std::string ClassName() const override { return "TPicture"; }
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

    TGraphic* Graphic() const { return FGraphic.get(); }
    // Holds a copy of Value (nothing for null).
    void SetGraphic(TGraphic* Value);
    // The graphic as a bitmap: a picture of another kind is replaced by an
    // empty bitmap first.
    TBitmap* Bitmap();
    // The graphic as an icon, the same way.
    TIcon* Icon();
    int32_t Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int32_t Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // EInvalidGraphic "Unknown picture file extension (.xyz)" for an
    // extension no format claims.
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName);

    // Through the graphic class registered for the clipboard format
    // (EInvalidGraphic "Unsupported clipboard format" when none is).
    void LoadFromClipboardFormat(uint16_t Format, HANDLE Data, HPALETTE Palette);
    void SaveToClipboardFormat(uint16_t& Format, HANDLE& Data, HPALETTE& Palette);

    // Extensions without the dot, matched without regard to case; a later
    // registration of an extension takes its place.
    static void RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                   const TGraphicClass& GraphicClass);
    static void RegisterClipboardFormat(uint16_t Format, const TGraphicClass& GraphicClass);
    // Removes every file and clipboard format of the class.
    static void UnregisterGraphicClass(const std::string& ClassName);
    static bool SupportsClipboardFormat(uint16_t Format);
    // "Description (*.ext)|*.ext" for each format, for open and save dialogs.
    static std::string GraphicFilter();

    TNotifyEvent OnChange;
    TProgressEvent OnProgress;

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    // The graphic, replaced by an empty T when it is of another kind.
    template <typename T>
    T* Forced();
    void Take(std::unique_ptr<TGraphic> Graphic);
    void Changed();
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);

    std::unique_ptr<TGraphic> FGraphic;
};
