// The system CD player's database, "CDPLAYER.INI" in the Windows folder: the
// disc serial that names a disc's section there, read from the header of the
// disc's first track file ("*.CDA"), and the copy of a disc's entry into its
// section of "Velmorin.ini".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class TCustomIniFile;

constexpr char kCDPlayerIni[] = "CDPLAYER.INI";
constexpr size_t kCdaHeaderSize = 44;
// An audio disc has at most 99 tracks.
constexpr int32_t kMostTracks = 99;

// The disc serial of a track file's 44-byte header: nothing unless it holds
// "RIFF" at 0, "CDDA" at 8, "fmt " at 12 and the version 1 at 20 (all numbers
// little-endian); the serial is at 24. A shorter header is no header.
std::optional<uint32_t> CdaHeaderSerial(std::span<const uint8_t> Header);

// The serial as the system CD player writes it: its bytes from the most
// significant down, leading zero bytes left out, each in lower-case
// hexadecimal without leading zeros, so 0x0012AB0C is "12abc". Stored files
// rely on this text, although two serials may share one.
std::string DiscSerialText(uint32_t Serial);

// The serial text of the disc in the drive ("E:"), from its first track file;
// "" outside the Windows 95 family, without a track file or with a header
// that can't be read or does not match; "" for no drive ("").
std::string ReadDiscSerial(const std::string& Drive);

// "CDPLAYER.INI" has a title for the disc in the drive.
bool CDPlayerKnowsDisc(const std::string& Drive);

// Copies the disc's entry from "CDPLAYER.INI" into Section of Ini, in this
// order: Title ("unknown"), Artist ("unknown artist"), PlayOrder (""), Track1
// ... TrackN ("Track " + number) for the entry's "numtracks", at most
// TrackCount and 99, and last CDASN, the serial text. Nothing without a
// serial.
void ImportCDPlayerEntry(TCustomIniFile& Ini, const std::string& Drive, const std::string& Section, int32_t TrackCount);
