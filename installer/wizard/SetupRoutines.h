// The main window's small decisions, apart from the window so that each can
// be checked alone: the program of an uninstall command, the system's HTTP
// proxy, the version of a system DLL, the LED chase and the landing screen's
// button row.
#pragma once

#include <cstdint>
#include <string>

// The program of an uninstall command, as the system's list of removable
// programs holds it: the text between the first pair of double quotes, or
// else the text up to and including the first ".exe" (any case) that ends
// the text or is followed by a blank; the whole command when it holds no
// ".exe". Trimmed.
std::string UninstallerOfCommand(const std::string& Command);
// The program and its arguments, as UninstallerOfCommand finds the program.
struct TUninstallCommand {
    std::string Program;
    std::string Arguments;
};
TUninstallCommand SplitUninstallCommand(const std::string& Command);
// The command with its program in double quotes, so that a path with
// blanks starts as one program.
std::string QuotedUninstallCommand(const std::string& Command);

// Whether Text has a "." after its first character (a host name, not a
// bare word).
bool HasDotAfterFirst(const std::string& Text);
// The HTTP entry of a "ProxyServer" value: what follows "http=", up to a
// ";" at position 3 or later; a value without "http=" whole.
std::string HttpProxyOfServerList(const std::string& Value);
// The system's HTTP proxy: the user's internet settings, else the machine's
// configuration; Default when neither names a host.
std::string SystemProxy(const std::string& Default);

// The version x 100 of a DLL (its file name part only) in the system
// folder, else of the first copy along the Windows folder, its SYSTEM
// folder, "c:\windows\system" and "c:\winnt\system"; 0 when none is found.
int32_t DLLVersionNumber(const std::string& Name);

// The LED chase: six lamps lit one at a time, then one dark tick.
struct TChaseStep {
    int32_t LightOff; // the lamp (1..6) to put out, 0 none
    int32_t LightOn;  // the lamp (1..6) to light, 0 none
    int32_t NextStep;
};
TChaseStep ChaseStep(int32_t Step);

// The uninstall button's left edge: centred in the gap between the exit
// button's right edge and the setup button's left edge, but at least 5
// pixels right of the exit button.
int32_t UnInstallButtonLeft(int32_t ExitRight, int32_t SetupLeft, int32_t Width);
