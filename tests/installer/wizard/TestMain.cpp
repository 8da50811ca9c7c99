// The installer's main window reads the process's command line as its
// switches, so the tests run with none: GoogleTest's own flags are handed
// on through the environment (GTEST_FILTER ...) to a fresh start of this
// program without arguments. Listing the tests needs no window and runs as
// it is.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

bool ListsTests(int argc, char** argv)
{
    for (int I = 1; I < argc; ++I)
        if (std::string(argv[I]) == "--gtest_list_tests")
            return true;
    return false;
}

// "--gtest_filter=X" as GTEST_FILTER=X, "--gtest_flag" as GTEST_FLAG=1.
void MoveToEnvironment(const std::string& Argument)
{
    const std::string Prefix = "--gtest_";
    if (Argument.rfind(Prefix, 0) != 0)
        return;
    const size_t Equals = Argument.find('=');
    std::string Name = "GTEST_" +
        Argument.substr(Prefix.size(), Equals == std::string::npos ? std::string::npos : Equals - Prefix.size());
    for (char& C : Name)
        C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
    setenv(Name.c_str(), Equals == std::string::npos ? "1" : Argument.c_str() + Equals + 1, 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && !ListsTests(argc, argv)) {
        for (int I = 1; I < argc; ++I)
            MoveToEnvironment(argv[I]);
        char* const Alone[] = {argv[0], nullptr};
        execv("/proc/self/exe", Alone);
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
