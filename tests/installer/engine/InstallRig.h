// A machine with an install on a form: the install component (source folder
// C:\SETUP, archive C:\SETUP\files.1, destination C:\Program Files\Velmorin)
// and one file group, whose files are taken from an archive built from
// outside by archive_tool.py with chosen versions and dates.
#pragma once

#include "installer/engine/cmp_TInstall.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Form.h"
#include "platform/win/kernel/Clock.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// machine.ini of a machine of the given platform kind ("Windows 95", "Windows NT").
std::string MachineIniOf(const std::string& Platform);

// One stored file of the archive.
struct TStoredFile {
    TStoredFile(std::string AName, std::string AContent, std::string AVersion = "", TDateTime ADate = 0)
        : Name(std::move(AName)), Content(std::move(AContent)), Version(std::move(AVersion)), Date(ADate)
    {
    }
    std::string Name; // the file's FileName below C:\SRC
    std::string Content;
    std::string Version; // the archive's version text
    TDateTime Date = 0;
};

// A receiver that records the codes it hears.
class TCodeRecorder : public TInstallObject {
public:
    using TInstallObject::TInstallObject;
    int32_t KindId() const override { return kReceiverKind; }
    void Notify(TInstallContainer*, int32_t Code, TObject*) override { Codes.push_back(Code); }
    std::vector<int32_t> Codes;
};

class TInstallRig {
public:
    explicit TInstallRig(const std::string& Platform = "Windows 95");
    ~TInstallRig();

    // Writes C:\SETUP\files.1 holding Files, ids 1, 2, ... in this order.
    void BuildArchive(const std::vector<TStoredFile>& Files);
    // A file of the group for the n-th stored file (from 1).
    TInstallFile* AddFile(const std::string& Name, int32_t Id);
    TInstallFileGroup* Group() const { return group_; }
    TInstall* Install() const { return install_; }
    TForm* Form() const { return form_; }

    static TDateTime Noon();
    static std::string Destination(const std::string& Name);
    std::filesystem::path Host(const std::string& WindowsPath) const;
    std::string Read(const std::string& WindowsPath) const;
    void Write(const std::string& WindowsPath, const std::string& Content, TDateTime Date = 0) const;
    void WriteVersioned(const std::string& WindowsPath, uint16_t Major, TDateTime Date) const;
    // A value of HKEY_LOCAL_MACHINE, "" when missing.
    static std::string Value(const std::string& Key, const std::string& Name);
    static int32_t Number(const std::string& Key, const std::string& Name);
    // Runs the machine's restart through the velmachine command; its exit code.
    int RebootMachine() const;

    TScriptedUser& User() { return user_; }

    TTemporaryMachine Machine;

private:
    ScopedManualClock clock_{1000};
    TApplicationScope scope_;
    TScriptedUser user_{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
    TForm* form_ = nullptr;
    TInstall* install_ = nullptr;
    TInstallFileGroup* group_ = nullptr;
};
