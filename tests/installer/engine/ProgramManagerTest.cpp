/*
 * Tests the Program Manager component in two settings. In one, a DDE recorder answers as PROGMAN
 * and keeps each macro string it receives; in the other, the shell turns groups into folders under
 * the Programs folder and items into .lnk files. The text helpers are checked first: MacroArgument
 * quotes an argument and doubles embedded quotes, DescriptionFields splits a comma-separated
 * description while honouring quotes, and ParseDdeMacros reads bracketed macro lists. The last
 * test runs an install whose shell link uses the Program Manager method. It checks the resulting
 * item, its uninstall log entry, and that a second install replaces the item instead of doubling
 * it.
 */
#include "InstallRig.h"

#include "installer/engine/cmp_TInstallShellLink.h"
#include "installer/engine/cmp_TProgramManager.h"
#include "installer/engine/routines_Registry.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/StringList.h"
#include "platform/win/user/Dde.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Messages.h"
#include "platform/win/user/ProgmanShell.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowClass.h"
#include "tests/support/InstallerRegistry.h"

#include <gtest/gtest.h>

namespace {

// The same folder that UseProgramsFolder writes to the registry, so paths built from it match
// where the shell creates groups.
const std::string kPrograms = "C:\\WINDOWS\\Start Menu\\Programs";

// Points the user's Programs folder (which the shell's groups live in and
// the Start-menu path kinds read) at kPrograms.
void UseProgramsFolder()
{
    RegWriteString(2, "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Programs", kPrograms);
}

TEST(ProgramManagerText, MacroArgumentsAndDescriptionFields)
{
    // An empty argument stays empty instead of becoming a pair of quotes.
    EXPECT_EQ(MacroArgument(""), "");
    // Commas and parentheses would end a macro argument, so the whole name is wrapped in quotes.
    EXPECT_EQ(MacroArgument("Tools, Inc. (100%)"), "\"Tools, Inc. (100%)\"");
    // Each embedded quote is doubled inside the outer quotes: "C:\a b\x.exe" -p becomes """C:\a
    // b\x.exe"" -p".
    EXPECT_EQ(MacroArgument("\"C:\\a b\\x.exe\" -p"), "\"\"\"C:\\a b\\x.exe\"\" -p\"");
    // Quoted fields may hold commas and doubled quotes, and the empty field between two commas is
    // kept, which gives five fields.
    const std::vector<std::string> fields = DescriptionFields("\"a, b\",\"say \"\"hi\"\"\",,0,7");
    EXPECT_EQ(fields, (std::vector<std::string>{"a, b", "say \"hi\"", "", "0", "7"}));
}

TEST(ProgramManagerText, ShellReadsTheMacrosItIsSent)
{
    std::vector<TDdeMacro> macros;
    // Whitespace between bracketed macros is allowed. A doubled quote inside a quoted argument
    // reads as one quote, and the unquoted 8 is an argument too.
    ASSERT_TRUE(ParseDdeMacros("[CreateGroup(\"Tools, Inc. (100%)\")] [ShowGroup(\"a\"\"b\",8)][Reload]", macros));
    ASSERT_EQ(macros.size(), 3u);
    EXPECT_EQ(macros[0].Name, "CreateGroup");
    EXPECT_EQ(macros[0].Arguments, (std::vector<std::string>{"Tools, Inc. (100%)"}));
    EXPECT_EQ(macros[1].Arguments, (std::vector<std::string>{"a\"b", "8"}));
    EXPECT_TRUE(macros[2].Arguments.empty());
    // Each string breaks the syntax in one way: no brackets, an unclosed bracket, an unclosed
    // quote, no macro name, a missing closing parenthesis, and text after the last bracket.
    for (const char* bad : {"CreateGroup(x)", "[CreateGroup(x)", "[CreateGroup(\"x)]", "[(x)]", "[A(x] ", "[A(x)]x"})
        EXPECT_FALSE(ParseDdeMacros(bad, macros)) << bad;
}

// A DDE server that answers "PROGMAN" ahead of the shell and records the
// macros it is sent.
class TRecordingServer {
public:
    // The shell starts first, so the recorder is the first top-level window
    // to answer; the client then ends its conversation with the shell.
    TRecordingServer()
    {
        // The shell's DDE window is obtained before the recorder's window is created.
        ShellDdeWindow();
        WNDCLASSA windowClass;
        windowClass.lpfnWndProc = &Procedure;
        windowClass.lpszClassName = "RecordingProgman";
        WNDCLASSA existing;
        // The window class is registered only once per process; later recorders reuse it.
        if (!GetClassInfoA(0, windowClass.lpszClassName, &existing))
            RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
        // Procedure is static, so it reaches the live recorder through this slot, which the
        // destructor clears.
        Current() = this;
    }
    ~TRecordingServer()
    {
        Current() = nullptr;
        DestroyWindow(window_);
    }
    std::vector<std::string> Macros;

private:
    // Function-local static holding the recorder that Procedure forwards executed macros to.
    static TRecordingServer*& Current()
    {
        static TRecordingServer* current = nullptr;
        return current;
    }

    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // For the DDE messages handled here, wParam carries the client's window.
        const auto client = static_cast<HWND>(wParam);
        switch (message) {
        case WM_DDE_INITIATE:
            // Acknowledging an initiate with PROGMAN atoms for application and topic makes this
            // window a conversation partner.
            SendMessageA(client, WM_DDE_ACK, hwnd, MAKELPARAM(GlobalAddAtomA("PROGMAN"), GlobalAddAtomA("PROGMAN")));
            return 0;
        case WM_DDE_EXECUTE:
            // The executed text is read from the global block in lParam and stored. The positive
            // acknowledgement then hands that same block back.
            Current()->Macros.push_back(TextOfGlobal(static_cast<HGLOBAL>(lParam)));
            SendMessageA(client, WM_DDE_ACK, hwnd, PackDDElParam(WM_DDE_ACK, DDE_FACK, static_cast<uint32_t>(lParam)));
            return 0;
        case WM_DDE_REQUEST:
            // Requests get an acknowledgement with status 0 that names the requested item, so no
            // data reaches the client.
            SendMessageA(client, WM_DDE_ACK, hwnd, PackDDElParam(WM_DDE_ACK, 0, HIWORD(static_cast<DWORD>(lParam))));
            return 0;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
        }
    }

