/*
 * Turns a DOS batch text into a shell script. BatchScript cuts the text at the end-of-file
 * character, refuses text that is too large or holds a NUL, and splits the rest into lines. Each
 * line goes to one TTranslation: a known command becomes one shell line, and anything else becomes
 * a failure mark. The script keeps a status variable s that any failure sets to 1, and it exits
 * with s, so one failed command does not stop the ones after it.
 */
#include "platform/win/kernel/BatchFile.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"

#include <vector>

namespace {

// BatchScript drops this character and everything after it.
constexpr char kEndOfFile = '\x1A';

// The words of a line: runs of characters between blanks, a quoted run
// taken whole without its quotes.
std::vector<std::string> Words(const std::string& Line)
{
    std::vector<std::string> words;
    std::string word;
    // A quote only toggles quoting and is never copied, but it still starts a word. So "" alone
    // yields one empty word, and del "a b" yields the words del and a b.
    bool quoted = false, inWord = false;
    for (const char c : Line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// The argument as the shell reads it back, whatever it holds.
std::string ShellQuoted(const std::string& Text)
{
    // Single quotes keep every character literal. An embedded quote closes the run, adds an
    // escaped quote and reopens it, so it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : Text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class TTranslation {
public:
    explicit TTranslation(std::string WorkingFolder) : folder_(std::move(WorkingFolder)) {}

    void Line(const std::string& Line)
    {
        std::vector<std::string> words = Words(Line);
        if (words.empty())
            return;
        // The command word is compared in upper case, so del, Del and DEL are the same command.
        std::string command = UpperCase(words.front());
        if (command.starts_with('@'))
            command.erase(0, 1);
        words.erase(words.begin());
        // A lone "@" or a quoted empty word leaves command empty. "ECHO." and "ECHO.text" are
        // caught by the prefix test, and "::" lines are skipped like REM.
        if (command.empty() || command == "REM" || command == "ECHO" || command.starts_with("ECHO.") ||
            command.starts_with("::"))
            return;
        // Least and Most give the number of names each command takes: ERASE, DEL and DELTREE need
        // at least one, and MOVE needs exactly two.
        if (command == "ERASE" || command == "DEL")
            Run("rm --", Names(words, false), 1, 0);
        else if (command == "DELTREE")
            Run("rm -rf --", Names(words, true), 1, 0);
        else if (command == "MOVE")
            Run("mv -f --", Names(words, true), 2, 2);
        else
            Fail();
    }

    // s starts at 0 and is set to 1 only by Run or Fail lines.
    std::string Script() const { return "s=0\n" + commands_ + "exit $s\n"; }

private:
    // The names among Words as host paths, quoted; nothing when a switch
    // other than "/Y" (where allowed) is among them.
    std::optional<std::vector<std::string>> Names(const std::vector<std::string>& Words, bool YesAllowed) const
    {
        std::vector<std::string> names;
        for (const std::string& word : Words) {
            if (word.starts_with('/')) {
                // "/Y" is matched without regard to case and dropped. Any other switch, or "/Y"
                // where YesAllowed is false, refuses the whole command.
                if (!YesAllowed || !SameText(word, "/Y"))
                    return std::nullopt;
                continue;
            }
            // A relative name is expanded from the batch's folder first, then made a host path and
            // quoted.
            names.push_back(ShellQuoted(HostPathOf(ExpandFileNameFrom(word, folder_))));
        }
        return names;
    }

    // One command over the names: at least Least, at most Most (0: any).
    void Run(const std::string& Command, const std::optional<std::vector<std::string>>& Names, size_t Least, size_t Most)
    {
        // Refused switches, too few names, or more than a nonzero Most all turn the command into a
        // plain failure.
        if (!Names || Names->size() < Least || (Most && Names->size() > Most))
            return Fail();
        std::string line = Command;
        for (const std::string& name : *Names)
            line += " " + name;
        // The command's error output is discarded. A nonzero exit only sets s, so the script goes
        // on.
        commands_ += line + " 2>/dev/null || s=1\n";
    }

    void Fail() { commands_ += "s=1\n"; }

    std::string folder_;
    std::string commands_;
};

} // namespace

bool IsBatchFile(const std::string& FileName)
{
    return SameText(ExtractFileExt(FileName), ".bat");
}

std::optional<std::string> BatchScript(const std::string& Text, const std::string& WorkingFolder)
{
    const std::string text = Text.substr(0, Text.find(kEndOfFile));
    // The size limit applies to the whole text, including anything past the end-of-file character.
    // The NUL test applies only to the part that is kept.
    if (Text.size() > kLargestBatchFile || text.find('\0') != std::string::npos)
        return std::nullopt;
    TTranslation translation(WorkingFolder);
    for (size_t from = 0; from < text.size();) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(from, end - from);
        // CRLF line ends lose their carriage return before the length check, so it does not count
        // toward kLongestBatchLine.
        if (line.ends_with('\r'))
            line.pop_back();
        if (line.size() > kLongestBatchLine)
            return std::nullopt;
        translation.Line(line);
        // When end is text.size(), from passes the end and the loop stops, so a final newline
        // yields no extra empty line.
        from = end + 1;
    }
    return translation.Script();
}
