/*
 * Runs a scripted loopback HTTP server on a background thread. The constructor binds a listener to
 * a port the system picks, reads that port back and starts Run. Run serves the scripted replies in
 * order, one accepted connection each, and records every request under the lock that Requests also
 * takes. Each wait polls in 20 ms slices and checks the stopping flag, so the destructor's flag
 * and join end the thread even while it waits for a client or holds a silent reply.
 */
#include "ScriptedServer.h"

#include "tools/HttpTestServer/HttpRequestReader.h"

#include <atomic>
#include <mutex>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// The thread keeps a raw pointer to this State; it stays valid because the destructor joins the
// thread before state_ is freed.
struct ScriptedServer::State {
    int listener = -1;
    uint16_t port = 0;
    std::vector<Reply> replies;
    mutable std::mutex lock;
    std::vector<std::string> requests;
    std::atomic<bool> stopping{false};
    std::thread thread;

    bool Readable(int fd)
    {
        // Polling in 20 ms slices lets a set stopping flag end the wait within about one slice,
        // whether the wait is on the listener or on a client socket.
        while (!stopping) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 20) > 0)
                return true;
        }
        return false;
    }

    void Run()
    {
        // Each scripted reply takes exactly one connection; if the server stops before the next
        // client comes, the remaining replies are never served.
        for (const Reply& reply : replies) {
            if (!Readable(listener))
                return;
            int fd = ::accept(listener, nullptr, nullptr);
            // The request reader waits through Readable, so a stop also ends a client that never
            // finishes its request.
            std::string request = ReadHttpRequest(fd, [this](int socket) { return Readable(socket); });
            {
                std::lock_guard guard(lock);
                requests.push_back(request);
            }
            // Pieces are sent 5 ms apart so the client is likely to get them in separate reads. An
            // empty piece sends nothing more and keeps the connection open until the server stops.
            for (const std::string& piece : reply) {
                if (piece.empty()) {
                    while (!stopping)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    break;
                }
                ::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ::close(fd);
        }
    }
};

ScriptedServer::ScriptedServer(std::vector<Reply> replies) : state_(std::make_unique<State>())
{
    state_->replies = std::move(replies);
    state_->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(state_->listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(state_->listener, 8);
    socklen_t length = sizeof address;
    ::getsockname(state_->listener, reinterpret_cast<sockaddr*>(&address), &length);
    // The address starts zeroed, so the bind used port 0 and getsockname gives the port that was
    // actually assigned.
    state_->port = ntohs(address.sin_port);
    state_->thread = std::thread([state = state_.get()] { state->Run(); });
}

ScriptedServer::~ScriptedServer()
{
    state_->stopping = true;
    state_->thread.join();
    ::close(state_->listener);
}

uint16_t ScriptedServer::Port() const { return state_->port; }

std::vector<std::string> ScriptedServer::Requests() const
{
    std::lock_guard guard(state_->lock);
    return state_->requests;
}
