/*
 * Reads an AVI file held in memory into a TAviVideo. TAviParser walks the RIFF chunk tree from
 * offset 12, takes the first video and first audio stream from their strh and strf chunks, and
 * gathers frame and audio chunks either from the movi list in file order or from the idx1 index,
 * which replaces what the walk gathered. Parse then decodes each distinct frame chunk once into
 * top-row-first BGR triples and joins the audio chunks into one PCM string. The strf of a stream
 * is routed by flags that its own strh sets and the next strl clears, so a format is only read
 * after its header. ReadAvi and ReadAviFile run the parse through AsAviError, so every failure
 * reaches the caller as EAviError.
 */
#include "lookup/AviReader.h"

#include "platform/rtl/HostPath.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <new>
#include <optional>

namespace {

// Data is the offset of the first byte after the 8-byte header; Size is the size the header gives,
// without the pad byte that follows an odd size.
struct TChunk {
    std::string Id;
    size_t Data = 0; // offset of the data
    size_t Size = 0;
};

// bytes_ is a reference, so the string passed in must outlive Parse; the parser holds no copy of
// the file.
class TAviParser {
public:
    explicit TAviParser(const std::string& Bytes) : bytes_(Bytes) {}

    TAviVideo Parse();

private:
    uint32_t U32(size_t At) const;
    std::string FourCC(size_t At) const { return bytes_.substr(At, 4); }
    TChunk ChunkAt(size_t At, size_t End) const;
    void WalkList(size_t Begin, size_t End);
    void Handle(const TChunk& Chunk);
    void ReadStreamHeader(const TChunk& Chunk);
    void ReadStreamFormat(const TChunk& Chunk);
    void ReadAudioFormat(const TChunk& Chunk);
    void ReadIndex(const TChunk& Chunk);
    bool IsFrameChunk(const std::string& Id) const;
    bool IsAudioChunk(const std::string& Id) const;
    // The chunk an index entry points at; nothing when it lies outside.
    std::optional<TChunk> IndexedChunk(size_t Entry) const;
    void CollectAudio();
    void AddFrame(const TChunk& Chunk);
    std::vector<uint8_t> DecodePicture(size_t Data) const;
    // Stored rows are padded to a multiple of 4 bytes: Width 3 at 24 bits is 9 bytes, and (9 + 3)
    // & ~3 gives 12.
    size_t StoredRowBytes() const { return (size_t(video_.Width) * bits_ / 8 + 3) & ~size_t(3); }

