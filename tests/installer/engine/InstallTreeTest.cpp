/*
 * Unit tests of the install tree, built from components owned by owner_ or by a form. They cover
 * how a container orders and renumbers its children, how install types are normalised and decide
 * inclusion, the status broadcast that only direct receivers hear and how it follows receivers
 * that join, leave, move or are deleted, and the codes a container's Run sends. They also test the
 * free functions that parse command-line switches, build the continuation command and the clean-up
 * batch, and expand meta variables. The two form tests show that objects made on a designing form
 * attach to its install, and that a form read from text keeps the Container links it stores.
 */
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TInstallContainer.h"
#include "installer/engine/cmp_TInstallFile.h"
#include "installer/engine/cmp_TInstallFileGroup.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/FormReader.h"
#include "tests/support/FormTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A receiver that records the codes it hears, and itself in Heard when set.
class TRecorder : public TInstallObject {
public:
    using TInstallObject::TInstallObject;
    // Reporting kReceiverKind is what places the recorder among the receivers a container
    // broadcasts to, and after the groups and files when children are sorted.
    int32_t KindId() const override { return kReceiverKind; }
    void Notify(TInstallContainer*, int32_t Code, TObject*) override
    {
        Codes.push_back(Code);
        // Heard is one vector shared by several recorders, so it records the order in which they
        // were told.
        if (Heard)
            Heard->push_back(this);
    }
    std::vector<int32_t> Codes;
    std::vector<TRecorder*>* Heard = nullptr;
};

class InstallTreeTest : public FormTest {
protected:
    // Objects made with new in the tests are owned by owner_, so they are freed with the fixture.
    TComponent owner_{nullptr};
};

TEST_F(InstallTreeTest, ChildrenOrderByKindThenOrderAndRenumber)
{
    TInstallFileGroup root(&owner_);
    auto* file = new TInstallFile(&owner_);
    auto* receiver = new TRecorder(&owner_);
    auto* five = new TInstallFileGroup(&owner_);
    auto* two = new TInstallFileGroup(&owner_);
    receiver->SetContainer(&root);
    file->SetContainer(&root);
    five->SetContainer(&root);
    two->SetContainer(&root);
    // Children sort first by kind (groups, then files, then receivers) whatever order they joined
    // in, and then by Order within a kind. Setting two's Order to 0 moves it ahead of five, and
    // five is renumbered to 1.
    two->SetOrder(0); // re-sorted among the groups
    ASSERT_EQ(root.ChildCount(), 4);
    EXPECT_EQ(root.Child(0), two);
    EXPECT_EQ(root.Child(1), five);
    EXPECT_EQ(root.Child(2), file);
    EXPECT_EQ(root.Child(3), receiver);
    EXPECT_EQ(two->Order(), 0);
    EXPECT_EQ(five->Order(), 1);
    // An index past the end, the container itself, null, and a child that would close a cycle all
    // raise IEInstallContainer.
    EXPECT_THROW(root.Child(4), IEInstallContainer);
    EXPECT_THROW(root.AddChild(&root), IEInstallContainer);
    EXPECT_THROW(root.AddChild(nullptr), IEInstallContainer);
    EXPECT_THROW(five->AddChild(&root), IEInstallContainer); // root is five's container
}

