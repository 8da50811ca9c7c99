// A listening TCP socket on 127.0.0.1 at a port the system picks, for the
// project's test servers.
#pragma once

#include <cstdint>

struct TLoopbackListener {
    int Socket = -1;
    uint16_t Port = 0;
};

TLoopbackListener ListenOnLoopback();
