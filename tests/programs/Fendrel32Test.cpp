// Fendrel32 started as a real process on a temporary machine, shown on a
// virtual X server: the landing screen as the user sees it, and how the
// program ends.
#include "tests/support/Eventually.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/support/x11/XUser.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include <sys/wait.h>

namespace {

constexpr char kCaption[] = "Welcome to Setup...";

// The exit code of Fendrel32 started on Display with the machine's folder.
int RunFendrel32(const std::string& Display, const std::string& Machine)
{
    const std::string Command = "DISPLAY=" + Display + " VELMORIN_MACHINE=" + Machine +
        " \"" VELMORIN_BINARY_DIR "/programs/Fendrel32\"";
    const int Status = std::system(Command.c_str());
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

// The middle row of the first run of button face in a column of pixels, at
// least as high as a button's face (a line of grey text has shorter runs).
std::optional<int32_t> MiddleOfFace(const std::vector<uint32_t>& Column)
{
    constexpr uint32_t FaceColour = 0xC0C0C0;
    constexpr size_t FaceRows = 20;
    size_t Run = 0;
    for (size_t Row = 0; Row < Column.size(); ++Row) {
        Run = Column[Row] == FaceColour ? Run + 1 : 0;
        if (Run == FaceRows)
            return int32_t(Row + 1 - FaceRows / 2);
    }
    return std::nullopt;
}

uint32_t Red(uint32_t Pixel)
{
    return (Pixel >> 16) & 0xFF;
}
uint32_t Blue(uint32_t Pixel)
{
    return Pixel & 0xFF;
}

class Fendrel32Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TXvfbServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it)";
        server_ = std::make_unique<TXvfbServer>(800, 600);
        ASSERT_FALSE(server_->Name().empty()) << "Xvfb did not start";
        user_ = std::make_unique<TXUser>(server_->Name());
        exitCode_ = std::async(std::launch::async,
                               [this] { return RunFendrel32(server_->Name(), machine_.Folder().string()); });
        ASSERT_TRUE(Eventually([this] { return (window_ = user_->FindWindow(kCaption)) != 0; }))
            << "the landing screen is shown";
    }
    void TearDown() override
    {
        if (window_ && exitCode_.valid() && exitCode_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            user_->AskToClose(window_);
    }
    int ExitCode(std::chrono::milliseconds Limit = std::chrono::minutes(1))
    {
        return exitCode_.wait_for(Limit) == std::future_status::ready ? exitCode_.get() : -1;
    }

    TTemporaryMachine machine_;
    std::future<int> exitCode_;
    std::unique_ptr<TXvfbServer> server_;
    std::unique_ptr<TXUser> user_;
    unsigned long window_ = 0;
};

} // namespace

// The landing screen fills the screen with the backdrop's gradient, blue at
// the top and dark purple at the bottom.
TEST_F(Fendrel32Test, LandingScreenFillsTheScreenWithItsGradient)
{
    const RECT Bounds = user_->Bounds(window_);
    EXPECT_LE(Bounds.left, 0);
    EXPECT_GE(Bounds.right, 800) << "maximized";
    // A column left of the feature lines, below the caption.
    const RECT Column{8, 40, 9, 560};
    // The window may be mapped before its first paint has reached the screen.
    std::vector<uint32_t> Pixels;
    ASSERT_TRUE(Eventually([&] {
        Pixels = user_->Screenshot(Column);
        return Pixels.size() == 520u && Blue(Pixels.front()) > 200u && Red(Pixels.back()) > 40u;
    })) << "the gradient is painted";
    EXPECT_LT(Red(Pixels.front()), 10u);
    EXPECT_LT(Blue(Pixels.back()), 100u) << std::hex << Pixels.back();
    for (size_t I = 1; I < Pixels.size(); ++I)
        ASSERT_LE(Blue(Pixels[I]), Blue(Pixels[I - 1])) << "row " << I;
}

TEST_F(Fendrel32Test, ClosingTheLandingScreenEndsWith255)
{
    user_->AskToClose(window_);
    EXPECT_EQ(ExitCode(), 255);
}

// The exit button takes the first click, also on a slow start (under the
// sanitizers, while the whole suite starts): the click is aimed once the
// button itself is on the screen, not at the grey text of the line below it,
// which is painted before the buttons are.
TEST_F(Fendrel32Test, ExitButtonEndsWith1)
{
    // The exit button is the grey face in the lower left corner, 35 pixels
    // from the edges, 33 pixels high.
    const RECT Column{60, 300, 61, 600};
    std::optional<int32_t> Face;
    ASSERT_TRUE(Eventually([&] { return (Face = MiddleOfFace(user_->Screenshot(Column))).has_value(); }))
        << "no button face";
    user_->Click({60, Column.top + *Face});
    EXPECT_EQ(ExitCode(), 1);
}