    HWND window_;
};

TEST(ProgramManager, MacrosQuoteNamesAndCommands)
{
    TInstallRig rig;
    TRecordingServer server;
    TProgramManager manager(nullptr);
    manager.CreateGroup("Tools, Inc. (100%)");
    // The recorder refuses requests, so no group description comes back and CurrentGroup stays
    // empty.
    EXPECT_EQ(manager.CurrentGroup(), "") << "the recorder has no description";
    // Only CreateGroup's text is expected at the server; LoadGroup adds no recorded macro.
    manager.LoadGroup("Other");
    EXPECT_EQ(manager.ItemCount(), 0);
    ASSERT_EQ(server.Macros.size(), 1u);
    // The group name reaches the server quoted as MacroArgument quotes it.
    EXPECT_EQ(server.Macros[0], "[CreateGroup(\"Tools, Inc. (100%)\")]");
}

class ProgramManagerShellTest : public ::testing::Test {
protected:
    // Runs before each test so the shell creates its groups under kPrograms.
    ProgramManagerShellTest() { UseProgramsFolder(); }
    TInstallRig rig;
};

TEST_F(ProgramManagerShellTest, GroupsAndItemsAreFoldersAndLinks)
{
    TProgramManager manager(nullptr);
    manager.CreateGroup("Tools, Inc. (1)");
    ASSERT_EQ(manager.CurrentGroup(), "Tools, Inc. (1)");
    EXPECT_TRUE(DirectoryExists(kPrograms + "\\Tools, Inc. (1)"));
    EXPECT_EQ(manager.ItemCount(), 0);
    EXPECT_EQ(manager.FindItem("App"), -1);

    // The quotes around the command's path and the default directory are expected to be gone when
    // read back. The icon index 2 comes back as the string "2".
    manager.AddItem("\"C:\\Program Files\\Velmorin\\app.exe\" -play 100%", "App, (main)", "", "\"C:\\Program Files\"",
                    2, "C:\\icons.dll");
    EXPECT_TRUE(FileExists(kPrograms + "\\Tools, Inc. (1)\\App, (main).lnk"));
    ASSERT_EQ(manager.ItemCount(), 1);
    // Items are numbered from 1, and a name that is not found gives -1.
    EXPECT_EQ(manager.FindItem("App, (main)"), 1);
    EXPECT_EQ(manager.ItemName(1), "App, (main)");
    EXPECT_EQ(manager.ItemCommand(1), "C:\\Program Files\\Velmorin\\app.exe -play 100%");
    EXPECT_EQ(manager.ItemDefaultDir(1), "C:\\Program Files");
    EXPECT_EQ(manager.ItemIconPath(1), "C:\\icons.dll");
    EXPECT_EQ(manager.ItemIconIndex(1), "2");
    // Fields 0 and 2 of this item read back empty.
    EXPECT_EQ(manager.ItemField(0, 1), "");
    EXPECT_EQ(manager.ItemField(2, 1), "");

    // ReplaceItem removes the named item and leaves the group empty, so adding the same name again
    // gives a single item.
    manager.ReplaceItem("App, (main)");
    EXPECT_EQ(manager.ItemCount(), 0);
    manager.AddItem("C:\\x.exe", "App, (main)", "", "", 0, "");
    EXPECT_EQ(manager.ItemCount(), 1);

    TStringList groups;
    manager.GetGroups(&groups);
    // GetGroups fills the list with one group per CRLF-ended line, and only the group created here
    // exists.
    EXPECT_EQ(groups.Text(), "Tools, Inc. (1)\r\n");
}

