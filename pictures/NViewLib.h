// The binding to the outside image library "NViewLib.dll", loaded at run time
// from the system folder: loading picture files of its kinds into bitmaps and
// saving pictures as JPEG files. While the library is missing every call
// shows "A required .DLL file, NViewLib.dll, was not found." once and fails;
// the next call tries to bind it again.
#pragma once

#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Picture.h"

#include <memory>
#include <string>

// The picture kinds, by a file name's extension.
enum TPictureKind : int32_t {
    pkUnknown = 0,
    pkJPG = 1,
    pkGIF = 2,
    pkJIF = 3,
    pkBMP = 4,
    pkDIB = 5,
    pkRLE = 6,
    pkTGA = 7,
    pkPCX = 8,
};

// The quality TSmartImage saves JPEG files at.
constexpr int32_t JPEGQuality = 80;

// Binds the library unless it is bound; a failure leaves the stand-by entries.
void LoadNViewLib();
// The exit procedure: frees the library, so the next use binds it again.
void FreeNViewLib();

// The text after the file name's last dot, upper-cased, as a kind.
TPictureKind PictureKind(const std::string& FileName);

// A new bitmap of the file's picture; none for an empty name, a missing
// library or a file the library can't read. Flag: 1 when the picture is
// attached to a disc, else 0.
std::unique_ptr<TBitmap> LoadPictureFile(const std::string& FileName, int32_t Flag);
std::unique_ptr<TBitmap> LoadPicture(const std::string& FileName, int32_t Flag);

// Writes Picture as a JPEG file of Quality: the picture goes to the library
// as a bitmap in a temporary file of the temporary folder, which is always
// deleted. 0 when no JPEG file was written (an empty name, a missing library,
// a failure of the library), else the library's result.
int32_t SavePictureAsJPG(int32_t Quality, const std::string& TargetFile, TPicture* Picture);
