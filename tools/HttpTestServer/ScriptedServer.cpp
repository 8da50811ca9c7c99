/*
 * Runs a scripted HTTP server on a background thread. The constructor opens the loopback listener
 * and starts State::Run, which serves one accepted connection per scripted reply, in order. Run
 * records each request under the mutex, then sends the reply's pieces. The atomic stopping flag is
 * checked by every 20 ms poll and every sleep; setting it is how the destructor ends the thread
 * before joining it and closing the listener. Requests copies the recorded list under the same
 * lock, so a test may call it while the thread runs.
 */
#include "tools/HttpTestServer/ScriptedServer.h"

#include "tools/HttpTestServer/HttpRequestReader.h"
#include "tools/HttpTestServer/LoopbackListener.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <string_view>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

struct ScriptedServer::State {
    int listener = -1;
    uint16_t port = 0;
    std::vector<Reply> replies;
    mutable std::mutex lock;
    std::vector<std::string> requests;
    std::atomic<bool> stopping{false};
    std::thread thread;

    // Polls in 20 ms slices so a stop is noticed within one slice. Returns false only once
    // stopping is set, never on a timeout.
    bool Readable(int fd)
    {
        while (!stopping) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 20) > 0)
                return true;
        }
        return false;
    }

    // Sends the piece's text Times times, in batches of about 256 KB; false
    // once the client no longer takes it.
    bool SendPiece(int fd, const Piece& piece)
    {
        // Copies of Text that fit in 256 KB, at least one. Example: a 10-byte unit gives 26214 per
        // batch, a 1 MB unit gives 1. Run never passes an empty Text here, so the divisor is
        // nonzero.
        const uint64_t perBatch = std::max<uint64_t>(1, (256u << 10) / piece.Text.size());
        // The batch is built once and reused; a last, shorter batch is sent as a prefix of it.
        std::string batch;
        for (uint64_t i = 0; i < std::min(perBatch, piece.Times); ++i)
            batch += piece.Text;
        for (uint64_t left = piece.Times; left > 0 && !stopping;) {
            const uint64_t units = std::min(perBatch, left);
            if (!SendAll(fd, std::string_view(batch).substr(0, units * piece.Text.size())))
                return false;
            left -= units;
        }
        return true;
    }

    // Never blocks past the server's end, even when the client stops reading.
    bool SendAll(int fd, std::string_view bytes)
    {
        while (!bytes.empty() && !stopping) {
            pollfd entry{fd, POLLOUT, 0};
            if (::poll(&entry, 1, 20) <= 0)
                continue;
            // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. MSG_DONTWAIT lets a send that
            // would block return at once, and the loop goes back to polling.
            ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && errno == EAGAIN)
                continue;
            if (sent <= 0)
                return false;
            bytes.remove_prefix(size_t(sent));
        }
        // False also when stopping cut the send short.
        return bytes.empty();
    }

    void Run()
    {
        // Each reply takes one connection, in order. Waiting for the next connection ends the
        // thread once stopping is set.
        for (const Reply& reply : replies) {
            if (!Readable(listener))
                return;
            int fd = ::accept(listener, nullptr, nullptr);
            // Readable returns false once stopping is set, so a request cut off by the destructor
            // is recorded as far as it came.
            std::string request = ReadHttpRequest(fd, [this](int socket) { return Readable(socket); });
            {
                std::lock_guard guard(lock);
                requests.push_back(request);
            }
            for (const Piece& piece : reply) {
                // An empty piece holds the connection open without sending until stopping is set;
                // pieces after it are never sent.
                if (piece.Text.empty()) {
                    while (!stopping)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    break;
                }
                if (!SendPiece(fd, piece))
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ::close(fd);
        }
    }
};

ScriptedServer::Piece ScriptedServer::Piece::Repeated(std::string Unit, uint64_t Times)
{
    Piece piece(std::move(Unit));
    piece.Times = Times;
    return piece;
}

ScriptedServer::ScriptedServer(std::vector<Reply> replies) : state_(std::make_unique<State>())
{
    state_->replies = std::move(replies);
    const TLoopbackListener listener = ListenOnLoopback();
    state_->listener = listener.Socket;
    state_->port = listener.Port;
    // The thread keeps a raw State pointer. The destructor joins before state_ is destroyed, so
    // the pointer outlives the thread's use of it.
    state_->thread = std::thread([state = state_.get()] { state->Run(); });
}

ScriptedServer::~ScriptedServer()
{
    // Set before join: every wait and sleep in Run checks this flag, so join returns shortly
    // afterwards.
    state_->stopping = true;
    state_->thread.join();
    ::close(state_->listener);
}

uint16_t ScriptedServer::Port() const
{
    return state_->port;
}

std::vector<std::string> ScriptedServer::Requests() const
{
    std::lock_guard guard(state_->lock);
    return state_->requests;
}