    const std::string& bytes_;
    TAviVideo video_;
    // True from a video strh up to the next strl list, so that stream's strf is read by
    // ReadStreamFormat.
    bool inVideoStream_ = false;
    bool inAudioStream_ = false;
    bool haveVideo_ = false;
    bool haveAudio_ = false;
    // The audio stream's format is PCM that can be played, and its chunks
    // were all found.
    bool audioUsable_ = false;
    // A zero-based stream number, taken from the count of strl lists seen when the strh is read;
    // it is matched against the two leading digits of movie chunk ids.
    int32_t audioStream_ = -1;
    std::vector<TChunk> audioChunks_;
    bool formatRead_ = false;
    int32_t streams_ = 0;
    int32_t videoStream_ = -1;
    uint16_t bits_ = 0;
    bool topDown_ = false;
    std::optional<size_t> movi_;
    std::vector<TChunk> movieFrames_;
    // Set once idx1 has been read; after that, chunks met in a movi list are no longer collected.
    bool indexed_ = false;
    // The picture decoded from each frame chunk's data offset.
    std::map<size_t, uint32_t> pictureAt_;
    // The running size of the decoded pictures, checked against kMaxAviDecodedBytes.
    size_t decodedBytes_ = 0;
};

uint32_t TAviParser::U32(size_t At) const
{
    if (At + 4 > bytes_.size())
        throw EAviError("The AVI file is truncated.");
    uint32_t Value = 0;
    // The four bytes are read little-endian: bytes 01 02 00 00 give 0x0201, that is 513.
    for (int i = 3; i >= 0; --i)
        Value = Value << 8 | uint8_t(bytes_[At + size_t(i)]);
    return Value;
}

TChunk TAviParser::ChunkAt(size_t At, size_t End) const
{
    if (At + 8 > End)
        throw EAviError("The AVI file is truncated.");
    TChunk Chunk{FourCC(At), At + 8, U32(At + 4)};
    // Written as a subtraction because Size comes from the file and may be up to 4 GB; Data + Size
    // could overflow where End - Data cannot.
    if (Chunk.Size > End - Chunk.Data)
        throw EAviError("A chunk of the AVI file runs past its end (the file is truncated).");
    return Chunk;
}

void TAviParser::WalkList(size_t Begin, size_t End)
{
    // The walk stops once fewer than 8 bytes are left, so a short tail inside a list is ignored
    // rather than rejected.
    for (size_t At = Begin; At + 8 <= End;) {
        const TChunk Chunk = ChunkAt(At, End);
        Handle(Chunk);
        // A chunk of odd size is followed by one pad byte: Size 5 at Data 100 puts the next chunk
        // at 106.
        At = Chunk.Data + Chunk.Size + (Chunk.Size & 1);
    }
}

void TAviParser::Handle(const TChunk& Chunk)
{
    // A list's data begins with its 4-byte type; only the hdrl, strl, movi and "rec " lists are
    // walked into, and any other list (such as INFO) is stepped over whole.
    if (Chunk.Id == "LIST") {
        if (Chunk.Size < 4)
            throw EAviError("A list of the AVI file is truncated.");
        const std::string Type = FourCC(Chunk.Data);
        if (Type == "strl")
            inVideoStream_ = inAudioStream_ = false, ++streams_;
        // The offset of the movi type tag, which is where idx1 offsets count from.
        if (Type == "movi")
            movi_ = Chunk.Data;
        if (Type == "hdrl" || Type == "strl" || Type == "movi" || Type == "rec ")
            WalkList(Chunk.Data + 4, Chunk.Data + Chunk.Size);
    } else if (Chunk.Id == "strh") {
        ReadStreamHeader(Chunk);
    } else if (Chunk.Id == "strf" && inVideoStream_) {
        ReadStreamFormat(Chunk);
    } else if (Chunk.Id == "strf" && inAudioStream_) {
        ReadAudioFormat(Chunk);
    } else if (Chunk.Id == "idx1") {
        ReadIndex(Chunk);
    } else if (movi_ && !indexed_ && IsFrameChunk(Chunk.Id)) {
        movieFrames_.push_back(Chunk);
    } else if (movi_ && !indexed_ && IsAudioChunk(Chunk.Id)) {
        audioChunks_.push_back(Chunk);
    }
}

void TAviParser::ReadStreamHeader(const TChunk& Chunk)
{
    // The stream type sits at offset 0 and Scale, Rate and Start at 20, 24 and 28, so 36 bytes
    // cover every field read here.
    if (Chunk.Size < 36)
        throw EAviError("A stream header of the AVI file is truncated.");
    // Only the first audio stream is taken; a later one leaves inAudioStream_ false, so its strf
    // is not read.
    if (!haveAudio_ && FourCC(Chunk.Data) == "auds") {
        haveAudio_ = inAudioStream_ = true;
        audioStream_ = streams_ - 1;
        return;
    }
    // A second video stream, or a stream of another type, leaves inVideoStream_ false, so its strf
    // is passed over.
    if (haveVideo_ || FourCC(Chunk.Data) != "vids")
        return;
    haveVideo_ = inVideoStream_ = true;
    videoStream_ = streams_ - 1;
    video_.Scale = U32(Chunk.Data + 20);
    video_.Rate = U32(Chunk.Data + 24);
    video_.Start = U32(Chunk.Data + 28);
    // Both must be non-zero because FramePeriod divides by Rate and the period would otherwise be
    // zero.
    if (video_.Scale == 0 || video_.Rate == 0)
        throw EAviError("The AVI clip's frame rate is zero.");
}

void TAviParser::ReadStreamFormat(const TChunk& Chunk)
{
    if (Chunk.Size < 40)
        throw EAviError("The video format of the AVI file is truncated.");
    const int32_t Width = int32_t(U32(Chunk.Data + 4));
    const int32_t Height = int32_t(U32(Chunk.Data + 8));
    // The value read at offset 14 has the bit count in its low half; the cast keeps only those two
    // bytes.
    bits_ = uint16_t(U32(Chunk.Data + 14));
    const uint32_t Compression = U32(Chunk.Data + 16);
    if ((bits_ != 24 && bits_ != 32) || Compression != 0)
        throw EAviError("The AVI clip's frames are not uncompressed 24- or 32-bit pictures.");
    // A negative height marks rows stored top row first; the size is bounded on both signs.
    if (Width <= 0 || Width > kMaxAviSide || Height == 0 || Height < -kMaxAviSide || Height > kMaxAviSide)
        throw EAviError("The AVI clip's frame size is out of range.");
    video_.Width = Width;
    video_.Height = std::abs(Height);
    topDown_ = Height < 0;
    formatRead_ = true;
}

void TAviParser::ReadAudioFormat(const TChunk& Chunk)
{
    // With a format shorter than 16 bytes audioUsable_ stays false and the clip is silent; the
    // video still loads.
    if (Chunk.Size < 16)
        return;
    // The low half is the format tag, where 1 is PCM, and the high half the channel count; the
    // bits per sample are likewise the high half of the value at offset 12.
    const uint32_t TagAndChannels = U32(Chunk.Data);
    TAviAudio& Audio = video_.Audio;
    Audio.Channels = uint16_t(TagAndChannels >> 16);
    Audio.SamplesPerSec = U32(Chunk.Data + 4);
    Audio.BitsPerSample = uint16_t(U32(Chunk.Data + 12) >> 16);
    audioUsable_ = (TagAndChannels & 0xFFFF) == 1 && (Audio.Channels == 1 || Audio.Channels == 2) &&
        (Audio.BitsPerSample == 8 || Audio.BitsPerSample == 16) && Audio.SamplesPerSec > 0 &&
        Audio.SamplesPerSec <= 192000;
}

namespace {

// The stream number of a movie chunk "NNxx" whose type is Type; -1 for any
// other chunk.
int32_t StreamOfChunk(const std::string& Id, std::initializer_list<const char*> Types)
{
    // Only two-digit stream numbers are accepted: "01wb" gives 1, "00dc" gives 0, and "ix00" gives
    // -1.
    const auto Digit = [](char c) { return c >= '0' && c <= '9'; };
    if (Id.size() != 4 || !Digit(Id[0]) || !Digit(Id[1]))
        return -1;
    for (const char* Type : Types)
        if (Id.substr(2) == Type)
            return (Id[0] - '0') * 10 + (Id[1] - '0');
    return -1;
}

} // namespace

bool TAviParser::IsFrameChunk(const std::string& Id) const
{
    // The test on videoStream_ is needed because a non-matching id also yields -1, which would
    // equal videoStream_ when there is no video stream.
    return StreamOfChunk(Id, {"db", "dc"}) == videoStream_ && videoStream_ >= 0;
}

bool TAviParser::IsAudioChunk(const std::string& Id) const
{
    return StreamOfChunk(Id, {"wb"}) == audioStream_ && audioStream_ >= 0;
}

std::optional<TChunk> TAviParser::IndexedChunk(size_t Entry) const
{
    // An idx1 entry is 16 bytes: the chunk id, flags, the offset and the size.
    const size_t Offset = U32(Entry + 8);
    const size_t Size = U32(Entry + 12);
    // Offsets count from the "movi" tag; some writers give file offsets.
    const size_t Header = *movi_ + Offset < bytes_.size() && FourCC(*movi_ + Offset) == FourCC(Entry) ? *movi_ + Offset
                                                                                                      : Offset;
    // The size test is a subtraction so that a large Size cannot wrap around; the id at the target
    // must also match the entry's id.
    if (Header + 8 > bytes_.size() || Size > bytes_.size() - Header - 8 || FourCC(Header) != FourCC(Entry))
        return std::nullopt;
    return TChunk{FourCC(Entry), Header + 8, Size};
}

void TAviParser::ReadIndex(const TChunk& Chunk)
{
    // The index offsets are resolved against movi_, so a movi list must come before idx1.
    if (!movi_)
        throw EAviError("The AVI file's index comes before its frames.");
    std::vector<TChunk> Frames, Audio;
    // Entries are read in steps of 16 bytes; a partial entry at the end is ignored.
    for (size_t At = Chunk.Data; At + 16 <= Chunk.Data + Chunk.Size; At += 16) {
        if (IsAudioChunk(FourCC(At))) {
            const std::optional<TChunk> Samples = IndexedChunk(At);
            // Once false, audioUsable_ stays false: one audio entry that points outside the file,
            // or more than kMaxAviFrames of them, silences the whole clip.
            audioUsable_ = audioUsable_ && Samples && Audio.size() < kMaxAviFrames;
            if (audioUsable_)
                Audio.push_back(*Samples);
        }
        if (!IsFrameChunk(FourCC(At)))
            continue;
        const std::optional<TChunk> Frame = IndexedChunk(At);
        // A video entry is stricter than an audio one: pointing outside the file fails the whole
        // read.
        if (!Frame)
            throw EAviError("An index entry of the AVI file points outside its frames.");
        Frames.push_back(*Frame);
        if (Frames.size() > kMaxAviFrames)
            throw EAviError("The AVI clip has too many frames.");
    }
    // The indexed lists replace whatever the movi walk had gathered, including any empty result.
    movieFrames_ = std::move(Frames);
    audioChunks_ = std::move(Audio);
    indexed_ = true;
}

void TAviParser::AddFrame(const TChunk& Chunk)
{
    // Pictures are keyed by their chunk's data offset, so entries naming the same chunk share one
    // picture: chunks at offsets A, B, A give two pictures and Frames {0, 1, 0}.
    const auto [Known, Added] = pictureAt_.try_emplace(Chunk.Data, uint32_t(video_.Pictures.size()));
    if (Added) {
        // The chunk must be exactly the padded size: 3 by 2 pixels at 24 bits needs 12 * 2 = 24
        // bytes.
        const size_t Stored = StoredRowBytes() * size_t(video_.Height);
        if (Chunk.Size > Stored)
            throw EAviError("A frame of the AVI clip is larger than its stream's format says.");
        if (Chunk.Size < Stored)
            throw EAviError("A frame of the AVI clip is shorter than its stream's format says.");
        // Only new pictures add to the total, each as Width * Height * 3 bytes.
        decodedBytes_ += size_t(video_.Width) * size_t(video_.Height) * 3;
        if (decodedBytes_ > kMaxAviDecodedBytes)
            throw EAviError("The AVI clip's frames are larger than its file.");
        video_.Pictures.push_back(DecodePicture(Chunk.Data));
    }
    video_.Frames.push_back(Known->second);
}

std::vector<uint8_t> TAviParser::DecodePicture(size_t Data) const
{
    std::vector<uint8_t> Picture;
    Picture.reserve(size_t(video_.Width) * size_t(video_.Height) * 3);
    // Pixels are 3 or 4 bytes; only the first three (blue, green, red) are copied, so the fourth
    // byte of a 32-bit pixel is dropped.
    const size_t Pixel = bits_ / 8;
    for (int32_t Row = 0; Row < video_.Height; ++Row) {
        // A bottom-up picture is flipped here: output row 0 comes from the last stored row.
        const int32_t StoredRow = topDown_ ? Row : video_.Height - 1 - Row;
        const size_t Line = Data + size_t(StoredRow) * StoredRowBytes();
        for (int32_t x = 0; x < video_.Width; ++x)
            for (size_t c = 0; c < 3; ++c)
                Picture.push_back(uint8_t(bytes_[Line + size_t(x) * Pixel + c]));
    }
    return Picture;
}

TAviVideo TAviParser::Parse()
{
    // Checked here as well because ReadAvi gets its bytes without ReadFileBytes and its size
    // limit.
    if (bytes_.size() > kMaxAviFileBytes)
        throw EAviError("The AVI file is too large.");
    if (bytes_.size() < 12 || FourCC(0) != "RIFF" || FourCC(8) != "AVI ")
        throw EAviError("The file is not an AVI file.");
    // ChunkAt rejects a RIFF size larger than the file, and the walk stops at the RIFF end, so
    // bytes after it are ignored.
    const TChunk Riff = ChunkAt(0, bytes_.size());
    WalkList(12, Riff.Data + Riff.Size);
    if (!haveVideo_ || !formatRead_)
        throw EAviError("The AVI file has no video stream.");
    if (movieFrames_.empty())
        throw EAviError("The AVI clip has no frames.");
    // The movi walk adds frames without a count limit, so the count is bounded here before any
    // picture is decoded.
    if (movieFrames_.size() > kMaxAviFrames)
        throw EAviError("The AVI clip has too many frames.");
    for (const TChunk& Frame : movieFrames_)
        AddFrame(Frame);
    CollectAudio();
    return std::move(video_);
}

// The audio chunks' samples one after the other (within the file, so within
// its size limit), cut to whole samples.
void TAviParser::CollectAudio()
{
    TAviAudio& Audio = video_.Audio;
    // Resetting the whole TAviAudio leaves Pcm empty, so Present is false and the channel and rate
    // fields are zero.
    if (!audioUsable_) {
        Audio = TAviAudio{};
        return;
    }
    for (const TChunk& Samples : audioChunks_)
        Audio.Pcm.append(bytes_, Samples.Data, Samples.Size);
    // Cut to whole sample blocks: 16-bit stereo has BlockAlign 4, so 10 bytes become 8.
    Audio.Pcm.resize(Audio.SampleCount() * Audio.BlockAlign());
}

} // namespace

