// A 1024 x 768 machine with a disc of three tracks in D:, its device opened
// by a player on a host form, the application, a manual clock and a
// scripted user: what the disc picture window and the Picture Browser need.
#pragma once

#include "cdcommon/DiscDatabase.h"
#include "cdcommon/DiscIdentity.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "tests/pictures/NViewLibTestSupport.h"

class DiscPictureFixture : public NViewLibFixture {
protected:
    DiscPictureFixture();

    std::string IniValue(const std::string& Ident);
    void WriteIniValue(const std::string& Ident, const std::string& Value);

    TForm Host{nullptr};
    TQuenmarkMediaPlayer* Player = nullptr;
    std::string Section;
};
