// The machine's registry, kept in "registry.reg" of the machine folder, with
// the journal of the changes since the file was last written whole when the
// registry is large (RegistryJournal.h). Every read sees the registry as it
// is now; every edit re-reads it under its writer lock and stores the change
// before it returns, so all processes of the machine share one registry and
// lose no change: a small registry is replaced atomically (AtomicFile.h), a
// large one gets a record appended to its journal, flushed to disk, and is
// written whole again (the journal folded in) when the journal has grown to
// a quarter of it or RegistryJournalMaxSize. With each whole write of a large
// registry goes its index (RegistryIndex.h), through which a process reads
// single keys without parsing the file (RegistryKeyViews.h); a process that
// writes, or finds no index of the file, parses it whole (and writes the
// index when it is missing). The parsed registry is kept and reused while
// the files' stamps are unchanged, so a call costs two stats and a lookup,
// not a parse.
// The predefined root keys always exist. A missing file is an empty
// registry; a file that can't be read as one gives ERROR_REGISTRY_CORRUPT and
// is left untouched.
#pragma once

#include "platform/win/kernel/RegistryChange.h"
#include "platform/win/kernel/RegistryDocument.h"
#include "platform/win/kernel/RegistryKeyViews.h"
#include "platform/win/kernel/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>

std::filesystem::path RegistryFilePath();

// From this size on the registry keeps a journal.
constexpr std::size_t RegistryJournalFromSize = std::size_t{256} << 10;

// From this size of its journal on, a large registry is written whole again.
constexpr std::size_t RegistryJournalMaxSize = std::size_t{1} << 20;

// Runs read over the registry; returns its result or the error that kept the
// registry from being read.
LONG ReadRegistry(const std::function<LONG(const RegistryDocument&)>& read);

// Runs read over the key of path (null when there is none), of which it
// uses the parts named; returns its result or the error that kept the
// registry from being read. A process that has not read a large registry
// whole reads only the key through the registry's index.
LONG ReadRegistryKey(const TRegistryPath& path, TRegistryKeyParts parts, const TRegistryKeyRead& read);

// Applies change to the registry and stores it; returns its result or the
// error that kept the registry from being read or stored.
RegistryChangeResult EditRegistry(const RegistryChange& change);

// How often this process has stored changes to the registry, each time one
// atomic step (a journal record, or the file written whole).
std::uint64_t RegistryStores();

// While a batch is open, the process's registry edits are applied at once
// (its own reads see them) and stored together: when the batch commits (at
// the latest when the last open batch closes, before the process starts a
// program, when it exits, and with the first change made half a second or
// more after the oldest one waiting), all in one atomic step, on top of whatever other
// processes stored meanwhile. A process killed before a commit loses the
// changes of the batch since the last one, never part of a step. Other
// processes see the changes from the commit on.
class RegistryBatch {
public:
    RegistryBatch();
    // Commits when it is the last open batch; an error then is lost (call
    // Commit first to learn it).
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    // Stores the changes made so far; returns the error that kept them from
    // being stored (they are dropped then, and the registry re-read), or that
    // of an earlier commit no caller heard of.
    static LONG Commit();
    // As Commit, for a caller that can't report an error (one starting a
    // program): the error is kept for the next Commit.
    static void CommitUnheard();
};

// The changes made while a step lives are stored in one commit: a batch's
// timed commit waits for the step's end (and then comes when due). Without
// an open batch a step is a batch of its own, stored at its end.
class RegistryStep {
public:
    RegistryStep();
    ~RegistryStep();
    RegistryStep(const RegistryStep&) = delete;
    RegistryStep& operator=(const RegistryStep&) = delete;
};
