/*
 * Acts as a Program Manager DDE server: a window of class Progman answers initiate, execute,
 * request and terminate messages for the PROGMAN service. TMacroReader parses execute text into
 * macros, and TProgmanService runs them against one folder per program group, saving items as
 * shortcut files. The group chosen by CREATEGROUP or SHOWGROUP is kept in current_, and ADDITEM
 * and REPLACEITEM act on it. Requests list the groups or describe one group's shortcuts, returned
 * as text in global memory. ShellDdeWindow finds or creates the window, which destroys itself when
 * its last conversation ends.
 */
#include "platform/win/user/ProgmanShell.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FindFiles.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/GlobalMemory.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/ShellFolderDefaults.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/user/Dde.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Messages.h"
#include "platform/win/user/ShellLink.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowClass.h"
#include "platform/win/user/WindowTable.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace {

const char* const kClassName = "Progman";
const char* const kService = "PROGMAN";

// Reads macros: "[" name, optionally "(" arguments separated by commas ")",
// then "]". An argument in double quotes keeps commas, parentheses and blanks;
// a doubled quote inside it is one quote.
class TMacroReader {
public:
    // Keeps a reference to Text, so the string must outlive the reader; ParseDdeMacros uses it
    // within a single expression.
    explicit TMacroReader(const std::string& Text) : text_(Text) {}

    bool Read(std::vector<TDdeMacro>& Macros)
    {
        // Each pass appends a macro before parsing it, so a failure leaves a partly filled last
        // entry and returns false. Text that is empty or only blanks yields true with no macros.
        for (SkipBlanks(); at_ < text_.size(); SkipBlanks()) {
            Macros.emplace_back();
            if (!Take('[') || !ReadName(Macros.back()) || !ReadArguments(Macros.back()) || !Take(']'))
                return false;
        }
        return true;
    }

private:
    void SkipBlanks()
    {
        // Blanks are space, tab, CR and LF. strchr also matches the terminating zero of its set,
        // so a zero byte in the text counts as a blank.
        while (at_ < text_.size() && std::strchr(" \t\r\n", text_[at_]))
            ++at_;
    }

    bool Take(char C)
    {
        SkipBlanks();
        if (at_ >= text_.size() || text_[at_] != C)
            return false;
        ++at_;
        return true;
    }

    bool ReadName(TDdeMacro& Macro)
    {
        // The name runs up to the first '(' or ']' and is trimmed, so "[ ShowGroup (Main,1)]"
        // gives ShowGroup. An empty name fails.
        const size_t end = text_.find_first_of("(]", at_);
        if (end == std::string::npos)
            return false;
        Macro.Name = Trim(text_.substr(at_, end - at_));
        at_ = end;
        return !Macro.Name.empty();
    }

    bool ReadArguments(TDdeMacro& Macro)
    {
        // Arguments are optional: without '(' there are none, and Read then checks for ']'.
        if (!Take('('))
            return true;
        // Each argument is appended before it is read, so "()" yields one empty argument and
        // "(a,)" yields "a" plus an empty one.
        do {
            Macro.Arguments.emplace_back();
            if (!ReadArgument(Macro.Arguments.back()))
                return false;
        } while (Take(','));
        return Take(')');
    }

    bool ReadArgument(std::string& Argument)
    {
        SkipBlanks();
        if (at_ < text_.size() && text_[at_] == '"')
            return ReadQuoted(Argument);
        // An unquoted argument runs to the next comma or ')' and is trimmed, so it cannot contain
        // either character.
        const size_t end = text_.find_first_of(",)", at_);
        if (end == std::string::npos)
            return false;
        Argument = Trim(text_.substr(at_, end - at_));
        at_ = end;
        return true;
    }

    bool ReadQuoted(std::string& Argument)
    {
        // Starts past the opening quote, so "a""b" reads as a"b. Whatever follows the closing
        // quote is left for the caller, which expects ',' or ')'. A quote that is never closed
        // fails.
        for (++at_; at_ < text_.size(); ++at_) {
            if (text_[at_] != '"') {
                Argument += text_[at_];
            } else if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                Argument += '"';
                ++at_;
            } else {
                ++at_;
                return true;
            }
        }
        return false;
    }

    const std::string& text_;
    size_t at_ = 0;
};

// A missing argument reads as an empty string, so optional macro fields fall back to empty or
// zero.
std::string Argument(const TDdeMacro& Macro, size_t Index)
{
    return Index < Macro.Arguments.size() ? Macro.Arguments[Index] : std::string();
}

