/*
 * Maps window procedures to numbers. A shared table owns each callable under a number taken from a
 * counter, and plain functions are remembered so that repeated lookups reuse their number.
 * CallWindowProcA first resolves the number through the window's ProcedureChain, then
 * CallProcedure runs the callable found in the table. A chain keeps the numbers set through
 * GWL_WNDPROC, plus which removed hook was replaced by which member, so old numbers still lead
 * into the chain.
 */
#include "platform/win/user/WindowProcedures.h"

#include "platform/win/user/WindowTable.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

namespace {

struct ProcedureTable {
    std::unordered_map<LONG, std::shared_ptr<const TWindowProcedure>> procedures;
    std::map<WNDPROC, LONG> numberOfFunction;
    // Numbers start above this base and only grow, so a released number is never handed out again.
    LONG lastNumber = 0x00100000;
};

ProcedureTable& Table()
{
    static ProcedureTable table;
    return table;
}

LONG Add(TWindowProcedure procedure)
{
    ProcedureTable& table = Table();
    LONG number = ++table.lastNumber;
    table.procedures.emplace(number, std::make_shared<const TWindowProcedure>(std::move(procedure)));
    return number;
}

} // namespace

LONG WindowProcedureNumber(WNDPROC function)
{
    if (!function)
        return 0;
    auto& numbers = Table().numberOfFunction;
    auto found = numbers.find(function);
    if (found != numbers.end())
        return found->second;
    LONG number = Add(function);
    numbers.emplace(function, number);
    return number;
}

LONG RegisterWindowProcedure(TWindowProcedure procedure)
{
    return Add(std::move(procedure));
}

void ReleaseWindowProcedure(LONG procedure)
{
    Table().procedures.erase(procedure);
}

LRESULT CallWindowProcA(LONG procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const detail::WindowRecord* window = detail::FindWindowRecord(hwnd))
        procedure = window->procedures.Resolve(procedure);
    return detail::CallProcedure(procedure, hwnd, message, wParam, lParam);
}

namespace detail {

LONG ProcedureChain::Set(LONG procedure)
{
    LONG previous = Top();
    LONG target = Resolve(procedure);
    // `below` searches every member except the top. Setting the current top changes nothing. When
    // the resolved number lies below the top, the hook directly above it is removed and recorded
    // as replaced by it: in chain [A, B, C], Set(A) removes B and maps B to A. A new number is
    // pushed, and any replacement entry for it is dropped so that it resolves to itself.
    auto below = std::find(procedures_.begin(), procedures_.end() - 1, target);
    if (target == previous) {
        return previous;
    }
    if (below == procedures_.end() - 1) {
        std::erase_if(replaced_, [&](const auto& entry) { return entry.first == procedure; });
        procedures_.push_back(procedure);
        return previous;
    }
    auto leaving = below + 1;
    replaced_.emplace_back(*leaving, *below);
    procedures_.erase(leaving);
    return previous;
}

LONG ProcedureChain::Resolve(LONG procedure) const
{
    // Each removal adds one entry, so following them ends within their count.
    for (size_t step = 0; step <= replaced_.size(); ++step) {
        // A number still in the chain is its own answer; otherwise the replacement entries are
        // followed until one leads into the chain or none is left.
        if (std::find(procedures_.begin(), procedures_.end(), procedure) != procedures_.end())
            return procedure;
        auto entry = std::find_if(replaced_.begin(), replaced_.end(),
                                  [&](const auto& candidate) { return candidate.first == procedure; });
        if (entry == replaced_.end())
            return procedure;
        procedure = entry->second;
    }
    return procedure;
}

LRESULT CallProcedure(LONG procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& procedures = Table().procedures;
    auto found = procedures.find(procedure);
    if (found == procedures.end())
        return 0;
    // Held, so that a procedure may release itself while it runs.
    std::shared_ptr<const TWindowProcedure> call = found->second;
    return (*call)(hwnd, message, wParam, lParam);
}

} // namespace detail
