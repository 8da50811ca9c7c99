/*
 * Helpers for the main window that mostly work on plain values: uninstall commands are split into
 * program and arguments, the HTTP proxy is read from the registry, a DLL's version is looked up
 * along system folders, and the LED chase and the uninstall button's position are computed from
 * numbers. Only SystemProxy and DLLVersionNumber touch the system.
 */
#include "installer/wizard/SetupRoutines.h"

#include "cdcommon/Misc.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/StrUtils.h"

namespace {

constexpr int32_t kHKCU = 2;
constexpr int32_t kHKLM = 4;
constexpr int32_t LedCount = 6;
constexpr int32_t ButtonGap = 5;

// The end of the first ".exe" that ends the text or is followed by a blank.
size_t EndOfProgram(const std::string& Command)
{
    const std::string Upper = UpperCase(Command);
    // Each hit is tried in turn. For example, in "a.exe.bak b.exe /s" the first .EXE is followed
    // by '.', so the end returned is the one after "b.exe".
    for (size_t At = Upper.find(".EXE"); At != std::string::npos; At = Upper.find(".EXE", At + 1)) {
        const size_t End = At + 4;
        if (End == Upper.size() || Upper[End] == ' ')
            return End;
    }
    return Command.size();
}

} // namespace

TUninstallCommand SplitUninstallCommand(const std::string& Command)
{
    const std::string Text = Trim(Command);
    if (!Text.empty() && Text.front() == '"') {
        const size_t Close = Text.find('"', 1);
        if (Close == std::string::npos)
            return {Trim(Text.substr(1)), ""};
        return {Trim(Text.substr(1, Close - 1)), Trim(Text.substr(Close + 1))};
    }
    const size_t End = EndOfProgram(Text);
    return {Trim(Text.substr(0, End)), Trim(Text.substr(End))};
}

std::string UninstallerOfCommand(const std::string& Command)
{
    return SplitUninstallCommand(Command).Program;
}

std::string QuotedUninstallCommand(const std::string& Command)
{
    const TUninstallCommand Parts = SplitUninstallCommand(Command);
    return "\"" + Parts.Program + "\"" + (Parts.Arguments.empty() ? "" : " " + Parts.Arguments);
}

bool HasDotAfterFirst(const std::string& Text)
{
    return Text.find('.', 1) != std::string::npos;
}

std::string HttpProxyOfServerList(const std::string& Value)
{
    const size_t Http = Value.find("http=");
    if (Http == std::string::npos)
        return Value;
    std::string Entry = Value.substr(Http + 5);
    const size_t Semicolon = Entry.find(';');
    // Example: 'ftp=f:21;http=p.lan:80;https=s' leaves 'p.lan:80;https=s', which is cut at the ';'
    // to 'p.lan:80'; a ';' in the first two characters doesn't cut.
    if (Semicolon != std::string::npos && Semicolon >= 2)
        Entry.resize(Semicolon);
    return Entry;
}

std::string SystemProxy(const std::string& Default)
{
    const std::string User = HttpProxyOfServerList(
        RegReadString(kHKCU, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", "ProxyServer", ""));
    // The user's value must name a host; the machine value is taken whole, and a '.' anywhere in
    // it is enough.
    if (HasDotAfterFirst(User))
        return User;
    const std::string Machine = RegReadString(
        kHKLM, "Config\\0001\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", "ProxyServer", "");
    return Machine.find('.') != std::string::npos ? Machine : Default;
}

int32_t DLLVersionNumber(const std::string& Name)
{
    const std::string File = ExtractFileName(Name);
    const int32_t InSystem = FileVersionNumber(AddBackslash(GetSystemDir()) + File);
    // A 0 from the system folder counts as not found, and the wider search follows.
    if (InSystem != 0)
        return InSystem;
    const std::string Windows = GetWindowsDir();
    const std::string Found = FileSearch(File,
                                         Windows + ";" + Windows + "\\SYSTEM;c:\\windows\\system;c:\\winnt\\system");
    return Found.empty() ? 0 : FileVersionNumber(Found);
}

TChaseStep ChaseStep(int32_t Step)
{
    // Trace: step 1 lights lamp 1; steps 2 to 6 put out the previous lamp and light the next; step
    // 6 leads to 7, which puts out lamp 6, lights none and starts again at 1. Any step outside 1
    // to 6 acts as that dark tick.
    if (Step == 1)
        return {0, 1, 2};
    if (Step >= 2 && Step <= LedCount)
        return {Step - 1, Step, Step + 1};
    return {LedCount, 0, 1};
}

int32_t UnInstallButtonLeft(int32_t ExitRight, int32_t SetupLeft, int32_t Width)
{
    const int32_t Centred = ExitRight + (SetupLeft - ExitRight) / 2 - Width / 2;
    // Example: ExitRight 100, SetupLeft 300 and Width 80 give 160; with SetupLeft 150 the centre,
    // 85, is too far left, so the result is 105.
    return Centred < ExitRight + ButtonGap ? ExitRight + ButtonGap : Centred;
}
