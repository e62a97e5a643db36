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
        PW_FIELD(t, name);
        PW_FIELD(t, boardId);
        PW_FIELD(t, gameCenter_ID);
        PW_FIELD(t, times);
    }
};

class SubmitLocalScore final : public Behaviour {
public:
    std::vector<scoreBoard> boards;

    static void Reflect(TypeBuilder<SubmitLocalScore>& t) { PW_FIELD(t, boards); }
};

}  // namespace pw