TEST_F(InstallTreeTest, InstallTypesNormaliseAndDecideInclusion)
{
    struct TCase {
        TInstallTypes before, set, after;
    };
    const TInstallTypes full = InstallTypeBit(itFull), always = InstallTypeBit(itAlways);
    // Full and Always exclude each other: when both are set, the one not already present wins;
    // setting no bits falls back to Always; any other bit simply replaces the old value.
    const TCase cases[] = {
        {full, static_cast<TInstallTypes>(full | always), always},
        {always, static_cast<TInstallTypes>(full | always), full},
        {full, 0, always},
        {always, InstallTypeBit(itCompact), InstallTypeBit(itCompact)},
    };
    for (const TCase& c : cases) {
        TInstallFileGroup group(&owner_);
        group.SetInstallTypes(c.before);
        group.SetInstallTypes(c.set);
        EXPECT_EQ(group.InstallTypes(), c.after);
    }
    TInstallFileGroup group(&owner_);
    group.SetInstallTypes(InstallTypeBit(itFull));
    // A Full-only group is left out when Compact is selected and kept when Full or Custom is
    // selected; SetInclude(false) excludes it whatever type is selected.
    group.SelectInstallType(itCompact);
    EXPECT_FALSE(group.IsIncluded());
    group.SelectInstallType(itFull);
    EXPECT_TRUE(group.IsIncluded());
    group.SelectInstallType(itCustom);
    EXPECT_TRUE(group.IsIncluded());
    group.SetInclude(false);
    EXPECT_FALSE(group.IsIncluded());
}

TEST_F(InstallTreeTest, BroadcastReachesOnlyDirectReceiversInOrder)
{
    TInstallFileGroup root(&owner_);
    auto* first = new TRecorder(&owner_);
    auto* group = new TInstallFileGroup(&owner_);
    auto* grandchild = new TRecorder(&owner_);
    first->SetContainer(&root);
    group->SetContainer(&root);
    grandchild->SetContainer(group);
    root.PushStatus("x");
    root.PopStatus();
    EXPECT_EQ(first->Codes, (std::vector<int32_t>{ncPushStatus, ncPopStatus}));
    // The grandchild is below a group, not below root, so root's broadcast never reaches it.
    EXPECT_TRUE(grandchild->Codes.empty());
}

// The receivers are found once and kept until the children change.
TEST_F(InstallTreeTest, BroadcastFollowsReceiversThatJoinLeaveOrMove)
{
    TInstallFileGroup root(&owner_);
    auto* leaving = new TRecorder(&owner_);
    auto* destroyed = new TRecorder(&owner_);
    auto* staying = new TRecorder(&owner_);
    for (TRecorder* receiver : {leaving, destroyed, staying})
        receiver->SetContainer(&root);
    // This first broadcast has all three receivers present; every change after it must be
    // reflected in the next broadcast.
    root.PopStatus();
    leaving->SetContainer(nullptr);
    // A deleted receiver must leave its container's receivers, or the next broadcast would reach
    // freed memory.
    delete destroyed;
    root.PushStatus("x");
    EXPECT_EQ(leaving->Codes, std::vector<int32_t>{ncPopStatus});
    EXPECT_EQ(staying->Codes, (std::vector<int32_t>{ncPopStatus, ncPushStatus}));
    auto* joining = new TRecorder(&owner_);
    joining->SetContainer(&root);
    root.PushStatus("y");
    EXPECT_EQ(joining->Codes, std::vector<int32_t>{ncPushStatus});
    // Changing Order re-sorts the receivers, so joining is told before staying even though it
    // joined later.
    joining->SetOrder(0); // now told before staying
    std::vector<TRecorder*> heard;
    staying->Heard = joining->Heard = &heard;
    root.PopStatus();
    EXPECT_EQ(heard, (std::vector<TRecorder*>{joining, staying}));
}

TEST_F(InstallTreeTest, NodeRunSendsItsStepsAndStopsWhenExcluded)
{
    TInstallFileGroup root(&owner_);
    auto* receiver = new TRecorder(&owner_);
    receiver->SetContainer(&root);
    root.Run();
    // A full run sends these five codes in this order and marks the container Installed.
    EXPECT_EQ(receiver->Codes,
              (std::vector<int32_t>{ncContainerBeforeProcess, ncContainerBeforeInstall, ncSelectFileGroups,
                                    ncCloseCopyPages, ncContainerAfterProcess}));
    EXPECT_TRUE(root.Installed());
    receiver->Codes.clear();
    root.SetInclude(false);
    root.Run();
    // An excluded container still sends BeforeProcess and then stops.
    EXPECT_EQ(receiver->Codes, (std::vector<int32_t>{ncContainerBeforeProcess}));
}

TEST_F(InstallTreeTest, StatusFromAnIdleContainerGoesNowhereAndBadParametersRaise)
{
    TInstallFileGroup group(&owner_);
    auto* receiver = new TRecorder(&owner_);
    receiver->SetContainer(&group);
    auto* file = new TInstallFile(&owner_);
    // The group is not running, so this status reaches no receiver.
    group.DoInformationEventControl(file, scKept, file);
    EXPECT_TRUE(receiver->Codes.empty());

    std::vector<int32_t> percents;
    group.OnStatus = [&](TCustomInstallFile*, int32_t, int32_t Total) {
        percents.push_back(Total);
        TMessageParameter wrong;
        // Inside the status callback, a parameter of the wrong type raises IEFileContainer.
        EXPECT_THROW(group.DoInformationEventControl(file, scReplacing, &wrong), IEFileContainer);
    };
    file->SetContainer(&group);
    // The EAbort thrown by the file's handler does not escape Run, because Run is called below
    // without an expected throw.
    file->OnBeforeInstall = [](TCustomInstallFile*) { throw EAbort(""); };
    group.Run();
    EXPECT_EQ(percents, std::vector<int32_t>{0}); // an empty total gives 0
}

TEST_F(InstallTreeTest, CommandLineSwitches)
{
    // Switch letters are stored upper case; -S and -E keep the text after the letter as their
    // value, while -r and -c have none.
    const TInstallSwitches switches = ParseInstallCommandLine({"-Sc:\\setup", "-r", "-c", "-eSETUP.EXE"});
    EXPECT_EQ(switches.at('S'), "c:\\setup");
    EXPECT_EQ(switches.at('E'), "SETUP.EXE");
    EXPECT_TRUE(switches.count('R') && switches.count('C'));
    // A missing dash, a bare dash, the slash form and an unknown letter are all rejected.
    for (const char* bad : {"x", "-", "/b", "-q"})
        EXPECT_THROW(ParseInstallCommandLine({bad}), IException) << bad;
}

TEST_F(InstallTreeTest, ContinuationCommandText)
{
    // The program is quoted and followed by -r, then each switch is written lower case and quoted
    // together with its value; a switch with an empty value, like C, is written bare.
    EXPECT_EQ(ContinuationCommand("C:\\S\\setup.exe", {{'S', "C:\\S"}}, "C:\\S"), "\"C:\\S\\setup.exe\" -r \"-sC:\\S\"");
    EXPECT_EQ(ContinuationCommand("C:\\T\\setup.exe", {{'E', "Setup.exe"}, {'S', "A:"}, {'C', ""}}, "A:"),
              "\"C:\\T\\setup.exe\" -r \"-eSetup.exe\" \"-sA:\" -c");
}

TEST_F(InstallTreeTest, CleanupBatchQuotesEveryPath)
{
    // The batch erases the program, removes its folder, erases the PIF beside the batch, and
    // erases the batch itself last.
    EXPECT_EQ(
        CleanupBatchLines("C:\\My Setup\\setup.exe", "C:\\WINDOWS\\TEMP\\bat1.bat"),
        (std::vector<std::string>{"ERASE \"C:\\My Setup\\setup.exe\"", "DELTREE /Y \"C:\\My Setup\"",
                                  "ERASE \"C:\\WINDOWS\\TEMP\\bat1.PIF\"", "ERASE \"C:\\WINDOWS\\TEMP\\bat1.bat\""}));
}

