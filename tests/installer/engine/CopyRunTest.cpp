/*
 * Tests TInstallFileGroup::Copy on a small tree built by TCopyRig: a.txt and b.exe sit directly in
 * the rig's group, c.txt sits in a sub-group, and a TCodeRecorder in the group collects
 * notification codes. Hooks on each file and on the group append strings to Events in call order,
 * and the group's OnStatus appends each running total to Totals. The first test checks order,
 * contents and progress for a normal run. The second runs a table of cases, each on a fresh rig,
 * and checks what was copied, what message was raised, and that the group always ends idle with
 * its copy pages closed.
 */
#include "InstallRig.h"

#include "platform/rtl/FileRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A group of two files and a sub-group of one; the sub-group comes first in
// the child list (groups before files), and every copy is noted in order.
class TCopyRig {
public:
    TCopyRig()
    {
        rig.Write("C:\\SRC\\a.txt", std::string(1000, 'a'));
        rig.Write("C:\\SRC\\b.exe", std::string(3000, 'b'));
        rig.Write("C:\\SRC\\c.txt", std::string(1000, 'c'));
        A = rig.AddFile("a.txt", 1);
        B = rig.AddFile("b.exe", 2);
        // The sub-group is owned by the rig's form and placed in the group. c.txt is added like
        // the others and then moved into it.
        Sub = new TInstallFileGroup(rig.Form());
        Sub->SetName("SubGroup");
        Sub->SetContainer(rig.Group());
        C = rig.AddFile("c.txt", 3);
        C->SetContainer(Sub);
        Recorder = new TCodeRecorder(rig.Form());
        Recorder->SetContainer(rig.Group());
        for (TInstallFile* file : {A, B, C}) {
            file->OnBeforeCopy = [this](TCustomInstallFile* File) { Events.push_back("before " + File->FileName()); };
            file->OnAfterCopy = [this](TCustomInstallFile* File) { Events.push_back("after " + File->FileName()); };
        }
        // Only the third argument, the group's running total, is recorded.
        rig.Group()->OnStatus = [this](TCustomInstallFile*, int32_t, int32_t Total) { Totals.push_back(Total); };
        rig.Group()->OnAfterProcess = [this](TInstallContainer*) { Events.push_back("group done"); };
    }

    // Searches every code the recorder got during the run.
    bool Heard(int32_t Code) const
    {
        return std::find(Recorder->Codes.begin(), Recorder->Codes.end(), Code) != Recorder->Codes.end();
    }

    TInstallRig rig;
    TInstallFile *A, *B, *C;
    TInstallFileGroup* Sub;
    TCodeRecorder* Recorder;
    std::vector<std::string> Events;
    std::vector<int32_t> Totals;
};

TEST(CopyRun, CopiesTheFilesThenTheSubGroupsWithTheGroupsProgress)
{
    TCopyRig copy;
    copy.rig.Group()->Copy();
    EXPECT_EQ(copy.Events,
              (std::vector<std::string>{"before a.txt", "after a.txt", "before b.exe", "after b.exe", "before c.txt",
                                        "after c.txt", "group done"}));
    for (const char* name : {"a.txt", "b.exe"})
        EXPECT_EQ(copy.rig.Read(TInstallRig::Destination(name)), copy.rig.Read(std::string("C:\\SRC\\") + name));
    // c.txt is checked against the known contents, since the rig rewrote the source in the
    // constructor.
    EXPECT_EQ(copy.rig.Read(TInstallRig::Destination("c.txt")), std::string(1000, 'c'));
    ASSERT_FALSE(copy.Totals.empty());
    EXPECT_TRUE(std::is_sorted(copy.Totals.begin(), copy.Totals.end())) << "the group's total never goes back";
    EXPECT_EQ(copy.Totals.back(), 100) << "the sub-group's file counts in the group's total";
    EXPECT_TRUE(copy.Heard(ncFileStatus));
    EXPECT_EQ(copy.Recorder->Codes.back(), ncCloseCopyPages);
    EXPECT_EQ(copy.rig.Group()->BusyState(), 0);
}

TEST(CopyRun, FileAndGroupCases)
{
    // Error is a prefix of the expected message; an empty Error means no exception is expected.
    struct TCase {
        const char* What;
        std::function<void(TCopyRig&)> Arrange;
        bool ACopied;
        const char* Error; // the start of the raised message; "" for none
    };
    const TCase cases[] = {
        {"an excluded file is skipped quietly", [](TCopyRig& R) { R.A->SetInclude(false); }, false, ""},
        {"an abort before the copy skips the file",
         [](TCopyRig& R) { R.A->OnBeforeCopy = [](TCustomInstallFile*) { throw EAbort(""); }; }, false, ""},
        {"an existing file under the never rule is kept",
         [](TCopyRig& R) {
             R.A->SetOverwriteMode(owNever);
             R.rig.Write(TInstallRig::Destination("a.txt"), "mine");
         },
         false, ""},
        {"an excluded group copies nothing", [](TCopyRig& R) { R.rig.Group()->SetInclude(false); }, false, ""},
        {"a file without a destination folder ends the run",
         [](TCopyRig& R) {
             R.A->SetDestDirType(nullptr);
             R.A->SetDestDir("");
         },
         false, "Cannot compress,copy, or install the following file because it's destination directory is blank"},
        {"a missing source file ends the run before anything is copied", [](TCopyRig&) { DeleteFile("C:\\SRC\\a.txt"); },
         false, "Could not open or find the following file when trying to read the Size, Date, and Version"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh rig per case keeps one case's arrangement out of the next.
        TCopyRig copy;
        c.Arrange(copy);
        std::string raised;
        try {
            copy.rig.Group()->Copy();
        } catch (const Exception& E) {
            raised = E.Message();
        }
        // This compares contents, so a.txt left as "mine" under the never rule counts as not
        // copied.
        const bool copied = copy.rig.Read(TInstallRig::Destination("a.txt")) == std::string(1000, 'a');
        EXPECT_EQ(copied, c.ACopied);
        EXPECT_EQ(raised.empty(), std::string(c.Error).empty()) << raised;
        // rfind(prefix, 0) == 0 is a prefix test; an empty prefix always matches, and the line
        // above checks that case.
        EXPECT_EQ(raised.rfind(c.Error, 0), 0u) << raised;
        EXPECT_EQ(copy.rig.Group()->BusyState(), 0);
        EXPECT_EQ(copy.Recorder->Codes.back(), ncCloseCopyPages) << "the copy pages close by every end";
        // b.exe is expected only when the group is included and nothing was raised. The
        // missing-source case fails before any copy, so b.exe is absent there even though the
        // group is included.
        const bool groupRan = copy.rig.Group()->Include() && raised.empty();
        EXPECT_EQ(FileExists(TInstallRig::Destination("b.exe")), groupRan);
    }
}

} // namespace
