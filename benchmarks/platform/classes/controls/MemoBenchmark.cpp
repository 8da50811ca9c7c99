// A shown memo (word wrap, vertical scroll bar) given its lines one at a
// time, outside an update, as a program adds notes: the time per line stays
// the same as the count grows (16,000 lines: about 0.6 s; it was 2.5 s
// for 1,000 lines when each line wrote and laid out the whole text anew).
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Edit.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

namespace {

void MemoLinesAddedOneByOne(benchmark::State& State)
{
    TTemporaryMachine Machine;
    TApplicationScope Scope;
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 640, 400);
    auto* Memo = new TMemo(&Form);
    Memo->SetParent(&Form);
    Memo->SetBounds(0, 0, 620, 360);
    Memo->SetWordWrap(true);
    Memo->SetScrollBars(ssVertical);
    Form.Show();
    Application->ProcessMessages();
    TStrings& Lines = *Memo->Lines();
    const int64_t Count = State.range(0);
    for (auto _ : State) {
        Lines.Clear();
        for (int64_t Line = 0; Line < Count; ++Line)
            Lines.Add("# Line " + std::to_string(Line) + " of a reply the program shows as it comes");
    }
    if (Lines.Count() != Count)
        State.SkipWithError("lines lost");
    State.SetItemsProcessed(State.iterations() * Count);
}
BENCHMARK(MemoLinesAddedOneByOne)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace
