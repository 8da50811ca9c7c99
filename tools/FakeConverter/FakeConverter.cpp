// A stand-in for an outside extractor or encoder: waits, writes the file it
// is told to write and exits with the code it is told to give.
//
//   FakeConverter [--out FILE] [--bytes N] [--delay MS] [--exit CODE]
//                 [--signal NUMBER] [--window TITLE] [other arguments, ignored]
//
// --out writes N bytes (default 1024) to FILE after the delay; --signal ends
// the program by that signal instead of an exit; --window shows a window of
// the machine with that title during the delay, and closing it ends the
// program at once with exit code 1 and nothing written. Each other argument
// is ignored, so the program fits any parameter layout of the job settings.
#include "tools/FakeConverter/ConverterWindow.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

namespace {

struct TOrders {
    std::string out;
    long bytes = 1024;
    long delayMs = 0;
    int exitCode = 0;
    int signal = 0;
    std::string window;
};

long Number(const char* text)
{
    return std::strtol(text, nullptr, 10);
}

TOrders ReadOrders(int argc, char** argv)
{
    TOrders orders;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--out")
            orders.out = value;
        else if (name == "--bytes")
            orders.bytes = Number(value);
        else if (name == "--delay")
            orders.delayMs = Number(value);
        else if (name == "--exit")
            orders.exitCode = static_cast<int>(Number(value));
        else if (name == "--signal")
            orders.signal = static_cast<int>(Number(value));
        else if (name == "--window")
            orders.window = value;
        else
            continue;
        ++i;
    }
    return orders;
}

bool WriteOut(const TOrders& orders)
{
    std::ofstream file(orders.out, std::ios::binary);
    const std::string block(static_cast<size_t>(std::max(0L, orders.bytes)), '\x55');
    file << block;
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv)
{
    const TOrders orders = ReadOrders(argc, argv);
    if (orders.window.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(orders.delayMs));
    else if (!ShowWindowWhileWorking(orders.window, orders.delayMs))
        return 1;
    if (!orders.out.empty() && !WriteOut(orders)) {
        std::cerr << "FakeConverter: cannot write " << orders.out << '\n';
        return 2;
    }
    if (orders.signal) {
        std::signal(orders.signal, SIG_DFL);
        std::raise(orders.signal);
    }
    return orders.exitCode;
}
