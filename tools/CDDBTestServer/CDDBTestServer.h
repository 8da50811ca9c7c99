// The project's CDDB-over-HTTP test server on 127.0.0.1: a thread that
// answers each connection's POST to a path holding "cgi" with the
// responder's reply (HTTP/1.0, closing afterwards). Requests are recorded.
// A read of a disc id listed in DropReads closes without any reply; one in
// StallReads stays silent until the server goes.
#pragma once

#include "tools/CDDBTestServer/CDDBResponder.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TCDDBTestServer {
public:
    TCDDBTestServer(std::vector<TCDDBFixtureDisc> Discs, std::vector<std::string> Sites = {},
                    std::set<std::string> DropReads = {}, std::set<std::string> StallReads = {});
    ~TCDDBTestServer();
    TCDDBTestServer(const TCDDBTestServer&) = delete;
    TCDDBTestServer& operator=(const TCDDBTestServer&) = delete;

    uint16_t Port() const;
    // "http://127.0.0.1:<port>/~cddb/cddb.cgi"
    std::string Url() const;
    // The requests so far, byte for byte, and the number of connections.
    std::vector<std::string> Requests() const;
    int32_t Connections() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
