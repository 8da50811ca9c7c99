// For the project's HTTP test servers: reading one request from a connected
// socket, its header and as many body bytes as its Content-Length announces.
#pragma once

#include <functional>
#include <string>

// Readable(fd) says whether to go on reading (it may wait for data first).
std::string ReadHttpRequest(int fd, const std::function<bool(int fd)>& Readable);
