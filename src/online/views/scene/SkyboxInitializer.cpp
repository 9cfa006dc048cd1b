/*
 * Recolours the sea's renderers through their property blocks and scales the background with the
 * camera. A spawn event starts a wait for a verified frame, from which the local player's team
 * picks the gradient; a team's win applies that team's results gradient. Both end in Apply, which
 * saves each renderer's properties before it first changes them. OnDestroy writes those properties
 * and the background's scale back.
 */
#include "online/views/scene/SkyboxInitializer.h"

#include "core/camera/MainCameraController.h"
#include "engine/async/Waits.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "online/lobby/PartyPlayground.h"
#include "online/simulation/Frame.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/views/kit/LockstepMatchRunner.h"

namespace Corvel::Online {

using namespace Simulation;

void SkyboxInitializer::OnWake() {
    Subscribe();
}

void SkyboxInitializer::Subscribe() {
    // This runs on waking and again on every update, so it does nothing once subscribed and tries
    // again while there is no runner yet.
    if (!_subscriptions.empty() || !_runner.TryGet()) {
        return;
    }
    Lockstep::EventDispatcher& events = _runner->Events();
    _subscriptions.push_back(events.Subscribe<EventOnPlayerSpawn>([this](const EventOnPlayerSpawn& spawn) {
        const Frame* verified = _runner->VerifiedFrame();
        if (!_isInitialized && verified) {
            // The event comes for other players too, so several of these waits can run at once.
            // The token ends them when the component is destroyed.
            SetSkyboxColors(spawn.Player, verified->Number(), _lifetime.Token()).Forget();
        }
    }));
    _subscriptions.push_back(events.Subscribe<EventOnTeamWon>([this](const EventOnTeamWon& won) {
        if (const TeamTheme* theme = TeamColors::Theme() ? TeamColors::Theme()->TryGetTeam(won.TeamId) : nullptr) {
            Apply(theme->ResultsGradient, theme->BorderTexture);
        }
    }));
}

Task<> SkyboxInitializer::SetSkyboxColors(Simulation::Entity player, int tick, CancellationToken token) {
    while (true) {
        // A missing runner or verified frame counts as not there yet, and the loop looks again on
        // the next frame.
        const Frame* verified = _runner.TryGet() ? _runner->VerifiedFrame() : nullptr;
        if (verified && verified->Number() >= tick) {
            break;
        }
        co_await Wait::NextFrame(token);
    }
    const Frame& frame = *_runner->VerifiedFrame();
    const auto* link = frame.TryGet<PlayerLink>(player);
    // Checked after the wait, since another spawn may have finished in the meantime. A player who
    // is not local leaves the flag unset, so the local one can still be coloured later.
    if (_isInitialized || !link || !frame.Context().IsLocalPlayer(link->PlayerRef)) {
        co_return;
    }
    const auto* team = frame.TryGet<PlayerTeam>(player);
    const TeamTheme* theme = team && TeamUtils::UsesTeamRules(frame) && TeamColors::Theme()
                                 ? TeamColors::Theme()->TryGetTeam(team->TeamId)
                                 : nullptr;
    if (theme) {
        Apply(theme->Gradient, theme->BorderTexture);
    } else {
        Apply(Defaults, DefaultBorderTexture);
    }
    // The defaults count as initialized too, so later spawns change nothing. A team's win does not
    // look at this flag and can still recolour the sea.
    _isInitialized = true;
}

void SkyboxInitializer::Apply(const SkyboxGradient& gradient, const Ref<Texture>& border) {
    const auto& camera = _camera.TryGet();
    if (!camera) {
        return;
    }
    for (const Handle<Renderer>& sea : camera->Background()->GetAllInChildren<Renderer>(Search::IncludeInactive)) {
        // Saved once per renderer. Saving again on the winners' colours would keep the team's
        // colours as if they were the original ones.
        if (std::ranges::none_of(_saved, [&](const auto& saved) { return saved.first == sea; })) {
            _saved.emplace_back(sea, sea->Properties());
        }
        PropertyBlock& properties = sea->Properties();
        properties.SetColor("_ColorTop", gradient.TopColor);
        properties.SetColor("_ColorMid", gradient.MiddleColor);
        properties.SetColor("_ColorBot", gradient.BottomColor);
    }
    _shown = gradient;
    // Without a border texture the playground keeps the one it has.
    if (const auto playground = ServiceController::TryGet<PartyPlayground>(); playground && border) {
        playground->SetBorderTexture(border);
    }
}

void SkyboxInitializer::OnUpdate() {
    Subscribe();
    FitToCamera();
}

void SkyboxInitializer::FitToCamera() {
    const auto& controller = _camera.TryGet();
    const Handle<Camera> camera = controller ? controller->GetCamera() : nullptr;
    if (!camera || !controller->Background()) {
        return;
    }
    // With the minimum at 20, a camera size of 30 scales the sea by 1.5, and a size of 15 counts
    // as 20 and leaves it at 1.
    const float size = std::max(camera->OrthographicSize(), MinOrthoSizeFit);
    if (Math::Approximately(size, _lastOrthographicSize)) {
        return;
    }
    Node& background = *controller->Background();
    if (!_savedBackgroundScale) {
        _savedBackgroundScale = background.LocalScale();
    }
    // Scales from the saved value and not from the current one, or each change of zoom would
    // multiply onto the last.
    background.SetLocalScale(*_savedBackgroundScale * (size / MinOrthoSizeFit));
    _lastOrthographicSize = size;
}

void SkyboxInitializer::OnDestroy() {
    _lifetime.Cancel();
    _subscriptions.clear();
    for (auto& [renderer, properties] : _saved) {
        // A renderer may be gone before this component is, so its handle is checked first.
        if (renderer) {
            renderer->Properties() = properties;
        }
    }
    _saved.clear();
    const auto& controller = _camera.TryGet();
    if (controller && controller->Background() && _savedBackgroundScale) {
        controller->Background()->SetLocalScale(*_savedBackgroundScale);
    }
}

} // namespace Corvel::Online
