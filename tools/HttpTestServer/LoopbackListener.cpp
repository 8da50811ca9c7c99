#include "tools/HttpTestServer/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

TLoopbackListener ListenOnLoopback()
{
    TLoopbackListener listener;
    listener.Socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener.Socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener.Socket, 8);
    // The address is reused as getsockname's output; its port comes in network order, hence ntohs
    // below.
    socklen_t length = sizeof address;
    ::getsockname(listener.Socket, reinterpret_cast<sockaddr*>(&address), &length);
    listener.Port = ntohs(address.sin_port);
    return listener;
}
