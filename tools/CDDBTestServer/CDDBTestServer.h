// The project's CDDB-over-HTTP test server on 127.0.0.1: a thread that
// answers each connection's POST to a path holding "cgi" with the
// responder's reply (HTTP/1.0, closing afterwards). Requests are recorded.
// A read of a disc with a read fault is answered as the fault says.
#pragma once

#include "tools/CDDBTestServer/CDDBResponder.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCDDBTestServer {
public:
    static constexpr std::chrono::milliseconds kDripInterval{50};

    explicit TCDDBTestServer(std::vector<TCDDBFixtureDisc> Discs, std::vector<std::string> Sites = {});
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
