/*
 * Reads one HTTP request from a connected socket into a string. It keeps receiving until the blank
 * line ending the header has arrived, plus the body length announced there. It also stops when
 * Readable returns false or the peer closes.
 */
#include "tools/HttpTestServer/HttpRequestReader.h"

#include <sys/socket.h>

std::string ReadHttpRequest(int fd, const std::function<bool(int fd)>& Readable)
{
    std::string request;
    char buffer[4096];
    size_t wanted = std::string::npos;
    while (request.size() < wanted && Readable(fd)) {
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, size_t(got));
        size_t end = request.find("\r\n\r\n");
        if (end != std::string::npos && wanted == std::string::npos) {
            size_t length = request.find("Content-Length: ");
            // Content-Length counts only if it appears before the blank line, since npos fails the
            // check. Example: blank line at 100 with Content-Length 5 gives wanted = 100 + 4 + 5 =
            // 109.
            wanted = end + 4 + (length < end ? std::stoul(request.substr(length + 16)) : 0);
        }
    }
    return request;
}
