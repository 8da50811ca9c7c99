// The CDDB protocol's answers (at protocol level 4) from a small database of
// fixture discs, for the project's CDDB test server: a form-encoded request
// body in, the reply text out.
//   query: 200 one exact match, 210 several exact matches (one disc id in
//          several categories), 211 inexact matches (same track count and
//          length, another checksum byte), 202 none, 403 a corrupt entry;
//   read:  210 with the entry, 401 for an unknown one;
//   sites: 210 with the site lines.
#pragma once

#include <string>
#include <vector>

// How the test server answers a read of a disc.
enum class TCDDBReadFault {
    None,
    Drop,         // closes without any reply
    Stall,        // stays silent until the server goes
    Drip,         // sends the reply one byte at a time, kDripInterval apart
    Unterminated, // leaves out the final "." and the reply's length
};

struct TCDDBFixtureDisc {
    std::string Category;
    std::string DiscId;
    // The entry's KEY=value lines (DTITLE, TTITLE0, ...), sent as they are.
    std::vector<std::string> Lines;
    // A query that finds it is answered 403.
    bool Corrupt = false;
    // A read of it is answered 401.
    bool Unreadable = false;
    TCDDBReadFault ReadFault = TCDDBReadFault::None;
    // The category and disc id that the read reply's status line names
    // instead of its own ("jazz ffffffff"); empty: its own.
    std::string ReadAs{};
};

class TCDDBResponder {
public:
    TCDDBResponder(std::vector<TCDDBFixtureDisc> Discs, std::vector<std::string> Sites);

    // The reply to one request body; empty when the body is not a CDDB command.
    std::string Reply(const std::string& Body) const;
    // The fault of the disc a read body asks for; None for other requests.
    TCDDBReadFault ReadFaultOf(const std::string& Body) const;

private:
    std::string Query(const std::vector<std::string>& Words) const;
    std::string Read(const std::vector<std::string>& Words) const;
    std::string SitesReply() const;
    const TCDDBFixtureDisc* Find(const std::string& Category, const std::string& DiscId) const;

    std::vector<TCDDBFixtureDisc> discs_;
    std::vector<std::string> sites_;
};

// A form-encoded value decoded ("+" is a blank, "%XX" a byte).
std::string FormDecode(const std::string& Text);
// The value of a field of a form-encoded body, decoded; empty when missing.
std::string FormField(const std::string& Body, const std::string& Name);
// The DTITLE of a fixture disc.
std::string DiscTitle(const TCDDBFixtureDisc& Disc);