TEST_F(ProgramManagerShellTest, RefusedCommandsRaiseWithTheirGroup)
{
    TProgramManager manager(nullptr);
    try {
        // A slash cannot appear in a folder name, so the shell refuses the group and the exception
        // carries its name.
        manager.CreateGroup("a/b");
        FAIL() << "no exception";
    } catch (const EAIPMCannotCreateGroup& E) {
        EXPECT_EQ(E.Message(), "The TProgramManager object was unable to create the following program group: a/b");
        EXPECT_EQ(E.GroupName(), "a/b");
    }
}

TEST_F(ProgramManagerShellTest, ProgramManagerLinksBecomeItemsOfTheirGroup)
{
    rig.BuildArchive({{"app.exe", "program"}});
    TInstallFile* app = rig.AddFile("app.exe", 1);
    auto* link = new TInstallShellLink(rig.Form());
    link->SetObjectLink(app);
    link->SetMethod(mtProgramManager);
    // The destination is the Programs menu kind plus \Tools, so the Program Manager method puts
    // the item in group Tools.
    link->SetDestDirType(StandardPathSpecifiers().SpecifierOfClass(TpsProgramMenu::StaticClass()));
    link->SetDestDir("\\Tools");
    link->SetParameters("-x");
    // A main link needs a main link group to exist first.
    new TMainLinkGroup(rig.Form());
    auto* mainLink = new TInstallMainLink(rig.Form());
    mainLink->SetLinkName("main.lnk");
    mainLink->SetObjectLocation("C:\\x.exe");
    // This main link also uses the Program Manager method, yet no main.lnk is expected in the
    // product's folder.
    mainLink->SetMethod(mtProgramManager);
    rig.Install()->Execute();

    TProgramManager& manager = ProgramManager();
    manager.LoadGroup("Tools");
    ASSERT_EQ(manager.ItemCount(), 1);
    EXPECT_EQ(manager.ItemName(1), "app");
    // The link's parameters follow the installed file's path after one space.
    EXPECT_EQ(manager.ItemCommand(1), TInstallRig::Destination("app.exe") + " -x");
    EXPECT_EQ(manager.ItemDefaultDir(1), "C:\\Program Files\\Velmorin");
    EXPECT_FALSE(FileExists(kPrograms + "\\Velmorin\\main.lnk")) << "a main link is no Program Manager item";
    const std::string log = kVelmorinUninstall + "\\Files";
    EXPECT_EQ(TInstallRig::Value(log, "File1"), TInstallRig::Destination("app.exe"));
    // The item's link file is logged after the installed file, and Entries counts both.
    EXPECT_EQ(TInstallRig::Value(log, "File2"), kPrograms + "\\Tools\\app.lnk") << "the item is logged for removal";
    EXPECT_EQ(TInstallRig::Value(log, "Entries"), "2");
    // Running the same install again exercises replacement of the existing item.
    rig.Install()->Execute();
    manager.LoadGroup("Tools");
    EXPECT_EQ(manager.ItemCount(), 1) << "the item is replaced, not doubled";
}

} // namespace
