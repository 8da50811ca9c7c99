/*
 * Builds and reads Audio CD play commands: the program's own command, the program a registered
 * command names, and whether a registered command for a same-named program should be replaced by
 * the own one.
 */
#include "player/AudioCDPlayCommand.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/StrUtils.h"

namespace {

constexpr char kPlaySwitch[] = " /play %1";

// The file name without folder and extension.
std::string ProgramName(const std::string& Path)
{
    const std::string Name = ExtractFileName(Path);
    // "C:\Tools\Player.exe" gives "Player".
    return Name.substr(0, Name.size() - ExtractFileExt(Name).size());
}

} // namespace

std::string OwnPlayCommand(const std::string& ExeName)
{
    const bool Blank = ExeName.find(' ') != std::string::npos;
    return (Blank ? "\"" + ExeName + "\"" : ExeName) + kPlaySwitch;
}

std::string CommandProgram(const std::string& Command)
{
    if (Command.starts_with('"')) {
        const size_t Close = Command.find('"', 1);
        // An unclosed quote takes the rest of the command after it.
        return Command.substr(1, Close == std::string::npos ? std::string::npos : Close - 1);
    }
    for (size_t Blank = Command.find(' '); Blank != std::string::npos; Blank = Command.find(' ', Blank + 1))
        if (Blank + 1 < Command.size() && (Command[Blank + 1] == '/' || Command[Blank + 1] == '-'))
            return Command.substr(0, Blank);
    return Command;
}

std::optional<std::string> AdoptedPlayCommand(const std::string& Registered, const std::string& ExeName)
{
    const std::string Own = OwnPlayCommand(ExeName);
    const std::string Program = ProgramName(CommandProgram(Registered));
    // An empty program name never matches, and a command already equal to the own one needs no
    // write.
    if (Registered == Own || Program.empty() || !SameText(Program, ProgramName(ExeName)))
        return std::nullopt;
    return Own;
}
