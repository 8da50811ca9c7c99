// A file written beside its target under a temporary name. Only a complete
// file replaces the target; one that is given up is deleted, so the old
// target (or its absence) stays as it was. A kill may still leave the
// temporary file behind: its name ("VLX" and a hexadecimal number, ".TMP")
// tells it from every other file, so the next run removes it.
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Streams.h"

#include <memory>
#include <string>

class TReplacementFile {
public:
    // Creates the temporary file in Target's folder; EHrvcCompress "Cannot
    // create the file %s" with Target when it cannot.
    explicit TReplacementFile(const std::string& Target);
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;

    TStream& Stream() { return *stream_; }
    // Gives the file Date and puts it in the target's place. EHrvcCompress
    // "Cannot set the date of the file just extracted." when the date is
    // refused, "Cannot create the file %s" when the target can't be replaced.
    void Commit(TDateTime Date);

private:
    std::string target_;
    std::string temporary_;
    std::unique_ptr<TFileStream> stream_;
};

// Whether FileName (without folder) is the name of a replacement file's
// temporary file, as a killed extraction or copy leaves it.
bool IsReplacementTemporaryName(const std::string& FileName);

// Deletes the temporary files of replacements in Folder that no one writes
// any more (one still open is in use and stays).
void RemoveReplacementLeftovers(const std::string& Folder);
