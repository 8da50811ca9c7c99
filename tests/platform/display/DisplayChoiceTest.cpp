/*
 * Checks how OpenDisplay chooses by the DISPLAY variable. Unset or empty gives a THeadlessDisplay,
 * and a name that can't be opened throws EX11Error naming it. A running Xvfb server gives a
 * TX11Display, which TDisplayScope makes CurrentDisplay only while the scope lives.
 * ScopedDisplayVariable keeps each case's DISPLAY from reaching the next case or test.
 */
#include "platform/display/DisplayChoice.h"

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/X11Display.h"
#include "tests/support/TemporaryMachine.h"

#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets $DISPLAY (unsets it for nothing) and puts it back afterwards.
class ScopedDisplayVariable {
public:
    explicit ScopedDisplayVariable(const std::optional<std::string>& value)
    {
        // When the variable is unset, old_ stays empty, so the destructor unsets it again instead
        // of setting it to an empty value.
        if (const char* old = std::getenv("DISPLAY"))
            old_ = old;
        Set(value);
    }
    ~ScopedDisplayVariable() { Set(old_); }

private:
    static void Set(const std::optional<std::string>& value)
    {
        if (value)
            setenv("DISPLAY", value->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    std::optional<std::string> old_;
};

TEST(DisplayChoiceTest, WithoutDisplayTheHeadlessOneServesAndABrokenOneIsAnError)
{
    struct ChoiceCase {
        std::optional<std::string> variable;
        bool broken;
    };
    const ChoiceCase cases[] = {
        {std::nullopt, false},
        {"", false},
        {":not a display", true},
        {"unix:987654", true},
    };
    TTemporaryMachine machine;
    for (const ChoiceCase& test : cases) {
        // Declared inside the loop so each case's value is undone before the next case.
        ScopedDisplayVariable variable(test.variable);
        if (!test.broken) {
            std::unique_ptr<TDisplay> display = OpenDisplay();
            EXPECT_NE(dynamic_cast<THeadlessDisplay*>(display.get()), nullptr) << test.variable.value_or("unset");
            continue;
        }
        try {
            OpenDisplay();
            ADD_FAILURE() << "no error for " << *test.variable;
        } catch (const EX11Error& E) {
            EXPECT_EQ(E.Message(), "the X display \"" + *test.variable + "\" can't be opened");
        }
    }
}

TEST(DisplayChoiceTest, AReachableDisplayServesAndIsInstalledWhileTheScopeLives)
{
    REQUIRE_TOOL(TXvfbServer::Installed(), "Xvfb");
    TXvfbServer server(640, 480);
    // An empty name means the server gave no display to connect to.
    ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
    TTemporaryMachine machine;
    ScopedDisplayVariable variable(server.Name());
    {
        TDisplayScope scope;
        EXPECT_NE(dynamic_cast<TX11Display*>(CurrentDisplay()), nullptr);
    }
    // Leaving the scope uninstalls the display again.
    EXPECT_EQ(CurrentDisplay(), nullptr);
}

} // namespace
