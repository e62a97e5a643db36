// The local score table of a scene: its boards (one per track, from the game catalogue). The
// carrier replaces `boards` after a game scene loads; the modes submit through it (later).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

// One score board: a track's name, local board id, platform leaderboard id, and whether it holds
// times (lower is better).
struct scoreBoard {
    std::string name;
    int boardId = 0;
    std::string gameCenter_ID;
    bool times = false;

    scoreBoard() = default;
    scoreBoard(std::string s_name, int s_id, std::string g_id, bool s_times)
        : name(std::move(s_name)), boardId(s_id), gameCenter_ID(std::move(g_id)), times(s_times) {}

    static void Reflect(TypeBuilder<scoreBoard>& t) {
        t.Field("name", &scoreBoard::name);
        t.Field("boardId", &scoreBoard::boardId);
        t.Field("gameCenter_ID", &scoreBoard::gameCenter_ID);
        t.Field("times", &scoreBoard::times);
    }
};

class SubmitLocalScore final : public Behaviour {
public:
    std::vector<scoreBoard> boards;

    static void Reflect(TypeBuilder<SubmitLocalScore>& t) { t.Field("boards", &SubmitLocalScore::boards); }
};

}  // namespace pw
