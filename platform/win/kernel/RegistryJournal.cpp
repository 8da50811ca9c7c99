/*
 * Builds and reads the registry's journal and the generation line that ties it to one registry
 * file. Records are framed with a little-endian length and an FNV-1a checksum, and
 * ReadRegistryJournalRecords stops at the first record that fails either or does not decode.
 * RegistryJournal keeps, in state_, the stamp and the end of the last whole record read. Follow
 * reads only the bytes past that end, and Append writes at that end. A reset state makes the next
 * Follow read from the header and the next Append start a new file.
 */
#include "platform/win/kernel/RegistryJournal.h"

#include "platform/win/kernel/LastError.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <unistd.h>

namespace {

constexpr std::string_view Magic = "VRJ1";
constexpr std::string_view GenerationPrefix = "; generation ";
constexpr std::size_t GenerationDigits = 16;
// The magic and the 16 generation digits: 20 bytes.
constexpr std::size_t HeaderSize = Magic.size() + GenerationDigits;
// The payload length word, then the checksum word.
constexpr std::size_t RecordHeadSize = 8;

// 32-bit FNV-1a over the payload bytes.
std::uint32_t Checksum(std::string_view bytes)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : bytes)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    return hash;
}

void PutWord(std::string& out, std::uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((word >> shift) & 0xFF));
}