// Rejects blank names, names containing path separators or other characters reserved in file
// names, and the . and .. entries. An accepted name can only refer to one entry directly inside
// the folder.
bool IsFileNameSafe(const std::string& Name)
{
    return !Trim(Name).empty() && Name.find_first_of("\\/:*?\"<>|") == std::string::npos && Name != "." && Name != "..";
}

std::vector<std::string> Entries(const std::string& Folder, const std::string& Pattern, int32_t Attr)
{
    std::vector<std::string> names;
    TSearchRec found;
    // With Attr faDirectory only directories are kept, otherwise only non-directories; the . and
    // .. entries are always dropped.
    for (int32_t result = FindFirst(Folder + "\\" + Pattern, Attr, found); result == 0; result = FindNext(found))
        if (found.Name != "." && found.Name != ".." && ((found.Attr & faDirectory) != 0) == (Attr == faDirectory))
            names.push_back(found.Name);
    FindClose(found);
    return names;
}

std::vector<uint8_t> FileBytes(const std::string& Path)
{
    // Reads the whole file through its host path; a file that cannot be opened gives an empty
    // vector.
    std::ifstream in(HostPathOf(Path), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The program part of a command line (quoted or up to the first blank) and
// the rest.
void SplitCommand(const std::string& Command, std::string& Program, std::string& Arguments)
{
    // "my app.exe" -x gives the program my app.exe and the arguments -x. A bare app.exe gives no
    // arguments, and an opening quote with no closing one makes the rest of the line the program.
    const std::string line = Trim(Command);
    const size_t end = line.starts_with('"') ? line.find('"', 1) : line.find(' ');
    if (end == std::string::npos) {
        Program = line.starts_with('"') ? line.substr(1) : line;
        Arguments.clear();
        return;
    }
    Program = line.starts_with('"') ? line.substr(1, end - 1) : line.substr(0, end);
    Arguments = Trim(line.substr(end + 1));
}

std::string Quoted(const std::string& Text)
{
    return "\"" + Text + "\"";
}

std::string Unquoted(const std::string& Text)
{
    // Strips one surrounding pair of double quotes, if present.
    return Text.size() >= 2 && Text.front() == '"' && Text.back() == '"' ? Text.substr(1, Text.size() - 2) : Text;
}

// The shell's Program Manager side: the selected group and the macros.
class TProgmanService {
public:
    // The whole execute fails when the text is too long, does not parse, or any macro fails.
    // Macros before a failing one have already taken effect.
    bool Execute(const std::string& Text)
    {
        std::vector<TDdeMacro> macros;
        if (Text.size() > kMaxDdeCommand || !ParseDdeMacros(Text, macros))
            return false;
        for (const TDdeMacro& macro : macros)
            if (!Run(macro))
                return false;
        return true;
    }

    bool Request(const std::string& Item, std::string& Answer) const
    {
        // The item Groups answers with one CR LF-terminated line per group folder; any other item
        // is treated as a group name.
        if (SameText(Item, "Groups")) {
            for (const std::string& group : Entries(ProgramGroupsFolder(), "*", faDirectory))
                Answer += group + "\r\n";
            return true;
        }
        if (!IsFileNameSafe(Item) || !DirectoryExists(GroupFolder(Item)))
            return false;
        Answer = GroupDescription(Item);
        return true;
    }

private:
    bool Run(const TDdeMacro& Macro)
    {
        // Names are matched in upper case, so a macro name in any case is found; an unknown name
        // fails the execute.
        static const std::map<std::string, bool (TProgmanService::*)(const TDdeMacro&)> handlers{
            {"CREATEGROUP", &TProgmanService::CreateGroup}, {"SHOWGROUP", &TProgmanService::ShowGroup},
            {"ADDITEM", &TProgmanService::AddItem},         {"REPLACEITEM", &TProgmanService::ReplaceItem},
            {"DELETEGROUP", &TProgmanService::DeleteGroup},
        };
        const auto handler = handlers.find(UpperCase(Macro.Name));
        return handler != handlers.end() && (this->*handler->second)(Macro);
    }

    static std::string GroupFolder(const std::string& Group) { return ProgramGroupsFolder() + "\\" + Group; }

    bool CreateGroup(const TDdeMacro& Macro)
    {
        const std::string group = Argument(Macro, 0);
        if (!IsFileNameSafe(group) || !ForceDirectories(GroupFolder(group)))
            return false;
        // A newly created group becomes the current one, just as SHOWGROUP selects one.
        current_ = group;
        return true;
    }

    bool ShowGroup(const TDdeMacro& Macro)
    {
        const std::string group = Argument(Macro, 0);
        if (!IsFileNameSafe(group) || !DirectoryExists(GroupFolder(group)))
            return false;
        current_ = group;
        return true;
    }

    bool AddItem(const TDdeMacro& Macro)
    {
        std::string program, arguments;
        // The first argument is the command line. The item name defaults to the program's file
        // name without extension, so notepad.exe gives notepad.
        SplitCommand(Argument(Macro, 0), program, arguments);
        std::string name = Argument(Macro, 1);
        if (name.empty())
            name = ChangeFileExt(ExtractFileName(program), "");
        // Items need a current group chosen by CREATEGROUP or SHOWGROUP, in this execute or an
        // earlier one.
        if (current_.empty() || program.empty() || !IsFileNameSafe(name))
            return false;
        TShellLinkObject link;
        link.SetPath(program.c_str());
        link.SetArguments(arguments.c_str());
        // Arguments 2 and 3 are the icon file and index, with a non-numeric index reading as 0.
        // Arguments 4 and 5 are not read; 6 is the working folder with its quotes removed, and 7
        // is the hotkey.
        link.SetIconLocation(Argument(Macro, 2).c_str(), StrToIntDef(Argument(Macro, 3), 0));
        const std::string folder = Argument(Macro, 6);
        link.SetWorkingDirectory(Unquoted(folder).c_str());
        link.SetHotkey(static_cast<WORD>(StrToIntDef(Argument(Macro, 7), 0)));
        // The item is stored as its name plus .lnk in the current group's folder.
        const std::string file = GroupFolder(current_) + "\\" + name + ".lnk";
        return link.Save(AnsiToWide(file).c_str(), FALSE) == S_OK;
    }

    bool ReplaceItem(const TDdeMacro& Macro)
    {
        const std::string name = Argument(Macro, 0);
        // Removes the named shortcut from the current group; the result is whether DeleteFile
        // succeeded.
        return !current_.empty() && IsFileNameSafe(name) && DeleteFile(GroupFolder(current_) + "\\" + name + ".lnk");
    }

    bool DeleteGroup(const TDdeMacro& Macro)
    {
        const std::string group = Argument(Macro, 0);
        if (!IsFileNameSafe(group) || !DirectoryExists(GroupFolder(group)))
            return false;
        std::error_code error;
        // Removes the folder and everything in it; the error_code overload reports failure instead
        // of throwing.
        std::filesystem::remove_all(HostPathOf(GroupFolder(group)), error);
        // Deleting the current group clears the selection, so ADDITEM fails until another group is
        // chosen.
        if (SameText(group, current_))
            current_.clear();
        return !error;
    }

    static std::string ItemLine(const std::string& Name, const TShellLinkData& Link)
    {
        // The fields are: quoted name, quoted command, quoted working folder, quoted icon file,
        // two zero fields, icon index, hotkey and a final 0.
        const std::string command = Link.Arguments.empty() ? Link.Path : Link.Path + " " + Link.Arguments;
        return Quoted(Name) + "," + Quoted(command) + "," + Quoted(Link.WorkingDirectory) + "," +
            Quoted(Link.IconLocation) + ",0,0," + IntToStr(Link.IconIndex) + "," + IntToStr(Link.HotKey) + ",0";
    }

    static std::string GroupDescription(const std::string& Group)
    {
        const std::string folder = GroupFolder(Group);
        std::string items;
        int32_t count = 0;
        for (const std::string& file : Entries(folder, "*.lnk", 0)) {
            TShellLinkData link;
            // Shortcut files that cannot be read are skipped and not counted.
            if (!ReadShellLink(FileBytes(folder + "\\" + file), link))
                continue;
            items += ItemLine(ChangeFileExt(file, ""), link) + "\r\n";
            ++count;
        }
        // A header line holding the quoted group name, its folder and the item count, followed by
        // one line per item.
        return Quoted(Group) + "," + folder + "," + IntToStr(count) + "\r\n" + items;
    }

    std::string current_;

public:
    // The client windows of the open conversations.
    std::set<HWND> Clients;
};

TProgmanService& Service()
{
    static TProgmanService service;
    return service;
}

void AnswerInitiate(HWND Server, HWND Client, LPARAM lParam)
{
    // Atom 0 asks for any service or topic; an atom of another process names
    // nothing here.
    const auto names = [](ATOM Atom) { return Atom == 0 || SameText(AtomName(Atom), kService); };
    // The low word is the application atom and the high word the topic atom; each must be 0 or
    // name PROGMAN.
    if (!names(LOWORD(static_cast<DWORD>(lParam))) || !names(HIWORD(static_cast<DWORD>(lParam))))
        return;
    Service().Clients.insert(Client);
    // The client is recorded so that its terminate can end the conversation, and the ack carries
    // new global atoms for service and topic.
    SendMessageA(Client, WM_DDE_ACK, Server, MAKELPARAM(GlobalAddAtomA(kService), GlobalAddAtomA(kService)));
}

// The shell's window goes with its last conversation, so it never outlives
// the machine it was started on.
void EndConversation(HWND Server, HWND Client)
{
    Service().Clients.erase(Client);
    // The set being empty also covers a terminate from a client that was never recorded.
    if (Service().Clients.empty())
        DestroyWindow(Server);
}

void AnswerExecute(HWND Server, HWND Client, LPARAM lParam)
{
    const auto commands = static_cast<HGLOBAL>(lParam);
    // The ack carries DDE_FACK on success and 0 on failure, and passes the command memory back in
    // the packed lParam.
    const WORD status = Service().Execute(TextOfGlobal(commands)) ? DDE_FACK : 0;
    SendMessageA(Client, WM_DDE_ACK, Server, PackDDElParam(WM_DDE_ACK, status, static_cast<uint32_t>(commands)));
}

HGLOBAL DataMemory(const std::string& Text)
{
    // Room for the DDE data header, the text, and the text's terminating zero.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<uint32_t>(kDdeDataHeaderSize + Text.size() + 1));
    if (auto* bytes = static_cast<uint8_t*>(GlobalLock(memory))) {
        // The flags word is stored low byte first, the format word follows, and the text starts at
        // the header size.
        const WORD flags = DDE_FRESPONSE | DDE_FRELEASE;
        bytes[0] = static_cast<uint8_t>(flags);
        bytes[1] = static_cast<uint8_t>(flags >> 8);
        bytes[2] = CF_TEXT;
        bytes[3] = 0;
        std::memcpy(bytes + kDdeDataHeaderSize, Text.c_str(), Text.size() + 1);
        GlobalUnlock(memory);
    }
    return memory;
}

void AnswerRequest(HWND Server, HWND Client, LPARAM lParam)
{
    const ATOM item = HIWORD(static_cast<DWORD>(lParam));
    std::string answer;
    // Only CF_TEXT requests are served. A different format or an unknown item gets an ack with
    // status 0 that names the item.
    if (LOWORD(static_cast<DWORD>(lParam)) != CF_TEXT || !Service().Request(AtomName(item), answer)) {
        SendMessageA(Client, WM_DDE_ACK, Server, PackDDElParam(WM_DDE_ACK, 0, item));
        return;
    }
    // The data message carries the filled memory and the same item atom.
    SendMessageA(Client, WM_DDE_DATA, Server, PackDDElParam(WM_DDE_DATA, DataMemory(answer), item));
}

LRESULT ShellProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{

    // For each DDE message handled here, wParam is the client's window.
    const auto client = static_cast<HWND>(wParam);
    switch (message) {
    case WM_DDE_INITIATE: AnswerInitiate(hwnd, client, lParam); return 0;
    case WM_DDE_EXECUTE: AnswerExecute(hwnd, client, lParam); return 0;
    case WM_DDE_REQUEST: AnswerRequest(hwnd, client, lParam); return 0;
    case WM_DDE_TERMINATE: EndConversation(hwnd, client); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

// Clears Macros first; text longer than kMaxDdeCommand fails without being parsed.
bool ParseDdeMacros(const std::string& Text, std::vector<TDdeMacro>& Macros)
{
    Macros.clear();
    return Text.size() <= kMaxDdeCommand && TMacroReader(Text).Read(Macros);
}

HWND ShellDdeWindow()
{
    // Looked for each time: the window table starts afresh with each
    // application, so a handle kept from before may name another window.
    for (HWND hwnd : detail::ZOrder(0)) {
        // Any existing window of the Progman class in the z-order is reused.
        const detail::WindowRecord* record = detail::FindWindowRecord(hwnd);
        if (record && record->windowClass->name == kClassName)
            return hwnd;
    }
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = &ShellProcedure;
    windowClass.lpszClassName = kClassName;
    WNDCLASSA existing;
    // The class is registered only when no class of that name exists yet; only its procedure and
    // name are set here.
    if (!GetClassInfoA(0, kClassName, &existing))
        RegisterClassA(&windowClass);
    // The window has no style, position or size; later calls find it again by its class name.
    return CreateWindowExA(0, kClassName, "Program Manager", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
}

std::string ProgramGroupsFolder()
{
    // Groups are folders under the shell's Programs folder.
    return ShellFolder("Programs");
}