uint32_t TAviVideo::FramePeriod() const
{
    // Scale / Rate is seconds per frame: Scale 1 and Rate 15 give 66.67 ms, rounded to 67; Rate
    // 5000 gives 0.2, which rounds to 0 and is raised to 1.
    return std::max<uint32_t>(1, uint32_t(std::lround(double(Scale) * 1000.0 / double(Rate))));
}

namespace {

// Runs a read, turning anything else it throws into EAviError.
template <typename TRead>
TAviVideo AsAviError(TRead Read)
{
    // EAviError is caught first and rethrown unchanged, because as an Exception it would otherwise
    // be caught again below and its message wrapped.
    try {
        return Read();
    } catch (const EAviError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw EAviError("There is not enough memory to read the AVI clip.");
    } catch (const Exception& E) {
        throw EAviError("The AVI file cannot be read: " + E.Message());
    } catch (const std::exception& E) {
        // This also covers the std::out_of_range that substr throws for an offset past the end of
        // the bytes.
        throw EAviError(std::string("The AVI file cannot be read: ") + E.what());
    }
}

std::string ReadFileBytes(const std::string& FileName)
{
    std::ifstream File(HostPathOf(FileName), std::ios::binary);
    if (!File)
        throw EAviError("The AVI file " + FileName + " cannot be opened.");
    std::string Bytes;
    char Buffer[65536];
    // The last, partial block makes read fail but leaves gcount above zero, so it is still
    // appended; the loop ends when a read yields nothing.
    while (File.read(Buffer, sizeof Buffer) || File.gcount() > 0) {
        Bytes.append(Buffer, size_t(File.gcount()));
        // Checked after each block, so an oversized file is dropped after at most one 64 KiB block
        // past the limit instead of being read in full.
        if (Bytes.size() > kMaxAviFileBytes)
            throw EAviError("The AVI file is too large.");
    }
    return Bytes;
}

} // namespace

TAviVideo ReadAvi(const std::string& Bytes)
{
    return AsAviError([&] { return TAviParser(Bytes).Parse(); });
}

TAviVideo ReadAviFile(const std::string& FileName)
{
    // The string that ReadFileBytes returns lives until the end of the full expression, so it
    // outlasts Parse, which holds a reference to it.
    return AsAviError([&] { return TAviParser(ReadFileBytes(FileName)).Parse(); });
}
