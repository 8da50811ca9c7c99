// TClipboard: the program's clipboard (in-process) with text, any format by
// handle, named formats, and pictures: assigning a picture or graphic puts
// its clipboard format (and palette) there; assigning the clipboard to a
// picture or graphic takes the first format on it that a graphic class reads.
#pragma once

#include "platform/rtl/Persistent.h"
#include "platform/win/kernel/WinTypes.h"

#include <string>

class TClipboard : public TPersistent {
public:
    std::string ClassName() const override { return "TClipboard"; }

    // Opens may nest; Exception "Cannot open clipboard" when it is held.
    void Open();
    void Close();
    void Clear();
    bool HasFormat(uint16_t Format) const;
    int32_t FormatCount() const;
    uint16_t Formats(int32_t Index) const;

    std::string AsText() const;
    void SetAsText(const std::string& Value);
    HANDLE GetAsHandle(uint16_t Format) const;
    // The clipboard owns Value from now on.
    void SetAsHandle(uint16_t Format, HANDLE Value);

    void Assign(TPersistent* Source) override;

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    int32_t FOpenCount = 0;
};

TClipboard* Clipboard();
