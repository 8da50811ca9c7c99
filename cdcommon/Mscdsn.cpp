/*
 * Finds the disc serial of the disc in a drive and uses it as the section name in "CDPLAYER.INI".
 * ReadDiscSerial finds the first track file in the drive's root, reads its header, checks it and
 * turns the serial into text. CDPlayerKnowsDisc and ImportCDPlayerEntry both start from that text
 * and return early when it is empty.
 */
#include "cdcommon/Mscdsn.h"

#include "cdcommon/DiscDatabase.h"
#include "cdcommon/Win95.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/FindFiles.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/FileHandles.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr char kTitleKey[] = "title";
constexpr char kArtistKey[] = "artist";
constexpr char kOrderKey[] = "order";
constexpr char kNumTracksKey[] = "numtracks";

// Builds the number from the last byte down, so the first byte is the least significant: {0x0C,
// 0xAB, 0x12, 0x00} gives 0x0012AB0C. An empty span gives 0.
uint32_t LittleEndian(std::span<const uint8_t> Bytes)
{
    uint32_t Value = 0;
    for (size_t I = Bytes.size(); I-- > 0;)
        Value = Value << 8 | Bytes[I];
    return Value;
}

// Reads four bytes at Offset with no bounds check, so callers check the header size first.
bool HasTag(std::span<const uint8_t> Header, size_t Offset, const char (&Tag)[5])
{
    return std::memcmp(Header.data() + Offset, Tag, 4) == 0;
}

// The first 44 bytes of the file; nothing when it can't be opened or is
// shorter.
std::optional<std::array<uint8_t, kCdaHeaderSize>> ReadCdaHeader(const std::string& FileName)
{
    const HANDLE File = CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, 0);
    if (File == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::array<uint8_t, kCdaHeaderSize> Header{};
    DWORD Read = 0;
    // A short read counts as failure. The handle is closed before either result is returned.
    const bool Whole = ReadFile(File, Header.data(), DWORD(Header.size()), &Read, nullptr) && Read == Header.size();
    CloseHandle(File);
    if (!Whole)
        return std::nullopt;
    return Header;
}

// The name of the first track file in the drive's root; "" when there is none.
std::string FirstTrackFile(const std::string& Drive)
{
    TSearchRec Found;
    // Only the first match is used, so the order the directory returns decides which track file is
    // read.
    const bool Any = FindFirst(Drive + "\\*.CDA", faAnyFile, Found) == 0;
    FindClose(Found);
    return Any ? Drive + "\\" + Found.Name : std::string();
}

} // namespace

std::optional<uint32_t> CdaHeaderSerial(std::span<const uint8_t> Header)
{
    // The size is checked first so that every tag read and subspan below stays inside the header.
    if (Header.size() < kCdaHeaderSize || !HasTag(Header, 0, "RIFF") || !HasTag(Header, 8, "CDDA") ||
        !HasTag(Header, 12, "fmt ") || LittleEndian(Header.subspan(20, 2)) != 1)
        return std::nullopt;
    return LittleEndian(Header.subspan(24, 4));
}

std::string DiscSerialText(uint32_t Serial)
{
    std::string Text;
    // For 0x0012AB0C, 00 is skipped, then 12 gives "12", ab gives "ab" and 0c gives "c", for
    // "12abc". A serial of 0 gives "".
    for (int Shift = 24; Shift >= 0; Shift -= 8) {
        const uint32_t Byte = Serial >> Shift & 0xFF;
        // Once Text holds a digit, a zero byte inside the serial still adds "0".
        if (Text.empty() && Byte == 0)
            continue;
        Text += LowerCase(Format("%x", {int32_t(Byte)}));
    }
    return Text;
}

std::string ReadDiscSerial(const std::string& Drive)
{
    if (!IsWin95() || Drive.empty())
        return "";
    const std::string TrackFile = FirstTrackFile(Drive);
    if (TrackFile.empty())
        return "";
    const auto Header = ReadCdaHeader(TrackFile);
    const auto Serial = Header ? CdaHeaderSerial(*Header) : std::nullopt;
    return Serial ? DiscSerialText(*Serial) : "";
}

bool CDPlayerKnowsDisc(const std::string& Drive)
{
    const std::string Serial = ReadDiscSerial(Drive);
    return !Serial.empty() && !TIniFile(kCDPlayerIni).ReadString(Serial, kTitleKey, "").empty();
}

void ImportCDPlayerEntry(TCustomIniFile& Ini, const std::string& Drive, const std::string& Section, int32_t TrackCount)
{
    const std::string Serial = ReadDiscSerial(Drive);
    if (Serial.empty())
        return;
    TIniFile CDPlayer(kCDPlayerIni);
    TDiscTitles Titles;
    Titles.Title = CDPlayer.ReadString(Serial, kTitleKey, kNewTitle);
    Titles.Artist = CDPlayer.ReadString(Serial, kArtistKey, kNewArtist);
    // The count is clamped to 0..min(TrackCount, 99). With numtracks 12 and TrackCount 10 it is
    // 10; a negative numtracks gives 0.
    const int32_t Named = std::max(0,
                                   std::min({CDPlayer.ReadInteger(Serial, kNumTracksKey, 0), TrackCount, kMostTracks}));
    for (int32_t Track = 1; Track <= Named; ++Track)
        Titles.TrackNames.push_back(CDPlayer.ReadString(Serial, IntToStr(Track - 1), DefaultTrackName(Track)));
    WriteImportedDiscEntry(Ini, Section, Titles, CDPlayer.ReadString(Serial, kOrderKey, ""), Serial);
}
