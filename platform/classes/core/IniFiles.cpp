/*
 * Implements the typed INI reads and writes over a subclass's string read and write, and TIniFile
 * over the private-profile functions. It also implements TIniFileEdit, which records each change
 * as a closure over an IniDocument and applies the whole list through EditProfileFile in
 * UpdateFile. The section tests and ReadSectionValues all go through ReadSection, so they follow
 * whatever key list the subclass returns. TIniFileEdit overrides only the writes, so its reads go
 * straight to the private-profile functions.
 */
#include "platform/classes/core/IniFiles.h"

#include "platform/classes/core/StringsFill.h"

#include "platform/rtl/FloatText.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/ProfileApi.h"
#include "platform/win/kernel/ProfileFile.h"

#include <cstring>
#include <vector>

namespace {

// GetPrivateProfileStringA truncates anything that does not fit, so longer values and lists come
// back cut short.
constexpr DWORD ValueBufferSize = 1024;
constexpr DWORD ListBufferSize = 8192;

} // namespace

int32_t TCustomIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default)
{
    std::string text = ReadString(Section, Ident, "");
    // Rewrites the 0x prefix as $, the hex form StrToIntDef reads, so 0x1F becomes $1F and gives
    // 31. A bare "0x" has size 2, is left unchanged, and gives Default.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = "$" + text.substr(2);
    return StrToIntDef(text, Default);
}

void TCustomIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value)
{
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default)
{
    // Any nonzero integer reads as true, and text that is not an integer falls back to Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const std::string& Section, const std::string& Ident, double Default)
{
    long double value = 0;
    const std::string text = ReadString(Section, Ident, "");
    // Empty text, as from a missing key, gives Default without being parsed.
    return !text.empty() && TryStrToFloat(text, value) ? static_cast<double>(value) : Default;
}

void TCustomIniFile::WriteFloat(const std::string& Section, const std::string& Ident, double Value)
{
    WriteString(Section, Ident, FloatToStr(Value));
}

void TCustomIniFile::ReadSectionValues(const std::string& Section, TStrings* Strings)
{
    TStringList keys;
    ReadSection(Section, &keys);
    // Reads the key list first, then each key's value with a separate ReadString call.
    ReplaceWithNameValues(Strings, keys, [&](const std::string& key) { return ReadString(Section, key, ""); });
}

bool TCustomIniFile::SectionExists(const std::string& Section)
{
    TStringList keys;
    ReadSection(Section, &keys);
    // A section that is present in the file but holds no keys counts as absent.
    return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const std::string& Section, const std::string& Ident)
{
    TStringList keys;
    ReadSection(Section, &keys);
    // A key listed with an empty value still counts as existing.
    return keys.IndexOf(Ident) >= 0;
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default)
{
    char buffer[ValueBufferSize];
    const DWORD length = GetPrivateProfileStringA(Section.c_str(), Ident.c_str(), Default.c_str(), buffer,
                                                  ValueBufferSize, FileName().c_str());
    // length excludes the terminator, so the string holds exactly the characters returned. A
    // missing key yields Default, copied through the same buffer.
    return std::string(buffer, length);
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    Check(WritePrivateProfileStringA(Section.c_str(), Ident.c_str(), Value.c_str(), FileName().c_str()));
}

void TIniFile::ReadList(const char* Section, TStrings* Strings)
{
    // The buffer is zero-filled, so an empty or failed read leaves an empty list.
    std::vector<char> buffer(ListBufferSize);
    // A null key, or a null section, asks for the NUL-separated list of key names, or of section
    // names.
    GetPrivateProfileStringA(Section, nullptr, nullptr, buffer.data(), ListBufferSize, FileName().c_str());
    std::vector<std::string> items;
    // Walks the NUL-separated names until the empty one that marks the end.
    for (const char* item = buffer.data(); *item; item += std::strlen(item) + 1)
        items.emplace_back(item);
    ReplaceStrings(Strings, items);
}

void TIniFile::ReadSection(const std::string& Section, TStrings* Strings)
{
    ReadList(Section.c_str(), Strings);
}

void TIniFile::ReadSections(TStrings* Strings)
{
    ReadList(nullptr, Strings);
}

void TIniFile::EraseSection(const std::string& Section)
{
    // A null key erases the whole section.
    Check(WritePrivateProfileStringA(Section.c_str(), nullptr, nullptr, FileName().c_str()));
}

void TIniFile::DeleteKey(const std::string& Section, const std::string& Ident)
{
    // A null value deletes just this key.
    Check(WritePrivateProfileStringA(Section.c_str(), Ident.c_str(), nullptr, FileName().c_str()));
}

void TIniFile::UpdateFile()
{
    // An all-null call flushes the cached profile file. Its result is ignored.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, FileName().c_str());
}

void TIniFile::Check(bool written) const
{
    if (!written)
        throw EIniFileException("Unable to write to " + FileName());
}

void TIniFileEdit::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    // Captures copies of the arguments. The file is not touched until UpdateFile.
    edits_.push_back([=](IniDocument& Document) { return Document.SetValue(Section, Ident, Value); });
}

void TIniFileEdit::EraseSection(const std::string& Section)
{
    // Erase and delete edits always report success, so only SetValue can make the update fail.
    edits_.push_back([=](IniDocument& Document) {
        Document.EraseSection(Section);
        return true;
    });
}

void TIniFileEdit::DeleteKey(const std::string& Section, const std::string& Ident)
{
    edits_.push_back([=](IniDocument& Document) {
        Document.DeleteKey(Section, Ident);
        return true;
    });
}

void TIniFileEdit::UpdateFile()
{
    // Held edits are moved out and cleared before writing, so a failed UpdateFile discards them.
    const std::vector<std::function<bool(IniDocument&)>> Edits = std::move(edits_);
    edits_.clear();
    const DWORD Error = EditProfileFile(FileName(), [&](IniDocument& Document) {
        // The first edit that returns false stops the remaining edits and makes the callback
        // return false.
        for (const auto& Edit : Edits)
            if (!Edit(Document))
                return false;
        return true;
    });
    if (Error != ERROR_SUCCESS)
        throw EIniFileException("Unable to write to " + FileName());
}
