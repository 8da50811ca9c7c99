// Any batch text is refused or becomes a script of only the interpreter's
// own lines: each command over single-quoted names, so no name is read by
// the shell as anything but a name.
#include "platform/win/kernel/BatchFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Whether Line is one of the script's command lines: its command, then
// quoted names only, then the failure note.
bool SoundCommand(const std::string& Line)
{
    const std::string ending = " 2>/dev/null || s=1";
    size_t at = 0;
    for (const char* command : {"rm -- ", "rm -rf -- ", "mv -f -- "})
        if (Line.rfind(command, 0) == 0)
            at = std::string(command).size();
    if (at == 0 || !Line.ends_with(ending))
        return false;
    const std::string names = Line.substr(at, Line.size() - at - ending.size());
    bool quoted = false;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == '\'')
            quoted = !quoted;
        else if (!quoted && names.compare(i, 2, "\\'") != 0 && names[i] != ' ')
            return false;
        else if (!quoted && names[i] == '\\')
            ++i;
    }
    return !quoted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> script = BatchScript(text, "C:\\RUN");
    if (!script)
        return 0;
    if (size > kLargestBatchFile || script->find('\0') != std::string::npos || !script->starts_with("s=0\n") ||
        !script->ends_with("exit $s\n"))
        std::abort();
    for (size_t from = 4; from < script->size() - 8;) {
        const size_t end = script->find('\n', from);
        const std::string line = script->substr(from, end - from);
        if (line != "s=1" && !SoundCommand(line))
            std::abort();
        from = end + 1;
    }
    return 0;
}
