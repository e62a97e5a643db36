/*
 * Passes a trigger entry on as a message, without checking what entered.
 */
#include "game/combat/zeppelin_path_node.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace pw {

void ZeppelinPathNode::OnTriggerEnter(Collider& other) { other.GetGameObject().SendMessage("NextPathTarget"); }

}  // namespace pw
