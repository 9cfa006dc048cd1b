/*
 * Small helpers for the views: they restore the spectator options' defaults, tell which entities
 * belong to the local player, fetch the running match's verified frame, and set renderer
 * properties and tween starts.
 */
#include "online/views/common/ViewHelpers.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/RenderState.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "online/lockstep/session/DefaultRunner.h"
#include "online/simulation/Frame.h"
#include "online/simulation/MatchGame.h"

namespace Corvel::Online {

using namespace Simulation;

void SpectatorViewOptions::ResetStatics() {
    OverviewEnabled = true;
    OverviewInstantZoom = true;
    OverviewSnapDelaySeconds = 0.1f;
    OverviewZoomSeconds = 0.6f;
}

bool LocalPlayerViewUtils::IsLocalViewTarget(const Frame* frame, Entity entity) {
    if (!frame) {
        return false;
    }
    const auto* cheat = frame->TryGetSingleton<CheatControlledByPlayer>();
    // A cheat held by a local player settles the answer for every entity: the controlled one and
    // whatever links to it count, and the player's own entity no longer does unless it is the
    // controlled one. Without a controlled entity the normal checks below run.
    if (cheat && frame->Context().IsLocalPlayer(cheat->PlayerRef) && cheat->ControlledEntity) {
        const auto* link = frame->TryGet<PlayerEntityLink>(entity);
        return entity == cheat->ControlledEntity || (link && link->PlayerEntity == cheat->ControlledEntity);
    }
    if (const auto* link = frame->TryGet<PlayerLink>(entity)) {
        return frame->Context().IsLocalPlayer(link->PlayerRef);
    }
    if (const auto* link = frame->TryGet<PlayerEntityLink>(entity)) {
        return frame->Context().IsLocalPlayer(link->PlayerRef);
    }
    return false;
}

// Null while there is no session runner, so callers must check.
const Frame* LockstepUtils::TryGetVerifiedFrame() {
    const Lockstep::SessionRunner* runner = Lockstep::DefaultRunner::Get();
    return runner ? MatchGame::VerifiedFrame(*runner) : nullptr;
}

void ViewUtils::SetColor(Renderer& renderer, Color color) {
    renderer.Properties().SetColor(ShaderProperty::MainColor, color);
}

void ViewUtils::SetFloat(Renderer& renderer, std::string_view property, float value) {
    renderer.Properties().SetFloat(PropertyId(property), value);
}

void ViewUtils::PlayCountdownCue(std::string_view sound) {
    AudioManager::TryPlay(sound);
    AbstractHapticController::TryPlay(HapticGroups::UiSmallImpact);
}

void ViewUtils::ApplyStartOffset(Tween& tween, float offset) {
    // An offset of 0.5 seeks to 0.5 and plays from there; -0.5 becomes a delay of 0.5, and 0 a
    // delay of zero.
    if (offset > 0.f) {
        tween.Seek(offset).Play();
    } else {
        tween.Delay(-offset);
    }
}

} // namespace Corvel::Online
