// The ID3 version 1.1 trailer of an MP3 file: the last 128 bytes, when they
// begin with "TAG". Text fields are 8-bit characters padded with zero bytes;
// byte 125 is 0 and byte 126 the track number in the 1.1 form; byte 127 the
// genre's index in the program's own genre list (255 for none).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kId3TrailerSize = 128;
constexpr uint8_t kNoGenre = 255;

struct TId3Tag {
    std::string title;
    std::string artist;
    std::string album;
    std::string year;
    std::string comment; // read over 30 bytes, written over 28
    uint8_t track = 0;
    uint8_t genre = kNoGenre;
};

// The 115 genre names, the index being the genre byte.
const std::vector<std::string>& Id3Genres();
// The genre's name, "Other" for a byte that is no index of the list.
std::string Id3GenreName(uint8_t Genre);
// A genre text from the disc's data as a list index: the name itself
// (without regard to case), else the last name containing it, else "Other".
uint8_t Id3GenreMatching(const std::string& Text);

// Nothing when the bytes are no trailer.
std::optional<TId3Tag> ParseId3Trailer(std::string_view Bytes);
// Each field cut to its width.
std::string BuildId3Trailer(const TId3Tag& Tag);

enum class TId3FileResult { Done, Missing, TooShort, ReadOnly, Failed };

// The file's trailer: its tag when it has one (Done with Tag set), Done
// without a tag when it has none.
TId3FileResult ReadId3File(const std::string& FileName, std::optional<TId3Tag>& Tag);
// Replaces the file's trailer in place, or appends one when it has none; a
// missing, read-only or too short (128 bytes or less) file is left as it is.
TId3FileResult WriteId3File(const std::string& FileName, const TId3Tag& Tag);
// Why a file was left alone, for the user.
std::string Id3FileMessage(TId3FileResult Result, const std::string& FileName);
