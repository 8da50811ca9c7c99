// What one run over a tree of install files keeps while it passes through its
// containers and files: the archives a compress run began anew, and the
// folders whose replacement leftovers an install run removed.
#pragma once

#include <string>

// The outermost container of a compress run begins and ends it. While it
// runs, an archive is begun anew once: whoever names it later in the run adds
// to it, so nothing compressed into it is lost.
void BeginCompressRun();
void EndCompressRun();
// Whether Archive was begun in the running compress run; from now on it is.
// False outside a run.
bool BegunInThisRun(const std::string& Archive);

// The outermost container of an install run forgets the folders cleaned
// by the run before.
void BeginInstallRun();
// Removes what a killed run left of its replacements in Folder, once a run.
void RemoveLeftoversOnce(const std::string& Folder);
