/*
 * Tests the rules that a TInstallFile applies in its setters while its form is being designed.
 * These cover the container type, unique sources within a group, and the file type, overwrite
 * mode, destination and DLL counter derived from a file's extension, version resource or
 * destination folder. Each case builds a fresh designed file beside C:\SRC\taken.txt, makes one
 * change, then compares the start of any raised message and the resulting properties. A last test
 * shows that a form that is not designing stores the same values as given.
 */
#include "InstallRig.h"

#include "installer/engine/cmp_TPathSpecifier.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/kernel/VersionTree.h"
#include "tests/support/PeWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TCustomPathSpecifier* Specifier(const TMetaClass& Class)
{
    return PathSpecifiers().SpecifierOfClass(Class);
}

// A library whose version strings carry the self-registration mark or not.
void WriteLibrary(const TInstallRig& Rig, const std::string& Path, bool SelfRegistering)
{
    // Builds a PE image holding only a version resource, adding the OLESelfRegister string when
    // SelfRegistering is set, so the file's contents rather than its name make the difference.
    TVersionParts parts;
    parts.Strings = {{"FileVersion", "1.0"}};
    if (SelfRegistering)
        parts.Strings.push_back({"OLESelfRegister", ""});
    const std::vector<uint8_t> image =
        WritePeImage({{RT_VERSION, EncodeWideVersionBlock(VersionTreeOf(parts)).value()}}).Bytes;
    Rig.Write(Path, std::string(image.begin(), image.end()));
}

// A file made on the install's form while it is designed, in the rig's group,
// beside a file of the source C:\SRC\taken.txt.
struct TDesignedFile {
    explicit TDesignedFile(bool Designing)
    {
        // Designing is switched on before the file is made, and the destructor switches it off
        // again before the rig is destroyed.
        rig.Form()->SetDesigning(Designing);
        rig.AddFile("taken.txt", 1);
        // The new file joins the rig's group and takes its sources from C:\SRC, the folder of
        // taken.txt.
        File = new TInstallFile(rig.Form());
        File->SetContainer(rig.Group());
        File->SetIncludeFromDir("C:\\SRC");
    }
    ~TDesignedFile() { rig.Form()->SetDesigning(false); }

    TInstallRig rig;
    TInstallFile* File;
};

