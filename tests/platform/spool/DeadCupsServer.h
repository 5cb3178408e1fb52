#pragma once

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace vm::test {

/// Points libcups at a loopback port that refuses every connection: a socket bound for
/// the life of the process but never listening. So a test sees "no server" whatever
/// runs on the machine.
inline void useDeadCupsServer()
{
    static const std::string address = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in bound {};
        bound.sin_family = AF_INET;
        bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof bound;
        ::bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size);
        return "127.0.0.1:" + std::to_string(ntohs(bound.sin_port));
    }();
    ::setenv("CUPS_SERVER", address.c_str(), 1);
    cupsSetServer(address.c_str());
}

}  // namespace vm::test
