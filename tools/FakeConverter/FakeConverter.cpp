// A stand-in for an outside extractor or encoder: waits, writes the file it
// is told to write and exits with the code it is told to give.
//
//   FakeConverter [--out FILE] [--bytes N] [--partial N] [--delay MS]
//                 [--exit CODE] [--signal NUMBER] [--window TITLE]
//                 [other arguments, ignored]
//
// --out writes N bytes (default 1024) to FILE after the delay; --partial
// writes N bytes of it at once, as a program that is stopped half-way leaves
// its file; --signal ends the program by that signal instead of an exit;
// --window shows a window of the machine with that title during the delay,
// and closing it ends the program at once with exit code 1 and nothing more
// written. Each other argument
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
    long partialBytes = 0;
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
        else if (name == "--partial")
            orders.partialBytes = Number(value);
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

bool WriteOut(const TOrders& orders, long bytes)
{
    std::ofstream file(orders.out, std::ios::binary);
    const std::string block(static_cast<size_t>(std::max(0L, bytes)), '\x55');
    file << block;
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv)
{
    const TOrders orders = ReadOrders(argc, argv);
    if (orders.partialBytes > 0 && !orders.out.empty() && !WriteOut(orders, orders.partialBytes))
        return 2;
    if (orders.window.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(orders.delayMs));
    else if (!ShowWindowWhileWorking(orders.window, orders.delayMs))
        return 1;
    if (!orders.out.empty() && !WriteOut(orders, orders.bytes)) {
        std::cerr << "FakeConverter: cannot write " << orders.out << '\n';
        return 2;
    }
    if (orders.signal) {
        std::signal(orders.signal, SIG_DFL);
        std::raise(orders.signal);
    }
    return orders.exitCode;
}
