// Writing a large registry in the registry tests: a registry file past the
// size from which a journal is kept, a value written through the registry
// functions, and a writer in a process of its own killed while it writes.
#pragma once

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/RegistryApi.h"
#include "platform/win/kernel/RegistryStore.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// A registry file past the size from which a journal is kept.
inline void WriteLargeRegistry()
{
    std::ofstream out(RegistryFilePath(), std::ios::binary);
    out << "[HKEY_LOCAL_MACHINE]\n[HKEY_LOCAL_MACHINE\\Software]\n";
    for (int key = 0; out.tellp() < static_cast<std::streamoff>(RegistryJournalFromSize) + 4096; ++key)
        out << "[HKEY_LOCAL_MACHINE\\Software\\Key" << key << "]\n\"Name\"=sz:\"Value of key " << key << "\"\n";
}

// Sets a string value (without its NUL) of a key of HKEY_LOCAL_MACHINE,
// made when missing.
inline LONG SetText(const char* path, const char* name, const std::string& text)
{
    HKEY key = 0;
    LONG error = RegCreateKeyA(HKEY_LOCAL_MACHINE, path, &key);
    if (error == ERROR_SUCCESS)
        error = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                               static_cast<DWORD>(text.size()));
    RegCloseKey(key);
    return error;
}

// Runs write(n) for n = 0, 1, ... in a forked process, killed once it has
// reported killAfter writes done; returns the last write it reported done
// (-1 for none).
inline int LastWriteBeforeKill(int killAfter, const std::function<bool(int n)>& write)
{
    int reports[2];
    if (::pipe(reports) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0)
        for (int n = 0;; ++n)
            if (write(n))
                (void)!::write(reports[1], &n, sizeof n);
    ::close(reports[1]);
    int last = -1;
    for (int n = 0; child > 0 && n < killAfter && ::read(reports[0], &n, sizeof n) == sizeof n;)
        last = n;
    if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    for (int n; ::read(reports[0], &n, sizeof n) == sizeof n;)
        last = n;
    ::close(reports[0]);
    return last;
}
