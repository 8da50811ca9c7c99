/*
 * Runs a CDDB-over-HTTP server that serves one connection at a time on a background thread. Run
 * waits for the listener and accepts a connection. Serve reads the whole request, records it under
 * the lock, asks the responder for the read fault, and then replies, drips, stalls or drops before
 * closing. State sits behind a unique_ptr so the thread's raw pointer stays valid. The destructor
 * sets stopping, which every poll loop checks every 20 ms, and joins the thread before closing the
 * listener.
 */
#include "tools/CDDBTestServer/CDDBTestServer.h"

#include "tools/HttpTestServer/HttpRequestReader.h"
#include "tools/HttpTestServer/LoopbackListener.h"

#include <atomic>
#include <mutex>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// An unterminated reply also leaves out its length, so only its missing "."
// tells that it was cut short.
std::string HttpReply(const std::string& Status, const std::string& Body, bool WithLength)
{
    return "HTTP/1.0 " + Status + "\r\nContent-Type: text/plain\r\n" +
        (WithLength ? "Content-Length: " + std::to_string(Body.size()) + "\r\n" : "") + "\r\n" + Body;
}

// A request without a blank line gets an empty body.
std::string BodyOf(const std::string& Request)
{
    const size_t End = Request.find("\r\n\r\n");
    return End == std::string::npos ? "" : Request.substr(End + 4);
}

bool IsCgiPost(const std::string& Request)
{
    // The request line must start with "POST " and contain "cgi" anywhere in it.
    const std::string Line = Request.substr(0, Request.find("\r\n"));
    return Line.compare(0, 5, "POST ") == 0 && Line.find("cgi") != std::string::npos;
}

} // namespace

struct TCDDBTestServer::State {
    TCDDBResponder responder;
    int listener = -1;
    uint16_t port = 0;
    mutable std::mutex lock;
    std::vector<std::string> requests;
    std::atomic<int32_t> connections{0};
    std::atomic<bool> stopping{false};
    std::thread thread;

    State(std::vector<TCDDBFixtureDisc> Discs, std::vector<std::string> Sites)
        : responder(std::move(Discs), std::move(Sites))
    {
    }

    bool Readable(int fd)
    {
        // Polls in 20 ms slices so a stop is seen quickly; returns false only when stopping.
        while (!stopping) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 20) > 0)
                return true;
        }
        return false;
    }

    std::string ReplyTo(const std::string& Request, TCDDBReadFault Fault) const
    {
        const std::string Body = BodyOf(Request);
        // A non-cgi request, or a body that is not a command, gets 404 with an empty body.
        const std::string Reply = IsCgiPost(Request) ? responder.Reply(Body) : "";
        return Reply.empty() ? HttpReply("404 Not Found", "", true)
                             : HttpReply("200 OK", Reply, Fault != TCDDBReadFault::Unterminated);
    }

    void Drip(int fd, const std::string& Reply)
    {
        // One byte per send with kDripInterval between, so a 100-byte reply takes about 5 s; stops
        // early on a send failure or a stop.
        for (size_t i = 0; i < Reply.size() && !stopping; ++i) {
            // MSG_NOSIGNAL makes a peer that has closed give an error instead of SIGPIPE.
            if (::send(fd, &Reply[i], 1, MSG_NOSIGNAL) != 1)
                return;
            std::this_thread::sleep_for(kDripInterval);
        }
    }

    void Serve(int fd)
    {
        // Reading through Readable lets a stopping server abandon a half-read request.
        const std::string Request = ReadHttpRequest(fd, [this](int Socket) { return Readable(Socket); });
        {
            std::lock_guard Guard(lock);
            requests.push_back(Request);
        }
        // The fault depends only on the cmd field, not on the request line.
        const TCDDBReadFault Fault = responder.ReadFaultOf(BodyOf(Request));
        switch (Fault) {
        case TCDDBReadFault::Stall: {
            char Byte;
            // A stall sends nothing and discards input until the client closes or the server
            // stops.
            while (Readable(fd) && ::recv(fd, &Byte, 1, 0) > 0) {}
            break;
        }
        // A drop closes the connection without sending a byte.
        case TCDDBReadFault::Drop: break;
        case TCDDBReadFault::Drip: Drip(fd, ReplyTo(Request, Fault)); break;
        case TCDDBReadFault::None:
        case TCDDBReadFault::Unterminated: {
            const std::string Reply = ReplyTo(Request, Fault);
            ::send(fd, Reply.data(), Reply.size(), MSG_NOSIGNAL);
        }
        }
        ::close(fd);
    }

    void Run()
    {
        // Connections are served in turn, so a stalled or dripping one delays the next accept.
        while (Readable(listener)) {
            const int fd = ::accept(listener, nullptr, nullptr);
            // A failed accept is not counted.
            if (fd < 0)
                continue;
            ++connections;
            Serve(fd);
        }
    }
};

TCDDBTestServer::TCDDBTestServer(std::vector<TCDDBFixtureDisc> Discs, std::vector<std::string> Sites)
    : state_(std::make_unique<State>(std::move(Discs), std::move(Sites)))
{
    const TLoopbackListener listener = ListenOnLoopback();
    state_->listener = listener.Socket;
    state_->port = listener.Port;
    // Started last, after the listener and port are set, so Run sees them.
    state_->thread = std::thread([State = state_.get()] { State->Run(); });
}

TCDDBTestServer::~TCDDBTestServer()
{
    // Set before the join so that Run, Serve and Drip all leave their loops.
    state_->stopping = true;
    state_->thread.join();
    ::close(state_->listener);
}

uint16_t TCDDBTestServer::Port() const
{
    return state_->port;
}

std::string TCDDBTestServer::Url() const
{
    return "http://127.0.0.1:" + std::to_string(Port()) + "/~cddb/cddb.cgi";
}

std::vector<std::string> TCDDBTestServer::Requests() const
{
    std::lock_guard Guard(state_->lock);
    return state_->requests;
}

int32_t TCDDBTestServer::Connections() const
{
    return state_->connections;
}
