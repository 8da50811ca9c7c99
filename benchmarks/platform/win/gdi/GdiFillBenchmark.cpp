// Filling a 1024 x 768 true-colour bitmap, against memset over the same bytes.
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Shapes.h"

#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// At 4 bytes a pixel, 1024 x 768 gives 3,145,728 bytes per fill. Both benchmarks report this
// figure, so their byte rates compare directly.
constexpr int32_t Width = 1024;
constexpr int32_t Height = 768;

void FillRectOnBitmap(benchmark::State& state)
{
    const HDC dc = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateCompatibleBitmap(0, Width, Height);
    // The previous bitmap is kept so it can be selected back in before the bitmap is deleted.
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const HBRUSH brush = CreateSolidBrush(RGB(12, 34, 56));
    const RECT all{0, 0, Width, Height};
    for (auto _ : state)
        FillRect(dc, &all, brush);
    // The bytes are counted as 4 a pixel, matching the byte count of MemsetSameBytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * Width * Height * 4);
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(FillRectOnBitmap);

void MemsetSameBytes(benchmark::State& state)
{
    std::vector<uint8_t> bytes(size_t(Width) * Height * 4);
    for (auto _ : state) {
        std::memset(bytes.data(), 0x5A, bytes.size());
        // Without these two calls the compiler could drop the memset as a store that is never
        // read.
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(MemsetSameBytes);

} // namespace