// Objects made on a form being designed hang below its install component.
TEST_F(InstallTreeTest, NewObjectsAtDesignTimeHangBelowTheInstall)
{
    const auto specifier = [](const TMetaClass& Class) { return PathSpecifiers().SpecifierOfClass(Class); };
    auto* form = new TForm(Application);
    form->SetDesigning(true);
    auto* install = new TInstall(form);
    // Creating the install on a designing form also creates the form's MainTranslator.
    auto* translator = dynamic_cast<TTranslator*>(form->FindComponent("MainTranslator"));
    ASSERT_NE(translator, nullptr) << "the install brings the form's translator";
    auto* first = new TInstallFileGroup(form);
    auto* second = new TInstallFileGroup(form);
    auto* file = new TInstallFile(form);
    for (TFileRelated* object : std::initializer_list<TFileRelated*>{first, second, file}) {
        EXPECT_EQ(object->Container(), install);
        EXPECT_EQ(object->DestDirType(), specifier(TpsContainerDestDir::StaticClass()));
        EXPECT_EQ(object->ArchiveFileType(), specifier(TpsContainerArchiveFile::StaticClass()));
    }
    // Groups made at design time are numbered in the order they were created.
    EXPECT_EQ(first->GroupName(), "Group #1");
    EXPECT_EQ(second->GroupName(), "Group #2");
    form->SetDesigning(false);
    auto* running = new TInstallFileGroup(form);
    // Once the form is no longer designing, new objects stay loose and get the default group name.
    EXPECT_EQ(running->Container(), nullptr) << "not while the program runs";
    EXPECT_EQ(running->GroupName(), "Unnamed File Group");
    delete form;
}

TEST_F(InstallTreeTest, AFormReadAtDesignTimeKeepsTheContainersItStores)
{
    // The classes must be registered so ReadFormText can create the objects it reads by class
    // name.
    RegisterClasses({&TInstall::StaticClass(), &TInstallFileGroup::StaticClass(), &TTranslator::StaticClass()});
    auto* form = new TForm(Application);
    form->SetDesigning(true);
    ReadFormText(form, R"(object Setup: TForm
  object MainTranslator: TTranslator
  end
  object Install: TInstall
    BuildInfo.AppName = 'Velmorin'
    BuildInfo.SignCode = True
  end
  object Loose: TInstallFileGroup
  end
  object Below: TInstallFileGroup
    Container = Install
  end
end
)");
    auto* install = dynamic_cast<TInstall*>(form->FindComponent("Install"));
    ASSERT_NE(install, nullptr);
    // Loose stores no Container and stays unattached, although a new object made at design time
    // would hang below the install.
    EXPECT_EQ(dynamic_cast<TInstallObject*>(form->FindComponent("Loose"))->Container(), nullptr);
    EXPECT_EQ(dynamic_cast<TInstallObject*>(form->FindComponent("Below"))->Container(), install);
    EXPECT_EQ(install->ChildCount(), 1);
    EXPECT_EQ(install->BuildInfo()->AppName, "Velmorin");
    EXPECT_TRUE(install->BuildInfo()->SignCode);
    EXPECT_EQ(install->BuildInfo()->BuildDirectory, "c:\\build") << "the default stays";
    delete form;
}

TEST_F(InstallTreeTest, MetaVariables)
{
    std::string result;
    // %% gives a single %, and an unknown letter such as %x gives an empty result.
    ExpandMetaVariables("100%%", nullptr, result);
    EXPECT_EQ(result, "100%");
    ExpandMetaVariables("%x", nullptr, result);
    EXPECT_EQ(result, "");
    // %W expands to the Windows folder, and the closing % ends the variable.
    ExpandMetaVariables("%W\\notepad.exe%", nullptr, result);
    EXPECT_EQ(result, "C:\\WINDOWS\\notepad.exe");
    // %a and %i need a container or an install, and with nullptr they raise their own errors.
    EXPECT_THROW(ExpandMetaVariables("%a", nullptr, result), EAICannotExpandContainerDirMV);
    EXPECT_THROW(ExpandMetaVariables("%i", nullptr, result), EAICannotExpandInstallDirMV);
}

} // namespace
