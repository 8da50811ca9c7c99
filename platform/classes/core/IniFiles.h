// INI files as objects. TCustomIniFile holds what every kind shares: typed
// reads and writes over strings, section and value tests, the values of a
// section. TIniFile is a profile file through the private-profile functions
// (platform/win/kernel/ProfileApi.h): strings come back through a 1024-byte buffer,
// section and key lists through 8192 bytes, and a refused write raises
// EIniFileException "Unable to write to <file name>".
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class IniDocument;
class TStrings;

class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

class TCustomIniFile : public TObject {
public:
    explicit TCustomIniFile(std::string FileName) : fileName_(std::move(FileName)) {}
    std::string ClassName() const override { return "TCustomIniFile"; }

    const std::string& FileName() const { return fileName_; }

    virtual std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) = 0;
    virtual void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) = 0;
    // Decimal text, or hexadecimal after "0x"; anything else gives Default.
    virtual int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default);
    virtual void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value);
    // Written "1" and "0", read as an integer that is not zero.
    virtual bool ReadBool(const std::string& Section, const std::string& Ident, bool Default);
    virtual void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
    // FloatToStr text; text that is no number gives Default.
    virtual double ReadFloat(const std::string& Section, const std::string& Ident, double Default);
    virtual void WriteFloat(const std::string& Section, const std::string& Ident, double Value);

    // The key names of a section, the section names, each list cleared first
    // and filled in file order.
    virtual void ReadSection(const std::string& Section, TStrings* Strings) = 0;
    virtual void ReadSections(TStrings* Strings) = 0;
    // "name=value" for each key of the section.
    virtual void ReadSectionValues(const std::string& Section, TStrings* Strings);
    virtual void EraseSection(const std::string& Section) = 0;
    virtual void DeleteKey(const std::string& Section, const std::string& Ident) = 0;
    virtual void UpdateFile() = 0;

    // A section exists when it holds a key.
    bool SectionExists(const std::string& Section);
    bool ValueExists(const std::string& Section, const std::string& Ident);

private:
    std::string fileName_;
};

class TIniFile : public TCustomIniFile {
public:
    using TCustomIniFile::TCustomIniFile;
    std::string ClassName() const override { return "TIniFile"; }

    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) override;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
    void ReadSection(const std::string& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void EraseSection(const std::string& Section) override;
    void DeleteKey(const std::string& Section, const std::string& Ident) override;
    // The file is always up to date; nothing is held back.
    void UpdateFile() override;

private:
    void ReadList(const char* Section, TStrings* Strings);
    void Check(bool written) const;
};

// One change of a profile file made of many writes: WriteString (and the typed
// writes over it), EraseSection and DeleteKey are held back until UpdateFile,
// which applies them in order as one replacement of the file, or applies
// none and raises EIniFileException "Unable to write to <file name>". Reads
// see the file as it is, without the held writes.
class TIniFileEdit : public TIniFile {
public:
    using TIniFile::TIniFile;
    std::string ClassName() const override { return "TIniFileEdit"; }

    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
    void EraseSection(const std::string& Section) override;
    void DeleteKey(const std::string& Section, const std::string& Ident) override;
    void UpdateFile() override;

private:
    std::vector<std::function<bool(IniDocument&)>> edits_;
};
