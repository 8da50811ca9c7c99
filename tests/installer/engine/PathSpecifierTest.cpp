/*
 * Checks the path specifier kinds: each standard kind reads its folder from a registry value when
 * one is present and falls back to a fixed default otherwise, the base kind asks its OnGetPath
 * event, and every specifier sits in global lists for as long as it lives. The table in Kinds()
 * drives the first test, pairing a factory for each kind with its kind name, default path, and the
 * registry root number, key and value it reads. The fixture fixes the current directory and holds
 * a temporary machine and an owner component, which PathOf passes to GetPath.
 */
#include "installer/engine/cmp_TPathSpecifier.h"

#include "installer/engine/routines_Registry.h"
#include "platform/rtl/HostPath.h"
#include "tests/support/InstallerRegistry.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One row per kind. A null key means the kind reads no registry value, so the test expects its
// default both before and after the registry writes.
struct KindCase {
    std::function<TCustomPathSpecifier*(TComponent*)> make;
    const char* kind;
    const char* byDefault;
    int32_t root;
    const char* key;
    const char* value;
};

// Returns a factory that builds a T with the given owner, so the table can hold every kind behind
// one signature. The caller owns the object it returns.
template <class T>
std::function<TCustomPathSpecifier*(TComponent*)> Maker()
{
    return [](TComponent* Owner) { return new T(Owner); };
}

const std::vector<KindCase>& Kinds()
{
    // Built once on the first call and shared by both loops of the first test; the rows are
    // checked in this order.
    static const std::vector<KindCase> kinds{
        {Maker<TpsBDEDLL>(), "psBDEDLL", "C:\\Program Files\\Common Files\\Database Engine", 4,
         "\\SOFTWARE\\Database Engine", "DLLPath"},
        {Maker<TpsCommonFiles>(), "psCommonFiles", "C:\\Program Files\\Common Files", 4, kCurrentVersion,
         "CommonFilesDir"},
        {Maker<TpsDesktopMenu>(), "psDesktopMenu", "C:\\WINDOWS\\Desktop", 2, kShellFolders, "Desktop"},
        {Maker<TpsProgramFiles>(), "psProgramFiles", "C:\\Program Files", 4, kCurrentVersion, "ProgramFilesDir"},
        {Maker<TpsProgramMenu>(), "psProgramMenu", "C:\\WINDOWS\\Startmen\\Programs", 2, kShellFolders, "Programs"},
        {Maker<TpsStartMenu>(), "psStartMenu", "C:\\WINDOWS\\Startmen", 2, kShellFolders, "Start Menu"},
        {Maker<TpsStartupMenu>(), "psStartupMenu", "C:\\WINDOWS\\Startup", 2, kShellFolders, "Startup"},
        {Maker<TpsSystem>(), "psSystem", "C:\\WINDOWS\\SYSTEM", 0, nullptr, nullptr},
        {Maker<TpsWindow>(), "psWindow", "C:\\WINDOWS", 0, nullptr, nullptr},
    };
    return kinds;
}

class PathSpecifierTest : public ::testing::Test {
protected:
    // Each test starts with the current directory set to C:\WINDOWS.
    PathSpecifierTest() { SetCurrentDir("C:\\WINDOWS"); }

    std::string PathOf(TCustomPathSpecifier& Specifier)
    {
        // The path is seeded with a non-empty string so the checks show that GetPath overwrites
        // it. For the base specifier with no event, it ends up empty.
        std::string path = "old";
        Specifier.GetPath(&owner_, path);
        return path;
    }

    // Declared before owner_, so the machine is built first and destroyed last.
    TTemporaryMachine machine_;
    TComponent owner_{nullptr};
};

