/*
 * Answers CDDB request bodies. Reply decodes the "cmd" and "hello" form fields, demands a
 * four-word hello, and dispatches on the command words to Query, Read or SitesReply. These build
 * CRLF status lines, and each multi-line reply ends in ".\r\n". ReadFaultOf parses the same
 * command separately, so the server can pick a read's fault before it builds the reply. Find needs
 * both the category and the disc id to match.
 */
#include "tools/CDDBTestServer/CDDBResponder.h"

#include <cctype>
#include <cstdint>
#include <sstream>

namespace {

constexpr const char* kEnd = ".\r\n";

// Splits on whitespace; empty text gives no words.
std::vector<std::string> WordsOf(const std::string& Text)
{
    std::istringstream Stream(Text);
    std::vector<std::string> Words;
    for (std::string Word; Stream >> Word;)
        Words.push_back(Word);
    return Words;
}

// The id's track count and length: its last six hexadecimal digits.
std::string ShapeOf(const std::string& DiscId)
{
    // "7a0b1c0d" gives "0b1c0d"; ids that are not 8 characters are compared whole.
    return DiscId.size() == 8 ? DiscId.substr(2) : DiscId;
}

std::string MatchLine(const TCDDBFixtureDisc& Disc)
{
    return Disc.Category + " " + Disc.DiscId + " " + DiscTitle(Disc) + "\r\n";
}

} // namespace

std::string FormDecode(const std::string& Text)
{
    std::string Decoded;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '+')
            Decoded += ' ';
        else if (Text[i] == '%' && i + 2 < Text.size() && std::isxdigit(uint8_t(Text[i + 1])) &&
                 std::isxdigit(uint8_t(Text[i + 2]))) {
            // "%41" becomes 'A'; i += 2 together with the loop's increment skips both digits.
            Decoded += char(std::stoi(Text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            Decoded += Text[i];
    }
    return Decoded;
}

std::string FormField(const std::string& Body, const std::string& Name)
{
    std::istringstream Stream(Body);
    for (std::string Field; std::getline(Stream, Field, '&');)
        if (Field.compare(0, Name.size() + 1, Name + "=") == 0)
            return FormDecode(Field.substr(Name.size() + 1));
    return "";
}

std::string DiscTitle(const TCDDBFixtureDisc& Disc)
{
    // The first DTITLE line wins.
    for (const std::string& Line : Disc.Lines)
        if (Line.compare(0, 7, "DTITLE=") == 0)
            return Line.substr(7);
    return "";
}

TCDDBResponder::TCDDBResponder(std::vector<TCDDBFixtureDisc> Discs, std::vector<std::string> Sites)
    : discs_(std::move(Discs)), sites_(std::move(Sites))
{
}

std::string TCDDBResponder::Reply(const std::string& Body) const
{
    const std::vector<std::string> Words = WordsOf(FormField(Body, "cmd"));
    // An empty reply makes the server answer 404.
    if (Words.empty())
        return "";
    if (WordsOf(FormField(Body, "hello")).size() != 4)
        return "409 No handshake\r\n";
    if (Words[0] == "sites")
        return SitesReply();
    // "sites" is checked on the first word alone, while query and read need both words.
    if (Words.size() >= 2 && Words[0] == "cddb" && Words[1] == "query")
        return Query(Words);
    if (Words.size() >= 2 && Words[0] == "cddb" && Words[1] == "read")
        return Read(Words);
    return "500 Unrecognized command\r\n";
}

std::string TCDDBResponder::Query(const std::vector<std::string>& Words) const
{
    // Only Words[2], the disc id, is used, but six words are required.
    if (Words.size() < 6)
        return "500 Command syntax error\r\n";
    const std::string& DiscId = Words[2];
    // Exact means the same id; Close means another id with the same last six digits.
    std::vector<const TCDDBFixtureDisc*> Exact, Close;
    for (const TCDDBFixtureDisc& Disc : discs_) {
        if (Disc.DiscId == DiscId)
            Exact.push_back(&Disc);
        else if (ShapeOf(Disc.DiscId) == ShapeOf(DiscId))
            Close.push_back(&Disc);
    }
    // Only a single exact match is refused as corrupt; several exact matches are listed with 210
    // even if one of them is corrupt.
    if (Exact.size() == 1 && Exact[0]->Corrupt)
        return "403 Database entry is corrupt\r\n";
    if (Exact.size() == 1)
        return "200 " + MatchLine(*Exact[0]);
    // Close matches are used only when there is no exact one.
    const std::vector<const TCDDBFixtureDisc*>& Matches = Exact.empty() ? Close : Exact;
    if (Matches.empty())
        return "202 No match for disc ID " + DiscId + ".\r\n";
    std::string Reply = Exact.empty() ? "211 Found inexact matches, list follows (until terminating `.')\r\n"
                                      : "210 Found exact matches, list follows (until terminating `.')\r\n";
    for (const TCDDBFixtureDisc* Disc : Matches)
        Reply += MatchLine(*Disc);
    return Reply + kEnd;
}

std::string TCDDBResponder::Read(const std::vector<std::string>& Words) const
{
    if (Words.size() < 4)
        return "500 Command syntax error\r\n";
    const TCDDBFixtureDisc* Disc = Find(Words[2], Words[3]);
    if (!Disc || Disc->Unreadable)
        return "401 " + Words[2] + " " + Words[3] + " No such CD entry in database\r\n";
    // ReadAs changes only the status line; the DISCID line still carries the disc's own id.
    const std::string Named = Disc->ReadAs.empty() ? Disc->Category + " " + Disc->DiscId : Disc->ReadAs;
    std::string Reply = "210 " + Named + " CD database entry follows (until terminating `.')\r\n";
    Reply += "# xmcd\r\n#\r\nDISCID=" + Disc->DiscId + "\r\n";
    for (const std::string& Line : Disc->Lines)
        Reply += Line + "\r\n";
    // Unterminated leaves out the final "."; the server also drops the Content-Length.
    return Disc->ReadFault == TCDDBReadFault::Unterminated ? Reply : Reply + kEnd;
}

std::string TCDDBResponder::SitesReply() const
{
    std::string Reply = "210 OK, site information follows (until terminating `.')\r\n";
    for (const std::string& Site : sites_)
        Reply += Site + "\r\n";
    return Reply + kEnd;
}

TCDDBReadFault TCDDBResponder::ReadFaultOf(const std::string& Body) const
{
    const std::vector<std::string> Words = WordsOf(FormField(Body, "cmd"));
    // Non-read commands and unknown discs give None.
    if (Words.size() < 4 || Words[0] != "cddb" || Words[1] != "read")
        return TCDDBReadFault::None;
    const TCDDBFixtureDisc* Disc = Find(Words[2], Words[3]);
    return Disc ? Disc->ReadFault : TCDDBReadFault::None;
}

const TCDDBFixtureDisc* TCDDBResponder::Find(const std::string& Category, const std::string& DiscId) const
{
    for (const TCDDBFixtureDisc& Disc : discs_)
        if (Disc.Category == Category && Disc.DiscId == DiscId)
            return &Disc;
    return nullptr;
}
