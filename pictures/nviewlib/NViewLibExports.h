// The six entry points of "NViewLib.dll", as C names for GetProcAddress. The
// library keeps the picture it loaded last: NViewLibSaveAsJPG writes it.
#pragma once

#include "platform/win/gdi/GdiTypes.h"

extern "C" {
int32_t GetWidth();
int32_t GetHeight();
// A new 32-bit bitmap of the file's picture, 0 when it can't be read. The
// kind is taken from the file name's extension; Flag is accepted and unused.
HBITMAP NViewLibLoad(const char* FileName, int32_t Flag);
// 1 when the last loaded picture was written as a JPEG file of the quality
// (clamped to 1..100), else 0.
int32_t NViewLibSaveAsJPG(int32_t Quality, const char* FileName);
// The library speaks only English: the choice is accepted and changes nothing.
int32_t NViewLibSetLanguage(int32_t Language);
int32_t NViewLibSetCustomLang(const char* Texts);
}
