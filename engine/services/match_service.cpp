/*
 * Default behaviour of the session classes: requests fail at once through their callback, and two
 * protected helpers pass a derived transport's events to the game's handlers.
 */
#include "engine/services/match_service.h"

namespace pw {

bool RealtimeSession::SendToAll(std::span<const uint8_t>, bool) { return false; }

void RealtimeSession::DeliverMessage(const std::string& senderId, std::span<const uint8_t> bytes) {
    // Calls a copy, so a handler may replace or clear itself while it runs.
    if (auto fn = onMessage_) fn(senderId, bytes);
}

void RealtimeSession::NotifyConnection(const std::string& playerId, bool connected) {
    if (auto fn = onConnection_) fn(playerId, connected);
}

void MatchService::Authenticate(ResultCallback done) {
    if (done) done(false, "match service unavailable");
}

void MatchService::FindMatch(int, int, ResultCallback done) {
    if (done) done(false, "match service unavailable");
}

void PeerService::StartSession(const std::string&, ResultCallback done) {
    if (done) done(false, "peer service unavailable");
}

}  // namespace pw