TEST_F(PathSpecifierTest, EachKindFromTheRegistryOrItsDefault)
{
    RegDeleteKeyTree(2, kShellFolders); // a registry without the shell's values
    // First pass: with the shell's values gone, each kind gives its default path and its own
    // description, and none keeps the base's "Unspecified".
    for (const KindCase& c : Kinds()) {
        std::unique_ptr<TCustomPathSpecifier> specifier(c.make(nullptr));
        EXPECT_EQ(specifier->KindName(), c.kind);
        EXPECT_EQ(PathOf(*specifier), c.byDefault) << c.kind;
        EXPECT_EQ(specifier->GetDescriptionFor(&owner_), specifier->GetDescription());
        EXPECT_NE(specifier->GetDescription(), "Unspecified") << c.kind;
    }
    for (const KindCase& c : Kinds())
        if (c.key)
            RegWriteString(c.root, c.key, c.value, std::string("D:\\") + c.kind + "\\");
    // Overwrites the Database Engine DLLPath value with a two-entry list. Only the first ';'
    // token, without its trailing backslash, is expected: "E:\Engine\; F:\Other" gives E:\Engine.
    RegWriteString(kHKLM, "\\SOFTWARE\\Database Engine", "DLLPath", "E:\\Engine\\; F:\\Other");
    for (const KindCase& c : Kinds()) {
        std::unique_ptr<TCustomPathSpecifier> specifier(c.make(nullptr));
        const std::string expected = std::string(c.kind) == "psBDEDLL" ? "E:\\Engine"
            : c.key                                                    ? std::string("D:\\") + c.kind
                                                                       : c.byDefault;
        EXPECT_EQ(PathOf(*specifier), expected) << c.kind;
    }
}

TEST_F(PathSpecifierTest, DescriptionsAsShown)
{
    EXPECT_EQ(TpsProgramFiles(nullptr).GetDescription(), "Path of the program files directory");
    EXPECT_EQ(TpsStartupMenu(nullptr).GetDescription(),
              "Path of the Startup folder in the Programs folder under the Start Menu");
    // The base class describes itself as "Unspecified", and the first test uses that to show that
    // every kind overrides its description.
    EXPECT_EQ(TCustomPathSpecifier(nullptr).GetDescription(), "Unspecified");
}

TEST_F(PathSpecifierTest, BaseAsksItsEvent)
{
    TCustomPathSpecifier specifier(nullptr);
    // With no OnGetPath handler, the base sets the path to empty and replaces PathOf's seed.
    EXPECT_EQ(PathOf(specifier), "");
    // The handler receives the owner passed to GetPath, here the fixture's TComponent, so that
    // class name ends up in the path.
    specifier.OnGetPath = [&](TComponent* Object, std::string& Path) { Path = "X:\\" + Object->ClassName(); };
    EXPECT_EQ(PathOf(specifier), "X:\\TComponent");
}

TEST_F(PathSpecifierTest, GlobalListsFollowTheSpecifiersLives)
{
    // Counts are compared against the baseline taken here, not against absolute numbers.
    const int32_t all = PathSpecifiers().Count();
    const int32_t standard = StandardPathSpecifiers().Count();
    {
        TCustomPathSpecifier custom(nullptr);
        TpsWindow window(nullptr);
        TpsSystem system(nullptr);
        // All three join PathSpecifiers, but only the two standard kinds join
        // StandardPathSpecifiers.
        EXPECT_EQ(PathSpecifiers().Count(), all + 3);
        EXPECT_EQ(StandardPathSpecifiers().Count(), standard + 2);
        EXPECT_EQ(StandardPathSpecifiers().SpecifierOfClass(TpsSystem::StaticClass()), &system);
        EXPECT_EQ(PathSpecifiers().SpecifierOfClass(TCustomPathSpecifier::StaticClass()), &custom);
        try {
            // No TpsStartMenu is alive, so the lookup raises IEPathSpecifier.
            StandardPathSpecifiers().SpecifierOfClass(TpsStartMenu::StaticClass());
            FAIL() << "no exception";
        } catch (const IEPathSpecifier& e) {
            EXPECT_EQ(e.Message(), "Could not find the path specifier");
        }
    }
    // Leaving the scope destroyed the three specifiers, and each one left both lists.
    EXPECT_EQ(PathSpecifiers().Count(), all);
    EXPECT_EQ(StandardPathSpecifiers().Count(), standard);
    try {
        // Adding null is refused with IEPathSpecifierList.
        PathSpecifiers().Add(nullptr);
        FAIL() << "no exception";
    } catch (const IEPathSpecifierList& e) {
        EXPECT_EQ(e.Message(), "Tried to add a nil object to the path specifier list");
    }
}

} // namespace
