// A scripted HTTP server on 127.0.0.1 for the client's tests: it accepts one
// connection per scripted reply, records the request (header and announced
// body) and answers with the reply's pieces, closing afterwards. A piece
// that is empty means "stay silent until the server goes"; a repeated piece
// is streamed without being stored, until the client stops reading.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ScriptedServer {
public:
    // Made from plain text, so a reply can be written as a list of strings.
    struct Piece {
        Piece(std::string Text) : Text(std::move(Text)) {}
        Piece(const char* Text) : Text(Text) {}
        static Piece Repeated(std::string Unit, uint64_t Times);

        std::string Text;
        uint64_t Times = 1;
    };
    using Reply = std::vector<Piece>;

    explicit ScriptedServer(std::vector<Reply> replies);
    ~ScriptedServer();

    uint16_t Port() const;
    // The requests received so far, byte for byte.
    std::vector<std::string> Requests() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
