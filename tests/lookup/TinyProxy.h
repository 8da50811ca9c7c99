// Debian's tinyproxy, started for one test with a configuration of its own
// on a free port of 127.0.0.1 and stopped again when the object goes.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

class TinyProxy {
public:
    TinyProxy();
    ~TinyProxy();
    TinyProxy(const TinyProxy&) = delete;
    TinyProxy& operator=(const TinyProxy&) = delete;

    uint16_t Port() const { return port_; }

private:
    std::string folder_;
    uint16_t port_ = 0;
    pid_t pid_ = -1;
};