// Little-endian, from the first four bytes, which must be there; bytes 01 02 00 00 give 513.
std::uint32_t Word(std::string_view bytes)
{
    std::uint32_t word = 0;
    for (int i = 3; i >= 0; --i)
        word = (word << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return word;
}

bool IsHexDigit(char c)
{
    // Lowercase only, as NewRegistryGeneration writes them.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The changes of one record's payload; false when it does not decode whole.
bool DecodePayload(std::string_view payload, std::vector<RegistryChange>& changes)
{
    // Changes go into a local list first, so a record that fails halfway adds none.
    std::vector<RegistryChange> decoded;
    // The loop relies on DecodeRegistryChange taking each change off the front of payload.
    while (!payload.empty()) {
        std::optional<RegistryChange> change = DecodeRegistryChange(payload);
        if (!change)
            return false;
        decoded.push_back(std::move(*change));
    }
    changes.insert(changes.end(), std::make_move_iterator(decoded.begin()), std::make_move_iterator(decoded.end()));
    return true;
}

// Whether rest, the bytes after a journal's last whole record, is what a
// writer killed while appending leaves: a record cut short, a last record
// damaged, or zeros. Anything else is a journal damaged in the middle.
bool IsTornTail(std::string_view rest)
{
    // A length that reaches the bytes left is a record cut short, or one that fit exactly but
    // failed its checks. With 30 bytes left, a length of 40 (≥ 22) is torn, while 10 means a bad
    // record with bytes after it, which is torn only if all of rest is zeros.
    return rest.size() < RecordHeadSize || Word(rest) >= rest.size() - RecordHeadSize ||
        rest.find_first_not_of('\0') == std::string_view::npos;
}

} // namespace

std::filesystem::path RegistryJournalPath(const std::filesystem::path& registryFile)
{
    // "/m/registry.reg" gives "/m/.registry.reg.journal".
    return registryFile.parent_path() / ("." + registryFile.filename().string() + ".journal");
}

std::string_view RegistryGeneration(std::string_view text)
{
    if (text.substr(0, GenerationPrefix.size()) != GenerationPrefix)
        return {};
    const std::string_view digits = text.substr(GenerationPrefix.size(), GenerationDigits + 1);
    // The 16 digits must be followed by the newline, so a longer run of digits is no generation.
    if (digits.size() != GenerationDigits + 1 || digits.back() != '\n')
        return {};
    for (std::size_t i = 0; i < GenerationDigits; ++i)
        if (!IsHexDigit(digits[i]))
            return {};
    // A view into text, valid only while text lives.
    return digits.substr(0, GenerationDigits);
}

std::string NewRegistryGeneration()
{
    std::random_device device;
    const std::uint64_t value = (std::uint64_t{device()} << 32) | device();
    char digits[GenerationDigits + 1];
    // Zero-padded to exactly 16 digits, so it fits the 17-byte buffer with its terminator.
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

std::string RegistryGenerationLine(std::string_view generation)
{
    return std::string(GenerationPrefix) + std::string(generation) + "\n";
}

std::string RegistryJournalRecord(const std::vector<RegistryChange>& changes)
{
    std::string payload;
    for (const RegistryChange& change : changes)
        EncodeRegistryChange(change, payload);
    std::string record;
    record.reserve(RecordHeadSize + payload.size());
    // The length is written as 32 bits.
    PutWord(record, static_cast<std::uint32_t>(payload.size()));
    PutWord(record, Checksum(payload));
    return record + payload;
}

std::vector<RegistryChange> ReadRegistryJournalRecords(std::string_view bytes, std::size_t& end)
{
    std::vector<RegistryChange> changes;
    while (bytes.size() >= RecordHeadSize) {
        const std::size_t length = Word(bytes);
        // A record running past the bytes given ends the reading here.
        if (length > bytes.size() - RecordHeadSize)
            break;
        const std::string_view payload = bytes.substr(RecordHeadSize, length);
        if (Checksum(payload) != Word(bytes.substr(4)) || !DecodePayload(payload, changes))
            break;
        bytes.remove_prefix(RecordHeadSize + length);
        // end moves only past whole, checked records; the caller compares it with the bytes given
        // to find the tail.
        end += RecordHeadSize + length;
    }
    return changes;
}

bool RegistryJournal::Follow(std::string_view generation, std::vector<RegistryChange>& changes, DWORD& error)
{
    error = ERROR_SUCCESS;
    const FileStamp now = FileStampOf(file_);
    // An unchanged stamp means nothing was added since the last read.
    if (now == state_.stamp)
        return true;
    // Once something was read, another file at the path, or one shorter than what was read, means
    // the records read no longer hold.
    if (state_.end > 0 &&
        (now.device != state_.stamp.device || now.inode != state_.stamp.inode ||
         now.size < static_cast<std::int64_t>(state_.end)))
        return false;
    // A registry file without a generation has no journal; its stamp is kept so later calls return
    // early.
    if (generation.empty()) {
        state_ = RegistryJournalState{now, 0};
        return true;
    }
    std::string text;
    FileStamp stamp;
    error = ReadFileFrom(file_, state_.end, RegistryDocument::MaxTextSize, text, stamp);
    // A missing journal reads as empty text and then fails the header check below.
    if (error == ERROR_FILE_NOT_FOUND)
        error = ERROR_SUCCESS;
    // On a read error the state stays, so the next call reads the same bytes again.
    if (error != ERROR_SUCCESS)
        return true;
    std::string_view records = text;
    std::size_t end = state_.end;
    // Reading from the start, the header must name this generation; else the journal belongs to a
    // replaced file and is skipped, end staying 0.
    if (end == 0) {
        if (text.size() < HeaderSize || records.substr(0, Magic.size()) != Magic ||
            records.substr(Magic.size(), GenerationDigits) != generation) {
            state_ = RegistryJournalState{stamp, 0};
            return true;
        }
        records.remove_prefix(HeaderSize);
        end = HeaderSize;
    }
    const std::size_t start = end;
    std::vector<RegistryChange> read = ReadRegistryJournalRecords(records, end);
    // end - start is the number of bytes the whole records took, so this is what follows them; on
    // corruption no changes are handed out and the state stays.
    if (!IsTornTail(records.substr(end - start))) {
        error = ERROR_REGISTRY_CORRUPT;
        return true;
    }
    changes.insert(changes.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    state_ = RegistryJournalState{stamp, end};
    return true;
}

DWORD RegistryJournal::Append(std::string_view generation, std::string_view record)
{
    FileStamp written;
    // With end 0 there is no journal of this generation yet, so the file is replaced with the
    // header and the record, dropping any other generation's journal.
    if (state_.end == 0) {
        const DWORD error = ReplaceFileWithPieces(file_, TTextPieces{Magic, generation, record}, written);
        state_ = error == ERROR_SUCCESS ? RegistryJournalState{written, HeaderSize + record.size()}
                                        : RegistryJournalState{};
        return error;
    }
    // A nonzero end comes from a header already read or written, so only the record is written, at
    // the end of the last whole record rather than at the file's end.
    const DWORD error = WriteDurablyAt(file_, state_.end, record, written);
    // A failed write resets the state, so the next Follow reads the journal from its header.
    state_ = error == ERROR_SUCCESS ? RegistryJournalState{written, state_.end + record.size()} : RegistryJournalState{};
    return error;
}

void RegistryJournal::Remove()
{
    ::unlink(file_.c_str());
    // The unlink result is not checked; the state is reset either way.
    state_ = RegistryJournalState{};
}
