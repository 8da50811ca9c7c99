// A scripted HTTP server on 127.0.0.1 for the client's tests: it accepts one
// connection per scripted reply, records the request (header and announced
// body) and answers with the reply's pieces, closing afterwards. A piece
// that is empty means "stay silent until the server goes".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ScriptedServer {
public:
    using Reply = std::vector<std::string>;

    explicit ScriptedServer(std::vector<Reply> replies);
    ~ScriptedServer();

    uint16_t Port() const;
    // The requests received so far, byte for byte.
    std::vector<std::string> Requests() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
