// A TCP socket that sends bytes to a peer, never blocking the frame (see net.h).
//
// Connect() starts the connection; bytes sent before it is established, or while the kernel's
// buffer is full, wait in an outgoing queue that Poll() (and every Send) pushes out. Errors are
// one error line each and a `false`; after an error the socket is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pw {

class ByteSocket {
public:
    static constexpr size_t DefaultMaxQueuedBytes = 1024u * 1024u;

    ByteSocket() = default;
    ~ByteSocket();
    ByteSocket(const ByteSocket&) = delete;
    ByteSocket& operator=(const ByteSocket&) = delete;
    ByteSocket(ByteSocket&& other) noexcept;
    ByteSocket& operator=(ByteSocket&& other) noexcept;

    // Starts a connection (closing any earlier one). True when it is established or under way;
    // false (with an error line) when it failed at once: bad host, bad port, refused on the spot.
    // A name with several addresses (localhost: ::1 and 127.0.0.1) tries each in turn.
    bool Connect(const std::string& host, int port);
    // Queues the bytes and pushes out what the kernel takes now. False (with an error line) when
    // the socket is not connected or connecting, has failed, or the queue would exceed its cap.
    bool Send(const uint8_t* data, size_t size);
    bool Send(std::span<const uint8_t> bytes) { return Send(bytes.data(), bytes.size()); }
    // Finishes a pending connect and pushes out queued bytes. Call once per frame while used.
    void Poll();
    // Closes at once; queued bytes that the kernel has not taken are dropped.
    void Close();

    // Established (a pending connect is checked here, without waiting).
    bool IsConnected();
    bool IsConnecting() const { return fd_ >= 0 && connecting_; }
    size_t QueuedBytes() const { return queue_.size() - queueStart_; }
    void SetMaxQueuedBytes(size_t bytes) { maxQueuedBytes_ = bytes; }

private:
    struct Address {
        std::vector<uint8_t> bytes;  // a sockaddr of the resolved family
        int family = 0;
    };
    bool StartNext();     // starts a connect to the next candidate address; false when none is left
    bool CheckConnect();  // false when the connect failed (socket closed)
    bool Flush();         // false on a send error (socket closed)
    void Fail(const std::string& what, int err);

    int fd_ = -1;
    bool connecting_ = false;
    std::string peer_;              // "host:port", for log lines
    std::vector<Address> candidates_;  // addresses not tried yet (a name can have several)
    int lastError_ = 0;
    std::vector<uint8_t> queue_;
    size_t queueStart_ = 0;
    size_t maxQueuedBytes_ = DefaultMaxQueuedBytes;
};

}  // namespace pw
