// A machine with drive D: holding a disc of three tracks (starts 150, 450
// and 900, lead-out 1800: CDDB id 0b001603), a manual clock, a scripted
// user, a main form and the lookup form pointed at the project's CDDB test
// server on 127.0.0.1.
#pragma once

#include "cdcommon/DiscDatabase.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "lookup/HttpProt.h"
#include "lookup/cddbpost.h"
#include "lookup/inexactform.h"
#include "platform/classes/core/IniFiles.h"
#include "tests/lookup/ProgramVersionScope.h"
#include "tests/player/PlayerFixture.h"
#include "tools/CDDBTestServer/CDDBTestServer.h"

#include <fstream>

constexpr char kTestDiscId[] = "0b001603";

class LookupTest : public PlayerTest {
protected:
    // The machine's screen is 800 x 600 unless given.
    explicit LookupTest(SIZE Screen = {800, 600}) : PlayerTest(MachineOnScreen(Screen))
    {
        Insert('D', {300, 450, 900});
        Application->CreateForm(mainForm);
        Player = NewDrivePlayer(*mainForm);
        Player->Open();
        Application->CreateForm(CDDBpostFrm);
        Form = CDDBpostFrm;
        Form->FDisc = ReadDiscIdentity(*Player);
        Form->FMediaPlayer = Player;
        Form->Show();
        Form->EMailEdit->SetText("joe@example.org");
        // A time-out on the manual clock would come at once: every wait
        // for the server's reply jumps the clock to it.
        Form->HttpCli1->Timeout = 0;
        Form->HttpCli1->RequestTimeLimit = 0;
    }
    ~LookupTest() override
    {
        CDDBpostFrm = nullptr;
        inxactfrm = nullptr;
    }

    static std::string MachineOnScreen(SIZE Screen)
    {
        return "[Machine]\r\nScreenWidth=" + std::to_string(Screen.cx) +
            "\r\nScreenHeight=" + std::to_string(Screen.cy) +
            "\r\n[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\nZ=fixed,/\r\n";
    }

    // Starts the CDDB test server, which becomes the default site.
    TCDDBTestServer& Serve(std::vector<TCDDBFixtureDisc> Discs, std::vector<std::string> Sites = {})
    {
        server.reset();
        server = std::make_unique<TCDDBTestServer>(std::move(Discs), std::move(Sites));
        Form->Addresses = {server->Url(), "http://127.0.0.1:9/cgi-win/guestbook.exe"};
        return *server;
    }

    // The form made anew, as at the program's next start, posting to the
    // same servers; not shown yet.
    TCDDBpostFrm& Recreate()
    {
        const TCDDBAddresses Kept = Form->Addresses;
        delete Form;
        Application->CreateForm(CDDBpostFrm);
        Form = CDDBpostFrm;
        Form->Addresses = Kept;
        return *Form;
    }

    std::string Ini(const std::string& Section, const std::string& Key)
    {
        TIniFile File("Velmorin.ini");
        return File.ReadString(Section, Key, "<none>");
    }
    std::string IniText() const
    {
        std::ifstream File(machine.DriveC() / "WINDOWS" / "Velmorin.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(File), {});
    }
    std::string Disc(const std::string& Key) { return Ini(Form->FDisc.Section(), Key); }
    std::string Memo() const { return Form->DisplayMemo->Lines()->Text(); }

    ProgramVersionScope version{"2.0"};
    std::unique_ptr<TCDDBTestServer> server;
    TForm* mainForm = nullptr;
    TQuenmarkMediaPlayer* Player = nullptr;
    TCDDBpostFrm* Form = nullptr;
};
