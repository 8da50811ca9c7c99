// The Audio CD "play" command of the running program, and when the main
// window writes it. The user makes the program the Audio CD player through
// the installer, which registers "<program> /play %1". The main window then
// keeps that command pointing at the program that runs (a copy moved or
// reinstalled elsewhere); it never takes over a command that runs another
// player, nor makes one where there is none.
#pragma once

#include <optional>
#include <string>

// The command for the program at ExeName: its path, in double quotes when it
// holds a blank, and " /play %1".
std::string OwnPlayCommand(const std::string& ExeName);

// The program a registered command runs: the text in its leading double
// quotes, else everything before the first blank that starts a switch (" /"
// or " -"), else the whole command.
std::string CommandProgram(const std::string& Command);

// The command to write when the registered one runs a program of the same
// name as ExeName (without folder and extension, in any case) and differs
// from the program's own; nothing otherwise.
std::optional<std::string> AdoptedPlayCommand(const std::string& Registered, const std::string& ExeName);
