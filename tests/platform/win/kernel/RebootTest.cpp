/*
 * Checks the pending-work list that is kept for a reboot. ParsePendingWork reads tab-separated
 * lines into moves, a restart request and unreadable lines. TakePendingWork hands over the stored
 * work and leaves only the lines it could not read.
 */
#include "platform/win/kernel/Reboot.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(Reboot, PendingWorkIsReadLineByLine)
{
    const TPendingWork work = ParsePendingWork("move\tC:\\a\tC:\\b\n"
                                               "replace\tC:\\new.dll\tC:\\WINDOWS\\SYSTEM\\old.dll\n"
                                               "delete\tC:\\gone.tmp\n"
                                               "\n"
                                               "restart\t2\n"
                                               "move\tC:\\only-one\n"
                                               "delete\t\n"
                                               "rename\tC:\\a\tC:\\b\n"
                                               "move\tC:\\a\tC:\\b\textra");
    // move gives two paths, replace gives the same with its flag set, and delete gives one path
    // with an empty target. The blank line is skipped and restart sets restartRequested. A wrong
    // field count, an empty path or an unknown verb puts the line, as written, into badLines.
    const std::vector<TPendingMove> moves = {
        {"C:\\a", "C:\\b", false},
        {"C:\\new.dll", "C:\\WINDOWS\\SYSTEM\\old.dll", true},
        {"C:\\gone.tmp", "", false},
    };
    EXPECT_EQ(work.moves, moves);
    EXPECT_TRUE(work.restartRequested);
    const std::vector<std::string> bad = {"move\tC:\\only-one", "delete\t", "rename\tC:\\a\tC:\\b",
                                          "move\tC:\\a\tC:\\b\textra"};
    EXPECT_EQ(work.badLines, bad);
}

TEST(Reboot, TakingTheWorkLeavesOnlyUnreadableLines)
{
    TTemporaryMachine machine;
    EXPECT_FALSE(PendingWork().restartRequested);
    ASSERT_TRUE(AddPendingMove({"C:\\x", "C:\\y", false}));
    ASSERT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
    // Appends an unreadable line straight to pending.txt in the machine folder, next to the move
    // and restart already stored.
    std::ofstream(machine.Folder() / "pending.txt", std::ios::app) << "garbage\n";
    const TPendingWork taken = TakePendingWork();
    EXPECT_EQ(taken.moves.size(), 1u);
    EXPECT_TRUE(taken.restartRequested);
    const TPendingWork left = PendingWork();
    EXPECT_TRUE(left.moves.empty());
    EXPECT_FALSE(left.restartRequested);
    EXPECT_EQ(left.badLines, std::vector<std::string>{"garbage"});
}
