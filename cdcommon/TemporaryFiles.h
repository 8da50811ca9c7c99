// The player's own files in the temporary folder ("VLN<number>.<EXT>": the
// lookup's animation, the desktop's disc picture). A running player holds
// each open while it uses it; the next start deletes the ones a killed player
// left, passing by those that a running instance holds.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <string>

// A new name "VLN<number><Extension>" in the temporary folder (Extension with
// its "."), taken by creating its empty file; empty when none could be made.
std::string NewTemporaryFileName(const std::string& Extension);

// Whether FileName names such a file (in the temporary folder, any case).
bool IsTemporaryFile(const std::string& FileName, const std::string& Extension);

// Deletes the files "VLN*<Extension>" of the temporary folder that nobody
// holds open; true when there was any.
bool DeleteLeftTemporaryFiles(const std::string& Extension);

// One such file, held open for reading (others may read it too) while it is
// in use, and deleted when let go.
class TTemporaryFile {
public:
    explicit TTemporaryFile(const std::string& Extension);
    ~TTemporaryFile();
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    // Empty when no name could be made.
    const std::string& Name() const { return name_; }
    // Holds the file written under Name; false when it can't be opened.
    bool Hold();
    // Lets it go, so that it can be written again.
    void Release();

private:
    std::string name_;
    HANDLE held_;
};
