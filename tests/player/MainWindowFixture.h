// The main window on the player's machine (PlayerFixture.h): created and
// shown on first use with its first tick still to come, its command line
// empty and its process ends recorded instead of taken.
#pragma once

#include "lookup/cddbpost.h"
#include "pictures/Cdimgfrm.h"
#include "pictures/PictView.h"
#include "player/Cdmain.h"
#include "player/Corrinfo.h"
#include "player/recording/Copyrite.h"
#include "player/recording/Recins.h"
#include "player/recording/Recrddlg.h"
#include "tests/player/PlayerFixture.h"

#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/core/IniFiles.h"

#include <string>
#include <vector>

inline constexpr char kOneDrive[] = "[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\nZ=fixed,/\r\n";
inline constexpr char kTwoDrives[] = "[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\nE=cdrom\r\nZ=fixed,/\r\n";

// The key of the default disc (PlayerFixture.h): 4 + 6 + 12 seconds, the
// last track ending one frame before the lead-out (899 frames: 11986 ms).
inline constexpr int32_t kDiscKey = 4000 + 6000 + 11986;

class MainWindowTest : public PlayerTest {
protected:
    explicit MainWindowTest(const char* MachineIni = kOneDrive) : PlayerTest(MachineIni) {}

    // The application frees the forms it made; the globals of those that
    // don't clear their own go with it.
    ~MainWindowTest() override
    {
        AgreementDlg = nullptr;
        CorInfoDlg = nullptr;
        CDDBpostFrm = nullptr;
        PictureEditorDlg2 = nullptr;
        CDImageFrm = nullptr;
        TapePrepDlg = nullptr;
    }

    TCDMainFrm& Window()
    {
        if (!CDMainFrm) {
            Application->CreateForm(CDMainFrm);
            CDMainFrm->CommandLine.clear();
            CDMainFrm->EndProcess = [this](uint32_t Code) { ExitCodes.push_back(Code); };
            CDMainFrm->Show();
        }
        return *CDMainFrm;
    }

    void Tick() { Window().UpDateTmrTimer(nullptr); }

    std::string Read(const std::string& Section, const std::string& Ident)
    {
        TIniFile Ini(kVelmorinIni);
        return Ini.ReadString(Section, Ident, "(none)");
    }

    std::string Instance(const char* Drive) { return Read(kInstanceSection, Drive); }
    std::string Handle() { return std::to_string(int32_t(Window().Handle())); }

    std::vector<uint32_t> ExitCodes;
};
