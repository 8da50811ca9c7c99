// A fresh machine with helpers for the archive tests: files with chosen
// contents and dates, the Python archive tool, and a capacity limit.
#pragma once

#include "installer/engine/cmp_THrvcCompress.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <map>
#include <string>
#include <vector>

class ArchiveTest : public ::testing::Test {
protected:
    // Noon of a fixed day: every file of these tests is dated from it.
    static TDateTime Noon();
    static std::string Host(const std::string& WindowsName);
    static void WriteFile(const std::string& Name, const std::string& Content, TDateTime Date = Noon());
    static std::string ReadFile(const std::string& Name);
    static TDateTime DateOf(const std::string& Name);
    // Deterministic bytes, compressible to the degree asked (0: random, 1: text-like).
    static std::string Bytes(size_t Count, uint32_t Seed, bool Compressible = false);
    // The names in a folder, sorted.
    static std::vector<std::string> Listing(const std::string& Folder);

    // "inspect": the fields of the archive and each file's inflated data,
    // written to C:\inspect\<index>.bin.
    std::map<std::string, std::string> Inspect(const std::string& Archive, int32_t Offset = 0);
    std::map<std::string, std::string> InspectSet(const std::vector<std::string>& Volumes);
    // An entry line for the tool's "build" commands.
    static std::string Entry(const std::string& Stored, const std::string& Source, int32_t FileId = 0,
                             const std::string& Version = "", TDateTime Date = Noon());

    THrvcCompress& Archive() { return *archive_; }
    void Compress(const std::vector<std::string>& Files, bool Append = false, int32_t FileId = 0);
    void Extract(const std::vector<std::string>& Lines);

    TTemporaryMachine machine_;
    std::unique_ptr<THrvcCompress> archive_ = std::make_unique<THrvcCompress>(nullptr);
};

// While it lives, no file of the process grows beyond Bytes: a write across
// the limit comes short, as on a full disk.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit previous_{};
};
