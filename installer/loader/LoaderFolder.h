// The loader's temporary folder: a new "VLNxxxx.TMP" folder of the machine's
// temporary folder that holds the unpacked setup files while the loader
// runs, and after it when the installer's continuation at the next start
// runs from there. Loaders that were killed leave theirs behind; the next
// loader removes every one that no running loader holds and no command of
// the restart list needs.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <string>

class TLoaderFolder {
public:
    // Removes the leftovers of earlier loaders, then makes the folder and
    // holds it (a named mutex of the machine) while this object lives.
    TLoaderFolder();
    ~TLoaderFolder();
    TLoaderFolder(const TLoaderFolder&) = delete;
    TLoaderFolder& operator=(const TLoaderFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Removes the folder unless a command of the restart list runs
    // something from it.
    void RemoveUnlessNeededAtRestart() const;

private:
    std::string path_;
    HANDLE hold_ = 0;
};

// Whether a command of the machine's restart list (the RunOnce values)
// names something inside Folder.
bool NeededAtRestart(const std::string& Folder);
