// The message a failed start shows under a virtual X server: its text on
// the face colour, wrapped within half the screen, and each way a user
// answers it (keys and clicks that are no answer leave it waiting).
#include "platform/display/X11MessageWindow.h"

#include "tests/support/x11/XUser.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <X11/keysym.h>

namespace {

constexpr char kCaption[] = "Velmorin32";
constexpr int kScreenWidth = 640;

class X11MessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TXvfbServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it)";
        server = std::make_unique<TXvfbServer>(kScreenWidth, 480);
        ASSERT_FALSE(server->Name().empty()) << "Xvfb did not start";
        user = std::make_unique<TXUser>(server->Name());
        ASSERT_TRUE(user->Connected());
    }
    void TearDown() override
    {
        if (answer.valid() && !Answered())
            ADD_FAILURE() << "the message was never answered";
    }

    // Shows the message on a thread of its own; its window once shown, 0
    // when none shows within a while.
    unsigned long Show(const std::string& text)
    {
        answer = std::async(std::launch::async, [this, text] { return ShowX11Message(server->Name(), kCaption, text); });
        for (int tries = 0; tries < 400; ++tries) {
            if (const unsigned long window = user->FindWindow(kCaption))
                return window;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return 0;
    }
    bool Waiting() { return answer.wait_for(std::chrono::milliseconds(300)) == std::future_status::timeout; }
    bool Answered() { return answer.wait_for(std::chrono::seconds(20)) == std::future_status::ready && answer.get(); }

    std::unique_ptr<TXvfbServer> server;
    std::unique_ptr<TXUser> user;
    std::future<bool> answer;
};

// The OK button sits centred at the bottom, above a 12-pixel margin.
POINT OnTheButton(const RECT& window)
{
    return {(window.left + window.right) / 2, window.bottom - 16};
}

} // namespace

TEST_F(X11MessageWindowTest, EachAnswerClosesItAndNothingElseDoes)
{
    const struct {
        const char* Name;
        std::function<void(TXUser&, unsigned long)> Answer;
    } Cases[] = {
        {"a click on OK", [](TXUser& U, unsigned long W) { U.Click(OnTheButton(U.Bounds(W))); }},
        {"Enter", [](TXUser& U, unsigned long) { U.Type(XK_Return); }},
        {"Escape", [](TXUser& U, unsigned long) { U.Type(XK_Escape); }},
        {"Space", [](TXUser& U, unsigned long) { U.Type(XK_space); }},
        {"closed as by a window manager", [](TXUser& U, unsigned long W) { U.AskToClose(W); }},
    };
    for (const auto& C : Cases) {
        const unsigned long Window = Show("the machine folder can't be used");
        ASSERT_NE(Window, 0u) << C.Name;
        const RECT Bounds = user->Bounds(Window);
        // Keys go to the window under the pointer until it has the focus.
        user->MoveTo({Bounds.left + 4, Bounds.top + 4});
        user->Type(XK_a);
        user->Click({Bounds.left + 4, Bounds.top + 4});
        EXPECT_TRUE(Waiting()) << C.Name << ": a letter or a click beside the button is no answer";
        C.Answer(*user, Window);
        EXPECT_TRUE(Answered()) << C.Name;
        EXPECT_EQ(user->FindWindow(kCaption), 0u) << C.Name << ": the window has gone";
    }
}

TEST_F(X11MessageWindowTest, TheTextShowsOnTheFaceColourWrappedWithinHalfTheScreen)
{
    std::string Long;
    for (int I = 0; I < 40; ++I)
        Long += "folder ";
    const unsigned long Short = Show("can't be used");
    ASSERT_NE(Short, 0u);
    const RECT ShortBounds = user->Bounds(Short);
    // The server fills the face colour at once; the text comes with the
    // first paint.
    std::vector<uint32_t> Pixels;
    for (int Tries = 0; Tries < 100 && std::count(Pixels.begin(), Pixels.end(), 0x000000u) == 0; ++Tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Pixels = user->Screenshot(ShortBounds);
    }
    EXPECT_GT(std::count(Pixels.begin(), Pixels.end(), 0xC0C0C0u), 0) << "the face colour";
    EXPECT_GT(std::count(Pixels.begin(), Pixels.end(), 0x000000u), 0) << "black text";
    user->AskToClose(Short);
    ASSERT_TRUE(Answered());

    const unsigned long Wrapped = Show(Long);
    ASSERT_NE(Wrapped, 0u);
    const RECT WrappedBounds = user->Bounds(Wrapped);
    EXPECT_LE(WrappedBounds.right - WrappedBounds.left, kScreenWidth / 2 + 2 * 12);
    EXPECT_GT(WrappedBounds.bottom - WrappedBounds.top, ShortBounds.bottom - ShortBounds.top) << "more lines";
    user->AskToClose(Wrapped);
}

TEST(X11MessageWindow, ADisplayThatCantBeOpenedShowsNothing)
{
    EXPECT_FALSE(ShowX11Message("unix:987654", kCaption, "text"));
}
