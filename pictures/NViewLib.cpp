#include "pictures/NViewLib.h"

#include "pictures/GIFImage.h"
#include "platform/classes/controls/MessageBox.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Libraries.h"
#include "platform/win/kernel/SystemInfo.h"

#include <cstdlib>

namespace {

// The library decodes GIF files with the program's own codec: naming it here
// links it into every program that binds the library.
const bool GifCodecLinked = (CF_GIF(), true);

using TLoadEntry = HBITMAP (*)(const char* FileName, int32_t Flag);
using TSaveEntry = int32_t (*)(int32_t Quality, const char* FileName);

void ReportMissingLibrary()
{
    MessageBoxA(0, "A required .DLL file, NViewLib.dll, was not found.", "Error Starting NViewLib.dll",
                MB_OK | MB_TASKMODAL | MB_ICONWARNING);
}

int32_t StandByQuery()
{
    ReportMissingLibrary();
    return 0;
}

HBITMAP StandByLoad(const char*, int32_t)
{
    ReportMissingLibrary();
    return 0;
}

int32_t StandBySave(int32_t, const char*)
{
    ReportMissingLibrary();
    return 0;
}

struct TEntry {
    const char* Name;
    FARPROC StandBy;
    FARPROC Address;
};

// The six entry points in the library's order; a stand-by routine stands in
// for each while the library is not bound (and for one it lacks).
TEntry Entries[] = {
    {"GetWidth", reinterpret_cast<FARPROC>(StandByQuery), nullptr},
    {"GetHeight", reinterpret_cast<FARPROC>(StandByQuery), nullptr},
    {"NViewLibLoad", reinterpret_cast<FARPROC>(StandByLoad), nullptr},
    {"NViewLibSaveAsJPG", reinterpret_cast<FARPROC>(StandBySave), nullptr},
    {"NViewLibSetLanguage", reinterpret_cast<FARPROC>(StandByQuery), nullptr},
    {"NViewLibSetCustomLang", reinterpret_cast<FARPROC>(StandByQuery), nullptr},
};
constexpr size_t LoadIndex = 2;
constexpr size_t SaveIndex = 3;

HMODULE LibraryHandle = 0;

void ResetEntries()
{
    for (TEntry& Entry : Entries)
        Entry.Address = Entry.StandBy;
}

template <typename TFunction>
TFunction EntryAt(size_t Index)
{
    const TEntry& Entry = Entries[Index];
    return reinterpret_cast<TFunction>(Entry.Address ? Entry.Address : Entry.StandBy);
}

std::string TemporaryFolder()
{
    char Folder[MAX_PATH] = {};
    GetTempPathA(sizeof(Folder), Folder);
    return Folder;
}

// A bitmap file for the library in the temporary folder: a name reserved by
// GetTempFileNameA with ".BMP" after it, so the library reads it as a bitmap.
// Both names are deleted when it goes.
class TTemporaryBitmapFile {
public:
    TTemporaryBitmapFile()
    {
        char Reserved[MAX_PATH] = {};
        if (GetTempFileNameA(TemporaryFolder().c_str(), "NVW", 0, Reserved) == 0)
            throw EInOutError("No temporary file for the JPEG picture", int32_t(GetLastError()));
        reserved_ = Reserved;
        name_ = reserved_ + ".BMP";
    }
    ~TTemporaryBitmapFile()
    {
        DeleteFileA(name_.c_str());
        DeleteFileA(reserved_.c_str());
    }
    TTemporaryBitmapFile(const TTemporaryBitmapFile&) = delete;
    TTemporaryBitmapFile& operator=(const TTemporaryBitmapFile&) = delete;

    const std::string& Name() const { return name_; }

private:
    std::string reserved_;
    std::string name_;
};

// Any graphic (a GIF, an icon, a bitmap) drawn on a 24-bit bitmap.
void WriteAsBitmap(TPicture* Picture, const std::string& FileName)
{
    TBitmap Bitmap;
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(Picture->Width(), Picture->Height());
    Bitmap.Canvas()->Draw(0, 0, Picture->Graphic());
    Bitmap.SaveToFile(FileName);
}

} // namespace

void LoadNViewLib()
{
    if (LibraryHandle != 0)
        return;
    ResetEntries();
    const HMODULE Handle = LoadLibraryA("NViewLib.dll");
    if (Handle < 32)
        return;
    // Registered once the handle table holds the library, so that the exit
    // procedure runs before the table goes.
    static const bool ExitProcedureRegistered = (std::atexit(FreeNViewLib), true);
    (void)ExitProcedureRegistered;
    LibraryHandle = Handle;
    for (TEntry& Entry : Entries)
        Entry.Address = GetProcAddress(Handle, Entry.Name);
}

void FreeNViewLib()
{
    if (LibraryHandle >= 32)
        FreeLibrary(LibraryHandle);
    LibraryHandle = 0;
    ResetEntries();
}

TPictureKind PictureKind(const std::string& FileName)
{
    static const char* const Kinds[] = {"JPG", "GIF", "JIF", "BMP", "DIB", "RLE", "TGA", "PCX"};
    const std::string Name = ExtractFileName(FileName);
    const size_t Dot = Name.find_last_of('.');
    const std::string Extension = UpperCase(Dot == std::string::npos ? Name : Name.substr(Dot + 1));
    for (int32_t Index = 0; Index < 8; ++Index)
        if (Extension == Kinds[Index])
            return TPictureKind(Index + 1);
    return pkUnknown;
}

std::unique_ptr<TBitmap> LoadPictureFile(const std::string& FileName, int32_t Flag)
{
    if (FileName.empty())
        return nullptr;
    LoadNViewLib();
    const HBITMAP Handle = EntryAt<TLoadEntry>(LoadIndex)(FileName.c_str(), Flag);
    if (Handle == 0)
        return nullptr;
    // The library's bitmap is an object of the program's own GDI: the result
    // takes it over instead of copying its pixels.
    auto Result = std::make_unique<TBitmap>();
    Result->SetHandle(Handle);
    return Result;
}

std::unique_ptr<TBitmap> LoadPicture(const std::string& FileName, int32_t Flag)
{
    return LoadPictureFile(FileName, Flag);
}

int32_t SavePictureAsJPG(int32_t Quality, const std::string& TargetFile, TPicture* Picture)
{
    if (TargetFile.empty())
        return 0;
    LoadNViewLib();
    TTemporaryBitmapFile Temporary;
    WriteAsBitmap(Picture, Temporary.Name());
    HBITMAP Loaded = 0;
    try {
        Loaded = EntryAt<TLoadEntry>(LoadIndex)(Temporary.Name().c_str(), 0);
    } catch (const Exception&) {
        return 0;
    }
    if (Loaded == 0)
        return 0;
    DeleteObject(Loaded);
    try {
        return EntryAt<TSaveEntry>(SaveIndex)(Quality, TargetFile.c_str());
    } catch (const Exception&) {
        return 0;
    }
}