TEST(FileDesignRules, SettersKeepADesignedFileConsistent)
{
    struct TCase {
        const char* What;
        std::function<void(TDesignedFile&)> Act;
        const char* Error; // the start of the raised message; "" for none
        std::function<void(const TInstallFile&)> Check;
    };
    const auto nothing = [](const TInstallFile&) {};
    // A case where a setter refuses a value also checks that the old value stays, for example an
    // empty file name after a duplicate source.
    const TCase cases[] = {
        {"a container that is no file container",
         [](TDesignedFile& D) { D.File->SetContainer(D.rig.AddFile("other.txt", 2)); },
         "The following TInstallFile component File3 requires the Container property to be a component descended "
         "from the TFileContainer component",
         [](const TInstallFile& F) { EXPECT_NE(F.Container(), nullptr); }},
        {"a source the group holds already", [](TDesignedFile& D) { D.File->SetFileName("TAKEN.txt"); },
         "There is already a file with the name :C:\\SRC\\TAKEN.txt",
         [](const TInstallFile& F) { EXPECT_EQ(F.FileName(), ""); }},
        {"the same source in another folder",
         [](TDesignedFile& D) {
             // The same name in another folder is allowed, and the destination name follows the
             // file name.
             D.File->SetIncludeFromDir("C:\\OTHER");
             D.File->SetFileName("taken.txt");
         },
         "", [](const TInstallFile& F) { EXPECT_EQ(F.DestName(), "taken.txt"); }},
        {"a help file registers as help", [](TDesignedFile& D) { D.File->SetFileName("guide.HLP"); }, "",
         [](const TInstallFile& F) {
             EXPECT_TRUE(F.RegisterAsHelp());
             EXPECT_FALSE(F.ActiveX());
         }},
        {"a control is a system-wide server", [](TDesignedFile& D) { D.File->SetFileName("grid.ocx"); }, "",
         [](const TInstallFile& F) {
             EXPECT_TRUE(F.ActiveX());
             // An .ocx becomes a system-wide ActiveX server that is replaced by version and date,
             // counted as a shared DLL and sent to the system folder.
             EXPECT_EQ(F.FileType(), iftSystemWideDLL);
             EXPECT_EQ(F.OverwriteMode(), owVersionDate);
             EXPECT_TRUE(F.UpdateDLLCounter());
             EXPECT_EQ(F.DestDirType(), Specifier(TpsSystem::StaticClass()));
         }},
        {"a library that says it registers itself",
         [](TDesignedFile& D) {
             // Only the version resource differs between this case and the next, so the mark alone
             // makes the library ActiveX.
             WriteLibrary(D.rig, "C:\\SRC\\server.dll", true);
             D.File->SetFileName("server.dll");
         },
         "",
         [](const TInstallFile& F) {
             EXPECT_TRUE(F.ActiveX());
             EXPECT_EQ(F.FileType(), iftSystemWideDLL);
         }},
        {"a library without the mark",
         [](TDesignedFile& D) {
             WriteLibrary(D.rig, "C:\\SRC\\plain.dll", false);
             D.File->SetFileName("plain.dll");
         },
         "",
         [](const TInstallFile& F) {
             EXPECT_FALSE(F.ActiveX());
             EXPECT_EQ(F.FileType(), iftNormal);
         }},
        {"an application's own library", [](TDesignedFile& D) { D.File->SetFileType(iftApplicationSpecificDLL); }, "",
         [](const TInstallFile& F) {
             // An application's own library goes to \System under the main install folder without
             // the shared counter; the vendor case below goes under common files with it.
             EXPECT_EQ(F.DestDir(), "\\System");
             EXPECT_EQ(F.DestDirType(), Specifier(TpsMainInstall::StaticClass()));
             EXPECT_EQ(F.OverwriteMode(), owVersionDate);
             EXPECT_FALSE(F.UpdateDLLCounter());
         }},
        {"a vendor's shared library", [](TDesignedFile& D) { D.File->SetFileType(iftVendorSharedDLL); }, "",
         [](const TInstallFile& F) {
             EXPECT_EQ(F.DestDir(), "\\System");
             EXPECT_EQ(F.DestDirType(), Specifier(TpsCommonFiles::StaticClass()));
             EXPECT_TRUE(F.UpdateDLLCounter());
         }},
        {"a library name longer than 8.3",
         [](TDesignedFile& D) {
             D.File->SetFileType(iftJustADLL);
             // A shared DLL's destination name must fit 8.3, so averylongname.dll is refused and
             // DestName stays empty.
             D.File->SetDestName("averylongname.dll");
         },
         "The following file :averylongname.dll: is specified to be a Shared DLL file",
         [](const TInstallFile& F) { EXPECT_EQ(F.DestName(), ""); }},
        {"a program in the Windows folder",
         [](TDesignedFile& D) {
             D.File->SetFileName("tool.exe");
             D.File->SetDestDirType(Specifier(TpsWindow::StaticClass()));
         },
         "",
         [](const TInstallFile& F) {
             EXPECT_EQ(F.OverwriteMode(), owVersionDate);
             EXPECT_EQ(F.FileType(), iftNormal);
         }},
        {"a library in the system folder",
         [](TDesignedFile& D) {
             D.File->SetFileName("lib.dll");
             D.File->SetDestDirType(Specifier(TpsSystem::StaticClass()));
         },
         "", [](const TInstallFile& F) { EXPECT_EQ(F.FileType(), iftSystemWideDLL); }},
        {"a text file in the system folder stays normal",
         [](TDesignedFile& D) {
             D.File->SetFileName("notes.txt");
             D.File->SetDestDirType(Specifier(TpsSystem::StaticClass()));
         },
         "", [](const TInstallFile& F) { EXPECT_EQ(F.FileType(), iftNormal); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TDesignedFile designed(true);
        // The name File3 is the one the container error message quotes.
        designed.File->SetName("File3");
        std::string raised;
        try {
            c.Act(designed);
        } catch (const IException& E) {
            raised = E.Message();
        }
        // The message must be empty exactly when no error is expected. It must also start with the
        // expected text: rfind at position 0 tests for a prefix, and an empty prefix always
        // matches.
        EXPECT_EQ(raised.empty(), std::string(c.Error).empty()) << raised;
        EXPECT_EQ(raised.rfind(c.Error, 0), 0u) << raised;
        (c.Check ? c.Check : nothing)(*designed.File);
    }
}

TEST(FileDesignRules, ARunningProgramSetsPropertiesAsGiven)
{
    // Not designing, the changes that a designed file would rewrite or refuse are stored as given:
    // no ActiveX, owAlways overwrite, no \System folder, and the long name kept.
    TDesignedFile running(false);
    running.File->SetFileName("grid.ocx");
    running.File->SetFileType(iftVendorSharedDLL);
    running.File->SetDestName("averylongname.dll");
    EXPECT_FALSE(running.File->ActiveX());
    EXPECT_EQ(running.File->OverwriteMode(), owAlways);
    EXPECT_EQ(running.File->DestDir(), "");
    EXPECT_EQ(running.File->DestName(), "averylongname.dll");
}

} // namespace
