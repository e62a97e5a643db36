/*
 * Drives a ByteSocket against a listener on the loopback interface and compares the bytes that
 * arrive with those sent. Sending goes through a queue: Send accepts the bytes and polling moves
 * them out, so the tests that deliver data poll until the queue is empty, then close the socket,
 * and only then read what the listener received. The failure tests check both the false result and
 * the logged error.
 */
#include "engine/net/byte_socket.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "support/captured_log.h"
#include "support/loopback_listener.h"

namespace pw {
namespace {

using namespace std::chrono_literals;

// Bounds the waiting loops to roughly five seconds, so a connection that never settles fails the
// test instead of hanging it.
constexpr int PollLimit = 5000;  // polls, 1 ms apart


TEST(ByteSocket, SendsBytesToALoopbackListenerExactly) {
    CapturedLog log;
    LoopbackListener listener;
    ByteSocket socket;
    ASSERT_TRUE(socket.Connect("127.0.0.1", listener.Port()));

    std::vector<uint8_t> packet(668);
    // Since 7 is odd, any 256 consecutive indices produce all 256 byte values.
    for (size_t i = 0; i < packet.size(); ++i) packet[i] = uint8_t(i * 7 + 3);  // every byte value, zeros too
    std::vector<uint8_t> bulk(300 * 1024);
    // Mixing in the higher bits makes neighbouring 256-byte blocks differ, so a lost or swapped
    // block shows up.
    for (size_t i = 0; i < bulk.size(); ++i) bulk[i] = uint8_t(i ^ (i >> 8));
    const uint8_t tail[] = {0x00, 0xFF, 0x7F, 0x80};

    // Nothing waits for the connection here: bytes sent straight after Connect must be accepted
    // and keep their order.
    ASSERT_TRUE(socket.Send(packet.data(), packet.size()));
    ASSERT_TRUE(socket.Send(std::span<const uint8_t>(bulk)));
    ASSERT_TRUE(socket.Send(tail, sizeof tail));
    ASSERT_TRUE(PollUntilSent(socket)) << "bytes still queued";
    EXPECT_TRUE(socket.IsConnected());
    socket.Close();
    EXPECT_FALSE(socket.IsConnected());

    std::vector<uint8_t> expected = packet;
    expected.insert(expected.end(), bulk.begin(), bulk.end());
    expected.insert(expected.end(), std::begin(tail), std::end(tail));
    const auto& received = listener.Received();
    ASSERT_EQ(received.size(), expected.size());
    // Comparing inside EXPECT_TRUE keeps the contents of both large buffers out of a failure
    // message.
    EXPECT_TRUE(received == expected);
    EXPECT_EQ(log.logger.Count("", LogLevel::Error), 0);
}

TEST(ByteSocket, ConnectsByHostName) {
    LoopbackListener listener;
    ByteSocket socket;
    ASSERT_TRUE(socket.Connect("localhost", listener.Port()));
    const uint8_t bytes[] = {1, 2, 3};
    ASSERT_TRUE(socket.Send(bytes));
    ASSERT_TRUE(PollUntilSent(socket));
    socket.Close();
    EXPECT_EQ(listener.Received(), std::vector<uint8_t>({1, 2, 3}));
}

TEST(ByteSocket, RefusedConnectionIsAnErrorLineAndFalse) {
    CapturedLog log;
    LoopbackListener refusing(false);
    ByteSocket socket;
    // A refusal may show at once or only while polling, so the return value is not checked and
    // merely goes into the failure text.
    bool started = socket.Connect("127.0.0.1", refusing.Port());
    for (int i = 0; i < PollLimit && socket.IsConnecting(); ++i) {
        socket.Poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(socket.IsConnecting());
    EXPECT_FALSE(socket.IsConnected());
    const uint8_t bytes[] = {1};
    EXPECT_FALSE(socket.Send(bytes));
    EXPECT_GE(log.logger.Count("cannot connect", LogLevel::Error), 1) << "connect returned " << started;
}

TEST(ByteSocket, BadInputIsRefusedWithAnErrorLine) {
    CapturedLog log;
    struct Case {
        const char* host;
        int port;
    } cases[] = {{"", 80}, {"127.0.0.1", 0}, {"127.0.0.1", -5}, {"127.0.0.1", 70000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + ":" + std::to_string(c.port));
        ByteSocket socket;
        int before = log.logger.Count("", LogLevel::Error);
        EXPECT_FALSE(socket.Connect(c.host, c.port));
        EXPECT_FALSE(socket.IsConnected());
        // Exactly one error per refused call, neither silence nor a repeated report.
        EXPECT_EQ(log.logger.Count("", LogLevel::Error), before + 1);
    }
}

TEST(ByteSocket, SendWithoutConnectionFails) {
    CapturedLog log;
    ByteSocket socket;
    const uint8_t bytes[] = {1, 2};
    EXPECT_FALSE(socket.Send(bytes));
    EXPECT_EQ(log.logger.Count("not connected", LogLevel::Error), 1);
}

TEST(ByteSocket, QueueCapRefusesWhatWouldOverflow) {
    CapturedLog log;
    LoopbackListener listener;
    ByteSocket socket;
    socket.SetMaxQueuedBytes(16);
    ASSERT_TRUE(socket.Connect("127.0.0.1", listener.Port()));
    // Waits for the connection first, so that the refusal below can only come from the cap.
    for (int i = 0; i < PollLimit && socket.IsConnecting(); ++i) {
        socket.Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(socket.IsConnected());
    std::vector<uint8_t> tooMany(17, 0xAB);
    EXPECT_FALSE(socket.Send(tooMany));
    EXPECT_EQ(log.logger.Count("queue full", LogLevel::Error), 1);
    std::vector<uint8_t> fits(16, 0xCD);
    EXPECT_TRUE(socket.Send(fits));
    ASSERT_TRUE(PollUntilSent(socket));
    socket.Close();
    // A send over the cap is refused whole: had any of the 17 bytes been queued, they would arrive
    // ahead of these 16, which fill the cap exactly.
    EXPECT_EQ(listener.Received(), fits);
}

TEST(ByteSocket, MovedSocketKeepsTheConnection) {
    LoopbackListener listener;
    ByteSocket first;
    ASSERT_TRUE(first.Connect("127.0.0.1", listener.Port()));
    // The move may happen while the connection is still being made, so that pending state has to
    // move along with it.
    ByteSocket second = std::move(first);
    const uint8_t bytes[] = {9, 8, 7};
    EXPECT_TRUE(second.Send(bytes));
    ASSERT_TRUE(PollUntilSent(second));
    second.Close();
    EXPECT_EQ(listener.Received(), std::vector<uint8_t>({9, 8, 7}));
}

}  // namespace
}  // namespace pw
