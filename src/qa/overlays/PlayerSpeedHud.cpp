/*
 * Keeps a single readout through one shared handle. `Create` only adds the component; `OnWake`
 * claims the handle and builds the panel, while `Destroy` and `OnDestroy` give the handle up. The
 * text is computed from the speed model found at the time of asking, so the readout holds no speed
 * data of its own.
 */
#include "qa/overlays/PlayerSpeedHud.h"

#include "engine/data/Numbers.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "qa/overlays/PlayerSpeedDebugUtils.h"

namespace Corvel {
namespace {

// Returns a reference to the shared handle, so that callers can assign to it as well as read it.
Handle<PlayerSpeedHud>& Current() {
    return Engine::UntilShutdown<Handle<PlayerSpeedHud>>();
}

} // namespace

void PlayerSpeedHud::Create() {
    if (Exists()) {
        return;
    }
    Node& node = Node::Create("PlayerSpeedHud");
    Scenes::KeepAcrossScenes(node);
    node.Add<PlayerSpeedHud>();
}

bool PlayerSpeedHud::Exists() {
    return static_cast<bool>(Current());
}

void PlayerSpeedHud::Destroy() {
    // The handle is emptied before the node is destroyed, so `Exists` is false from here on and a
    // new readout can be created without waiting for the old one's `OnDestroy`.
    if (const Handle<PlayerSpeedHud> hud = std::exchange(Current(), nullptr)) {
        Corvel::Destroy(hud->Owner());
    }
}

Handle<PlayerSpeedHud> PlayerSpeedHud::Instance() {
    return Current();
}

std::string PlayerSpeedHud::DescribeLocalSpeed() {
    const Handle<PlayerSpeedModel> model = PlayerSpeedDebugUtils::TryGetLocalSpeedModel();
    if (!model) {
        return "Speed: N/A";
    }
    std::string text;
    text.reserve(64);
    text += "Speed: " + Numbers::Format(model->GetLinearSpeed(), "F1");
    // A ceiling of 0 or less means that there is no cap and reads "Uncapped".
    text += "\nSpeed Cap: " +
            (model->AdditionalSpeedCeiling > 0.f ? Numbers::Format(model->AdditionalSpeedCeiling, "F1") : "Uncapped");
    text += "\nBase: " + Numbers::Format(model->BaseLinearSpeed, "F1");
    text += "\nAdditive: " + Numbers::Format(model->AdditiveLinearSpeed, "F1");
    text += "\nMultiplier: " + Numbers::Format(model->LinearMultiplier(), "F2");
    return text;
}

void PlayerSpeedHud::OnWake() {
    // A second instance removes its own node and returns before it claims the handle or builds a
    // panel.
    if (Current() && Current().Get() != this) {
        Corvel::Destroy(Owner());
        return;
    }
    Current() = this;
    // Below the match's progress bar and counters, which the top corner would hide.
    constexpr float Top = 440.f;
    BuildPanel(
        "PlayerSpeedHud", Corner::TopLeft,
        {.Width = PANEL_WIDTH, .FontSize = FONT_SIZE, .Padding = PANEL_PADDING / 2.f, .Opacity = 0.75f, .Top = Top});
}

void PlayerSpeedHud::OnDestroy() {
    // Only the holder clears the handle; otherwise a duplicate's removal would make the live
    // readout unreachable.
    if (Current().Get() == this) {
        Current() = nullptr;
    }
}

} // namespace Corvel
