// The machine's registry, kept in "registry.reg" of the machine folder. Every
// read sees the file as it is now; every edit re-reads it under its lock and
// replaces it atomically (see AtomicFile.h), so all processes of the machine
// share one registry and lose no change. The parsed registry is kept and
// reused while the file's stamp is unchanged, so a call costs a stat and a
// lookup, not a parse. The predefined root keys always exist. A missing file is an empty registry;
// a file that can't be read as one gives ERROR_REGISTRY_CORRUPT and is left
// untouched.
#pragma once

#include "platform/win/kernel/RegistryDocument.h"
#include "platform/win/kernel/WinTypes.h"

#include <filesystem>
#include <functional>

std::filesystem::path RegistryFilePath();

// Runs read over the registry; returns its result or the error that kept the
// registry from being read.
LONG ReadRegistry(const std::function<LONG(const RegistryDocument&)>& read);

// Runs edit over the registry and stores the result when edit returns
// ERROR_SUCCESS; returns edit's result or the error that kept the registry
// from being read or stored.
LONG EditRegistry(const std::function<LONG(RegistryDocument&)>& edit);
