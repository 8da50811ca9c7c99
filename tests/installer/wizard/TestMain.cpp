// The installer's main window reads the process's command line as its
// switches, so the tests run with none: GoogleTest's own flags are handed
// on through the environment (GTEST_FILTER ...) to a fresh start of this
// program without arguments. Listing the tests needs no window and runs as
// it is.
#include "tests/support/RestartWithoutArguments.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool ListsTests(int argc, char** argv)
{
    for (int I = 1; I < argc; ++I)
        if (std::string(argv[I]) == "--gtest_list_tests")
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && !ListsTests(argc, argv)) {
        RestartWithoutArguments(argv, "gtest_");
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
