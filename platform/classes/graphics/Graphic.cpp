/*
 * Holds behaviour shared by all graphics. A change marks the graphic modified and tells OnChange,
 * files and form streams pass through the subclass's stream methods, and progress is forwarded to
 * OnProgress.
 */
#include "platform/classes/graphics/Graphic.h"

#include "platform/classes/core/Filer.h"
#include "platform/rtl/Streams.h"

void TGraphic::SetTransparent(bool Value)
{
    if (FTransparent != Value) {
        FTransparent = Value;
        Changed(this);
    }
}

void TGraphic::SetModified(bool Value)
{
    // Setting true counts as a change and fires OnChange; setting false only clears the flag, with
    // no notification.
    if (Value)
        Changed(this);
    else
        FModified = false;
}

void TGraphic::LoadFromFile(const std::string& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const std::string& FileName)
{
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

void TGraphic::Changed(TObject*)
{
    FModified = true;
    if (OnChange)
        OnChange(this);
}

void TGraphic::Progress(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow, const TRect& R,
                        const std::string& Msg)
{
    if (OnProgress)
        OnProgress(Sender, Stage, PercentDone, RedrawNow, R, Msg);
}

void TGraphic::DefineProperties(TFiler* Filer)
{
    // Data is written only for a non-empty graphic, and reading it replaces the picture through
    // LoadFromStream.
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* Stream) { LoadFromStream(Stream); }, [this](TStream* Stream) { SaveToStream(Stream); },
        !Empty());
}
