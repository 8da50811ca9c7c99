// The registry's journal, ".registry.reg.journal" beside "registry.reg": the
// changes made since the registry file was last written whole, so that a
// change to a large registry costs a short append instead of a rewrite.
//
// A registry file that has a journal starts with the line
// "; generation <16 hex digits>" (a comment to the registry's own reader).
// The journal starts with "VRJ1" and the same 16 digits; a journal of another
// generation belongs to a registry file since replaced and is ignored. Then
// come records, each one step: a little-endian 32-bit payload length, the
// payload's 32-bit FNV-1a checksum and the payload, which is changes one after
// another (RegistryChange.h). A record is appended and flushed to disk before
// the change is reported done; a record cut short or damaged at the end (a
// writer killed while appending) ends the journal, and the next writer cuts it
// off. A record damaged with more records after it makes the journal corrupt
// (ERROR_REGISTRY_CORRUPT): nothing reads or writes the registry until it is
// mended by hand.
#pragma once

#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/RegistryChange.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

std::filesystem::path RegistryJournalPath(const std::filesystem::path& registryFile);

// The generation a registry text starts with; empty when it has none.
std::string_view RegistryGeneration(std::string_view text);
// A new generation and the registry file's first line for one.
std::string NewRegistryGeneration();
std::string RegistryGenerationLine(std::string_view generation);

// How far a journal has been read: the file's stamp then and the end of its
// last whole record (0 for a journal missing or of another generation).
struct RegistryJournalState {
    FileStamp stamp;
    std::size_t end = 0;
};

// One record holding changes.
std::string RegistryJournalRecord(const std::vector<RegistryChange>& changes);

// The changes of the whole records of bytes (a journal's text from offset
// on); end is advanced past the last whole record.
std::vector<RegistryChange> ReadRegistryJournalRecords(std::string_view bytes, std::size_t& end);

class RegistryJournal {
public:
    explicit RegistryJournal(std::filesystem::path file) : file_(std::move(file)) {}

    const RegistryJournalState& State() const { return state_; }
    // Forgets what was read, so the next Follow reads the journal whole.
    void Forget() { state_ = RegistryJournalState{}; }

    // Reads the records of generation added since the last call into changes.
    // Returns false when the journal was replaced or cut since (the reader
    // must start over from the registry file).
    bool Follow(std::string_view generation, std::vector<RegistryChange>& changes, DWORD& error);

    // Appends record to the journal of generation, starting a new journal
    // when the present one is of another generation. Under the writer lock.
    DWORD Append(std::string_view generation, std::string_view record);

    // Removes the journal after the registry file was written whole.
    void Remove();

private:
    std::filesystem::path file_;
    RegistryJournalState state_;
};
