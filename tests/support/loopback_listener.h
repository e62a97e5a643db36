// A loopback TCP listener for the network tests, and a wait for a socket's bytes to leave.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/net/byte_socket.h"

namespace pw {

// Listens on 127.0.0.1; a thread accepts one connection and keeps every byte until the peer
// closes (or 5 s without data pass).
class LoopbackListener {
public:
    explicit LoopbackListener(bool accept = true) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (!accept) return;  // bound, not listening: connections are refused
        listen(fd_, 1);
        thread_ = std::thread([this] { Receive(); });
    }
    ~LoopbackListener() {
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }
    int Port() const { return port_; }
    // Waits for the peer to close and returns what arrived.
    const std::vector<uint8_t>& Received() {
        if (thread_.joinable()) thread_.join();
        return received_;
    }

private:
    void Receive() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return;
        int peer = accept(fd_, nullptr, nullptr);
        if (peer < 0) return;
        uint8_t buffer[4096];
        for (;;) {
            pollfd q{peer, POLLIN, 0};
            if (::poll(&q, 1, 5000) <= 0) break;
            ssize_t n = recv(peer, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            received_.insert(received_.end(), buffer, buffer + n);
        }
        close(peer);
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::vector<uint8_t> received_;
};

// Polls the socket (1 ms apart, at most 5000 times) until its connect is done and its queue empty.
inline bool PollUntilSent(ByteSocket& socket) {
    for (int i = 0; i < 5000 && (socket.IsConnecting() || socket.QueuedBytes() > 0); ++i) {
        socket.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !socket.IsConnecting() && socket.QueuedBytes() == 0;
}

}  // namespace pw
