// Real-time two-player sessions (see services.h): the online match service and the local
// peer-to-peer service. The classes here are the defaults, which report themselves unavailable;
// a transport (for example a loopback joining two Apps in one process) derives and overrides.
//
// A derived service delivers what it receives from Poll() only, through DeliverMessage and
// NotifyConnection, so messages reach the game at a fixed point of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace pw {

struct SessionPlayer {
    std::string id;           // unique within the session
    std::string displayName;
};

// What a match and a peer session share: players, messages and the connection.
class RealtimeSession {
public:
    using ResultCallback = std::function<void(bool ok, const std::string& error)>;
    using MessageCallback = std::function<void(const std::string& senderId, std::span<const uint8_t> bytes)>;
    using ConnectionCallback = std::function<void(const std::string& playerId, bool connected)>;

    virtual ~RealtimeSession() = default;

    virtual bool IsAvailable() const { return false; }
    // True while in a session with at least one other player.
    virtual bool IsConnected() const { return false; }
    // Sends to every other player; `reliable` asks for ordered, guaranteed delivery. False when
    // not connected.
    virtual bool SendToAll(std::span<const uint8_t> bytes, bool reliable);
    // The other players of the session (the local one not included).
    virtual std::vector<SessionPlayer> Players() const { return {}; }
    virtual std::string LocalPlayerId() const { return {}; }
    // Leaves the session; the connection callback then reports each other player gone.
    virtual void Disconnect() {}
    // Delivers received messages and connection changes. Call once per frame.
    virtual void Poll() {}

    void SetMessageHandler(MessageCallback fn) { onMessage_ = std::move(fn); }
    void SetConnectionHandler(ConnectionCallback fn) { onConnection_ = std::move(fn); }

protected:
    void DeliverMessage(const std::string& senderId, std::span<const uint8_t> bytes);
    void NotifyConnection(const std::string& playerId, bool connected);

private:
    MessageCallback onMessage_;
    ConnectionCallback onConnection_;
};

// The online match service: sign in, then be matched with other players.
class MatchService : public RealtimeSession {
public:
    virtual bool IsAuthenticated() const { return false; }
    // Reports the outcome through `done` (the default: at once, a failure).
    virtual void Authenticate(ResultCallback done);
    // Looks for a match of minPlayers..maxPlayers (the local player included); `done` reports
    // when the match is formed or failed (the default: at once, a failure).
    virtual void FindMatch(int minPlayers, int maxPlayers, ResultCallback done);
};

// The local peer-to-peer service: find a nearby device and join it.
class PeerService : public RealtimeSession {
public:
    // Advertises under `displayName` and joins the first peer found; `done` reports the outcome
    // (the default: at once, a failure).
    virtual void StartSession(const std::string& displayName, ResultCallback done);
};

}  // namespace pw
