#include "engine/services/match_service.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace pw {
namespace {

TEST(MatchService, DefaultReportsItselfUnavailable) {
    MatchService match;
    EXPECT_FALSE(match.IsAvailable());
    EXPECT_FALSE(match.IsAuthenticated());
    EXPECT_FALSE(match.IsConnected());
    int calls = 0;
    match.Authenticate([&](bool ok, const std::string& error) {
        ++calls;
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
    });
    match.FindMatch(2, 2, [&](bool ok, const std::string& error) {
        ++calls;
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
    });
    // Both callbacks have already run here without a Poll, so failure is reported inside the call
    // itself. The lambdas may therefore capture locals by reference.
    EXPECT_EQ(calls, 2);
    const uint8_t bytes[] = {1, 2, 3};
    EXPECT_FALSE(match.SendToAll(bytes, true));
    EXPECT_FALSE(match.SendToAll(bytes, false));
    EXPECT_TRUE(match.Players().empty());
    match.Disconnect();
    match.Poll();
    match.Authenticate({});  // an empty callback is allowed
}

TEST(PeerService, DefaultReportsItselfUnavailable) {
    PeerService peers;
    EXPECT_FALSE(peers.IsAvailable());
    bool failed = false;
    // failed starts as false, so a callback that never ran would fail the check below just as a
    // reported success would.
    peers.StartSession("Pilot", [&](bool ok, const std::string&) { failed = !ok; });
    EXPECT_TRUE(failed);
    const uint8_t bytes[] = {1};
    EXPECT_FALSE(peers.SendToAll(bytes, true));
    EXPECT_TRUE(peers.Players().empty());
}

// A loopback transport of the kind two Apps in one process would use: what one side sends
// arrives at the other's next Poll.
class LoopbackMatch : public MatchService {
public:
    explicit LoopbackMatch(std::string id) : id_(std::move(id)) {}
    static void Join(LoopbackMatch& a, LoopbackMatch& b) {
        a.other_ = &b;
        b.other_ = &a;
        // The join events are queued before any data can be sent, so a receiver hears "a joined"
        // ahead of a's first message.
        a.events_.push_back({true, b.id_, {}});
        b.events_.push_back({true, a.id_, {}});
    }
    bool IsAvailable() const override { return true; }
    bool IsConnected() const override { return other_ != nullptr; }
    bool SendToAll(std::span<const uint8_t> bytes, bool) override {
        if (!other_) return false;
        // The bytes are copied because the span merely borrows the caller's memory, while delivery
        // waits for a later Poll.
        other_->events_.push_back({false, id_, {bytes.begin(), bytes.end()}});
        return true;
    }
    std::vector<SessionPlayer> Players() const override {
        if (!other_) return {};
        return {{other_->id_, "Player " + other_->id_}};
    }
    std::string LocalPlayerId() const override { return id_; }
    // Queues an event for both sides and clears both pointers, using other_ for the last time
    // before it is dropped. A second call finds null and does nothing.
    void Disconnect() override {
        if (!other_) return;
        other_->events_.push_back({true, id_, {}});
        other_->other_ = nullptr;
        events_.push_back({true, other_->id_, {}});
        other_ = nullptr;
    }
    void Poll() override {
        // The queue is taken out whole before any handler runs, so an event that a handler adds to
        // this side waits for the next Poll and can't disturb the loop.
        auto events = std::move(events_);
        events_.clear();
        for (auto& e : events) {
            // The flag reflects the link at poll time, not when the event was queued. That is why
            // the test polls b once after the join and again after the disconnect.
            if (e.connection) NotifyConnection(e.sender, IsConnectedTo(e.sender));
            else DeliverMessage(e.sender, e.bytes);
        }
    }

private:
    struct Event {
        bool connection;
        std::string sender;
        std::vector<uint8_t> bytes;
    };
    bool IsConnectedTo(const std::string& id) const { return other_ && other_->id_ == id; }
    std::string id_;
    LoopbackMatch* other_ = nullptr;
    std::deque<Event> events_;
};

TEST(MatchService, InterfaceCarriesALoopbackTransport) {
    LoopbackMatch a("a");
    LoopbackMatch b("b");
    std::vector<std::string> seenByB;
    b.SetMessageHandler([&](const std::string& sender, std::span<const uint8_t> bytes) {
        seenByB.push_back(sender + ":" + std::string(bytes.begin(), bytes.end()));
    });
    b.SetConnectionHandler([&](const std::string& player, bool connected) {
        seenByB.push_back(player + (connected ? " joined" : " left"));
    });
    MatchService& session = a;  // the game sees only the interface
    LoopbackMatch::Join(a, b);
    const uint8_t hello[] = {'h', 'i'};
    EXPECT_TRUE(session.SendToAll(hello, true));
    EXPECT_TRUE(seenByB.empty()) << "messages wait for the receiver's poll";
    b.Poll();
    EXPECT_EQ(seenByB, (std::vector<std::string>{"a joined", "a:hi"}));
    ASSERT_EQ(session.Players().size(), 1u);
    EXPECT_EQ(session.Players()[0].id, "b");
    session.Disconnect();
    b.Poll();
    EXPECT_EQ(seenByB.back(), "a left");
    EXPECT_FALSE(session.SendToAll(hello, true));
}

}  // namespace
}  // namespace pw
