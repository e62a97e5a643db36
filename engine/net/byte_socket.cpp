/*
 * Drives one nonblocking TCP connection and its outgoing queue from the caller's own calls, with
 * no thread. Connect resolves the name into candidates_, and StartNext opens a socket to the first
 * one that does not fail at once. Send appends to queue_, and Flush hands the kernel bytes from
 * queueStart_ on, but leaves them queued while connecting_ is set. CheckConnect, run by Send, Poll
 * and IsConnected, settles the pending connect or moves on to the next candidate.
 */
#include "engine/net/byte_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/log.h"

namespace pw {

ByteSocket::~ByteSocket() { Close(); }

ByteSocket::ByteSocket(ByteSocket&& other) noexcept { *this = std::move(other); }

// The exchange leaves -1 in the source, so only one object ever closes the descriptor.
ByteSocket& ByteSocket::operator=(ByteSocket&& other) noexcept {
    if (this == &other) return *this;
    Close();
    fd_ = std::exchange(other.fd_, -1);
    connecting_ = std::exchange(other.connecting_, false);
    peer_ = std::move(other.peer_);
    candidates_ = std::move(other.candidates_);
    lastError_ = other.lastError_;
    queue_ = std::move(other.queue_);
    queueStart_ = std::exchange(other.queueStart_, 0);
    maxQueuedBytes_ = other.maxQueuedBytes_;
    other.queue_.clear();
    return *this;
}

// Close keeps peer_, so a later Send on the dead socket can still name it.
void ByteSocket::Fail(const std::string& what, int err) {
    Log::Error("Socket " + peer_ + ": " + what + (err ? std::string(": ") + std::strerror(err) : std::string()));
    Close();
}

bool ByteSocket::Connect(const std::string& host, int port) {
    Close();
    peer_ = host + ":" + std::to_string(port);
    if (host.empty() || port <= 0 || port > 65535) {
        Log::Error("Socket " + peer_ + ": bad host or port");
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (rc != 0 || !found) {
        Log::Error("Socket " + peer_ + ": cannot resolve the host: " + gai_strerror(rc));
        return false;
    }
    // Copied out because freeaddrinfo releases the list, while later candidates may be needed many
    // frames from now.
    for (addrinfo* a = found; a; a = a->ai_next) {
        auto* bytes = reinterpret_cast<const uint8_t*>(a->ai_addr);
        candidates_.push_back(Address{std::vector<uint8_t>(bytes, bytes + a->ai_addrlen), a->ai_family});
    }
    freeaddrinfo(found);
    lastError_ = 0;
    if (!StartNext()) {
        Log::Error("Socket " + peer_ + ": cannot connect: " + std::strerror(lastError_));
        return false;
    }
    return true;
}

// Each candidate leaves the list before its attempt, so a later call carries on with the next one.
bool ByteSocket::StartNext() {
    while (!candidates_.empty()) {
        Address address = std::move(candidates_.front());
        candidates_.erase(candidates_.begin());
        int fd = socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            lastError_ = errno;
            continue;
        }
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // small packets go out at once
        auto* sa = reinterpret_cast<const sockaddr*>(address.bytes.data());
        int rc = connect(fd, sa, socklen_t(address.bytes.size()));
        if (rc == 0 || errno == EINPROGRESS) {
            fd_ = fd;
            connecting_ = rc != 0;
            return true;
        }
        // Saved before close, which may overwrite errno.
        lastError_ = errno;
        ::close(fd);
    }
    return false;
}

// True also covers a connect still under way, so callers that need an established connection must
// test connecting_ as well.
bool ByteSocket::CheckConnect() {
    if (fd_ < 0) return false;
    if (!connecting_) return true;
    pollfd p{fd_, POLLOUT, 0};
    int ready = ::poll(&p, 1, 0);
    if (ready < 0) {
        if (errno == EINTR) return true;
        Fail("poll failed", errno);
        return false;
    }
    if (ready == 0) return true;  // still under way
    // Ready only means the connect has ended; SO_ERROR tells whether it succeeded.
    int err = 0;
    socklen_t len = sizeof err;
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    if (err == 0) {
        connecting_ = false;
        candidates_.clear();
        return true;
    }
    // This address failed: try the next one before giving up.
    ::close(fd_);
    // queue_ is left alone, so bytes queued during this attempt go to the next address.
    fd_ = -1;
    connecting_ = false;
    lastError_ = err;
    if (StartNext()) return true;
    Fail("cannot connect", lastError_);
    return false;
}

bool ByteSocket::Flush() {
    while (fd_ >= 0 && !connecting_ && queueStart_ < queue_.size()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that would end
        // the process.
        ssize_t sent = ::send(fd_, queue_.data() + queueStart_, queue_.size() - queueStart_, MSG_NOSIGNAL);
        if (sent > 0) {
            queueStart_ += size_t(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // the kernel is full
        Fail("send failed", sent < 0 ? errno : 0);
        return false;
    }
    if (queueStart_ == queue_.size()) {
        queue_.clear();
        queueStart_ = 0;
    } else if (queueStart_ > 64 * 1024 && queueStart_ * 2 > queue_.size()) {
        // Moves the unsent tail only once the sent part is over 64 KiB and over half the queue:
        // with 70000 of 100000 sent, 30000 bytes move; with 70000 of 200000, none do.
        queue_.erase(queue_.begin(), queue_.begin() + std::ptrdiff_t(queueStart_));
        queueStart_ = 0;
    }
    return true;
}

bool ByteSocket::Send(const uint8_t* data, size_t size) {
    if (fd_ < 0) {
        Log::Error("Socket " + (peer_.empty() ? std::string("(none)") : peer_) + ": send while not connected");
        return false;
    }
    if (!CheckConnect()) return false;
    if (size == 0) return true;
    if (!data) {
        Log::Error("Socket " + peer_ + ": send of null data");
        return false;
    }
    // All or nothing: a refused block queues no bytes and leaves the socket open. Only unsent
    // bytes count towards the cap.
    if (QueuedBytes() + size > maxQueuedBytes_) {
        Log::Error("Socket " + peer_ + ": send queue full (" + std::to_string(QueuedBytes()) + " bytes waiting)");
        return false;
    }
    queue_.insert(queue_.end(), data, data + size);
    return Flush();
}

void ByteSocket::Poll() {
    if (fd_ < 0) return;
    if (CheckConnect()) Flush();
}

void ByteSocket::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    connecting_ = false;
    candidates_.clear();
    queue_.clear();
    queueStart_ = 0;
}

// CheckConnect must run first, since it may clear connecting_.
bool ByteSocket::IsConnected() { return CheckConnect() && !connecting_; }

}  // namespace pw
