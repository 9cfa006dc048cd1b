/*
 * Plays one scale punch of 0.2 on the icon, linked to the node it moves.
 */
#include "meta/events/teambattle/arena/views/TeamBattleIconImpactView.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

void TeamBattleIconImpactView::Impact() {
    Tween::PunchScale(Owner(), Vector3(0.2f), PunchSeconds, /*vibrato=*/10, /*elasticity=*/1.f).Link(Owner());
}

} // namespace Corvel
