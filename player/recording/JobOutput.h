// The file a conversion job writes, noted before the job starts. A job that
// is stopped leaves that file unfinished; it is the job's own only when no
// file of that name was there before the job started, so that an older file
// is never taken for the stopped job's output.
#pragma once

#include <string>

class TJobOutput {
public:
    // Notes the job's file (a Windows path) and whether it exists already.
    void Expect(const std::string& Path);
    // The job ended by itself: its file is no longer watched.
    void Forget();
    const std::string& Path() const { return path_; }
    // The stopped job made the file and left it.
    bool LeftUnfinished() const;
    // Deletes the file the stopped job left; true when one was deleted.
    bool RemoveUnfinished();

private:
    std::string path_;
    bool existedBefore_ = false;
};
