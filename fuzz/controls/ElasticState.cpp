// Any bytes read as an elastic form's state file either give a state whose
// placement lies on the screen and that writes back to bytes reading the
// same, or nothing; never a crash or a large allocation.
#include "controls/ElasticState.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 4)
        return 0;
    const std::size_t Count = Data[0] % 64;
    const auto State = ReadElasticState(std::span<const uint8_t>(Data + 1, Size - 1), Count);
    if (!State)
        return 0;
    if (HasPlacement(*State) && (State->Left < 0 || State->Left + State->Width > 1.0 + 1e-9))
        std::abort();
    const std::string Written = WriteElasticState(*State);
    const auto Again = ReadElasticState(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(Written.data()), Written.size()), Count);
    if (!Again || !(*Again == *State))
        std::abort();
    return 0;
}
