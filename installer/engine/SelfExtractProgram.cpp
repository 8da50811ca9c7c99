/*
 * Builds the self-extracting program by copying the loader, the setup file and the optional files
 * file into Target + ".tmp", then appending the trailer and moving the result into Target's place.
 * Append copies each source in 64 KB blocks and reports the byte range it took. Any open, read or
 * write failure becomes IEInstall. A scope guard removes the temporary file however the build
 * ends.
 */
#include "installer/engine/SelfExtractProgram.h"

#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"

#include <climits>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kCopyBlock = 65536;

void PutInt32(uint8_t* Bytes, int32_t Value)
{
    // The value is shifted as unsigned, so negative values keep their bit pattern and the bytes
    // come out lowest first.
    const auto bits = static_cast<uint32_t>(Value);
    for (int i = 0; i < 4; ++i)
        Bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

IEInstall CannotLoad(const std::string& Source, const std::string& Target)
{
    return CreateFmt<IEInstall>("Cannot create the self-extracting exe because %s could not be loaded onto %s",
                                {Source, Target});
}

// Appends the whole of Source to Out; the first and last byte it took.
std::pair<int32_t, int32_t> Append(const std::string& Source, TStream& Out, const std::string& Target)
{
    try {
        TFileStream in(Source, fmOpenRead | fmShareDenyWrite);
        const int64_t first = Out.Position();
        // The trailer stores offsets as int32, so the whole program must fit below INT32_MAX. An
        // empty source is refused because it would have no last byte.
        if (first + in.Size() > INT32_MAX || in.Size() == 0)
            throw CannotLoad(Source, Target);
        std::vector<uint8_t> block(kCopyBlock);
        for (int32_t read; (read = in.Read(block.data(), kCopyBlock)) > 0;)
            if (Out.Write(block.data(), read) != read)
                throw CannotLoad(Source, Target);
        // Checks that every byte of the source arrived, so a read that ends early is caught.
        if (Out.Position() - first != in.Size())
            throw CannotLoad(Source, Target);
        // The range is inclusive: after a 1000-byte loader, a 500-byte setup takes bytes 1000 to
        // 1499.
        return {static_cast<int32_t>(first), static_cast<int32_t>(Out.Position() - 1)};
    } catch (const IEInstall&) {
        throw;
    } catch (const Exception&) {
        throw CannotLoad(Source, Target);
    }
}

} // namespace

std::array<uint8_t, kSelfExtractTrailerSize> SelfExtractTrailerBytes(const TSelfExtractTrailer& Trailer)
{
    std::array<uint8_t, kSelfExtractTrailerSize> bytes{};
    // The length byte and the 14 letters fill bytes 0 to 14, and byte 15 stays zero. The fields
    // start at 16, and everything after them stays zero from the value-initialised array.
    bytes[0] = 14;
    std::memcpy(bytes.data() + 1, "SELFEXTRACTING", 14);
    PutInt32(bytes.data() + 16, Trailer.SetupFirst);
    PutInt32(bytes.data() + 20, Trailer.SetupLast);
    PutInt32(bytes.data() + 24, Trailer.FilesFirst);
    PutInt32(bytes.data() + 28, Trailer.FilesLast);
    return bytes;
}

TSelfExtractTrailer AssembleSelfExtractingProgram(const std::string& Loader, const std::string& Setup,
                                                  const std::string& Files, const std::string& Target)
{
    const std::string temporary = Target + ".tmp";
    ScopeGuard removeTemporary([&temporary] { DeleteFile(temporary); });
    TSelfExtractTrailer trailer;
    {
        TFileStream out(temporary, fmCreate);
        // The loader's range is not recorded; setup begins right after it.
        Append(Loader, out, Target);
        std::tie(trailer.SetupFirst, trailer.SetupLast) = Append(Setup, out, Target);
        // Without Files, the files range keeps the values the trailer was constructed with.
        if (!Files.empty())
            std::tie(trailer.FilesFirst, trailer.FilesLast) = Append(Files, out, Target);
        const auto bytes = SelfExtractTrailerBytes(trailer);
        if (out.Write(bytes.data(), kSelfExtractTrailerSize) != kSelfExtractTrailerSize)
            throw CannotLoad(temporary, Target);
    }
    // The old Target is touched only once the whole program has been written to the temporary
    // file.
    if (FileExists(Target) && !DeleteFile(Target))
        throw CannotLoad(temporary, Target);
    if (!RenameFile(temporary, Target))
        throw CannotLoad(temporary, Target);
    return trailer;
}
