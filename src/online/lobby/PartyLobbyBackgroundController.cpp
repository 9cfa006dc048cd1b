/*
 * Keeps one backdrop on screen for the party's mode, and a load handle for each mode asked for.
 * Enabling shows the selected mode's picture at once through Show; later changes go through
 * TransitionBackgrounds, which waits for the load and fades the old picture out over the new one.
 * Both get handles from TryGetHandle and pictures from Create. Handles stay in _handles until
 * ReleaseUnusedHandles finds them neither selected nor shown, and it leaves them alone while the
 * mode list is open.
 */
#include "online/lobby/PartyLobbyBackgroundController.h"

#include "appservices/audio/AudioManager.h"
#include "core/logging/VandorLogger.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Enum.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "online/lobby/modes/PartyModeDropdownPanelView.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "online/lobby/modes/PartyModeTheme.h"
#include "online/party/GameModeConfig.h"
#include "online/party/GameModeUtils.h"
#include "online/party/PartyModeService.h"
#include "ui/layout/LayoutHelpers.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr const char* ControllerName = "PartyLobbyBackgroundController";

} // namespace

void PartyLobbyBackgroundController::OnEnable() {
    if (!_partyModeService.TryGet() || !_selector.TryGet()) {
        return;
    }
    _selector->OnGameModeChanged.Subscribe(this, &PartyLobbyBackgroundController::OnModeChanged);
    if (ModeDropdownPanel) {
        ModeDropdownPanel->OpenStateChanged.Subscribe(this,
                                                      &PartyLobbyBackgroundController::HandleModeDropdownOpenChanged);
    }
    _subscribed = true;
    Show(_selector->CurrentGameMode());
}

void PartyLobbyBackgroundController::OnDisable() {
    // The flag is cleared as it is read. An OnEnable that returned early for want of a service has
    // subscribed nothing, so there is nothing to undo.
    if (!std::exchange(_subscribed, false)) {
        return;
    }
    if (ModeDropdownPanel) {
        ModeDropdownPanel->OpenStateChanged.Unsubscribe(this,
                                                        &PartyLobbyBackgroundController::HandleModeDropdownOpenChanged);
    }
    if (_selector.TryGet()) {
        _selector->OnGameModeChanged.Unsubscribe(this, &PartyLobbyBackgroundController::OnModeChanged);
    }
}

void PartyLobbyBackgroundController::Show(MultiplayerGameMode mode) {
    if (_current && _current->Mode == mode) {
        return;
    }
    // The old picture goes before the new one is loaded, so if that load fails there is no
    // backdrop and _current stays empty.
    DestroyBackground(_current);
    _current.reset();
    if (const auto* handle = TryGetHandle(mode)) {
        // Blocks until the load is done, unlike the transition, which waits across frames.
        handle->WaitForCompletion();
        _current = Create(mode, *handle);
    }
}

const AssetHandle<TemplateAsset>* PartyLobbyBackgroundController::TryGetHandle(MultiplayerGameMode mode) {
    // A mode already asked for keeps its one load, finished or not.
    if (const auto found = _handles.find(mode); found != _handles.end()) {
        return &found->second;
    }
    const auto reference = Theme ? Theme->GetLobbyBackground(mode) : std::nullopt;
    if (!reference || !reference->RuntimeKeyIsValid() || !Assets::Contains(reference->RuntimeKey)) {
        VandorLogger::LogError(fmt::format("[{}] No lobby background set for {}.", ControllerName, Enum::Name(mode)),
                               LogCategory::Multiplayer);
        return nullptr;
    }
    // The pointer leads into the map: adding other modes leaves it good, erasing this mode's entry
    // doesn't.
    return &_handles.emplace(mode, Assets::LoadAsync<TemplateAsset>(*reference)).first->second;
}

std::optional<PartyLobbyBackgroundController::ModeBackground>
PartyLobbyBackgroundController::Create(MultiplayerGameMode mode, const AssetHandle<TemplateAsset>& handle) {
    const Ref<TemplateAsset> asset = handle.Status() == AssetStatus::Succeeded ? handle.Result() : nullptr;
    if (!asset || !DefaultRoot) {
        // This erases the map entry, so a later request starts a fresh load. The handle parameter
        // can refer to that very entry, as it does when called from Show, and must not be read
        // after this. A missing DefaultRoot ends here too, even if the asset loaded.
        ReleaseFailedHandle(mode);
        return std::nullopt;
    }
    Node& background = asset->Instantiate(*DefaultRoot);
    // Placed behind its siblings, so that an outgoing picture still covers the new one until it
    // fades.
    background.SetAsFirstSibling();
    if (const auto envelope = background.Get<EnvelopeScaleToParent>()) {
        const auto parent = DefaultRoot->Get<RectTransform>();
        envelope->Parent = parent;
    }
    return ModeBackground{mode, background};
}

void PartyLobbyBackgroundController::ReleaseFailedHandle(MultiplayerGameMode mode) {
    if (const auto found = _handles.find(mode); found != _handles.end()) {
        found->second.Release();
        _handles.erase(found);
    }
    VandorLogger::LogError(
        fmt::format("[{}] Failed to load the lobby background for {}.", ControllerName, Enum::Name(mode)),
        LogCategory::Multiplayer);
}

void PartyLobbyBackgroundController::DestroyBackground(const std::optional<ModeBackground>& background) {
    if (background && background->Background) {
        Destroy(*background->Background);
    }
}

Task<> PartyLobbyBackgroundController::TransitionBackgrounds(MultiplayerGameMode mode) {
    const CancellationToken token = InitMainTokenSource();
    std::optional<ModeBackground> created;
    std::optional<ModeBackground> outgoing;
    try {
        co_await NextFrame(token);
        // Read after the wait, so that it is the picture standing by then, not the one at the time
        // of the call.
        outgoing = _current;
        // If the wanted mode is already on screen, as when the player switches away and back
        // before the other picture has loaded, nothing is created and only the cleanup below runs.
        const auto* handle = outgoing && outgoing->Mode == mode ? nullptr : TryGetHandle(mode);
        // A copy of the handle, since the map entry can be erased while this waits.
        const AssetHandle<TemplateAsset> load = handle ? *handle : AssetHandle<TemplateAsset>{};
        if (load.IsValid() && !load.IsDone()) {
            co_await WaitUntil([load] { return load.IsDone(); }, token);
        }
        created = load.IsValid() ? Create(mode, load) : std::nullopt;
        if (created && outgoing) {
            co_await NextFrame(token);
            co_await NextFrame(token);
            StartLeaving(*outgoing->Background);
            co_await WaitUntil([this] { return !_transitionAnimation.IsActive(); }, token);
        }
    } catch (const OperationCancelled&) {
    }
    if (IsDisposed()) {
        co_return;
    }
    // Reached after a cancellation as well. If the new picture was already made, the swap is
    // finished here: the animation jumps to its end, the old picture is destroyed and the new one
    // becomes _current. If none was made, the old one stays.
    _transitionAnimation.Complete();
    if (created) {
        DestroyBackground(outgoing);
        _current = created;
    }
    ReleaseUnusedHandles();
}

/// The old picture swells and fades away over the new one.
void PartyLobbyBackgroundController::StartLeaving(Node& leaving) {
    if (TransitionBackgroundRoot) {
        // Keeps its place and size on screen although its parent changes.
        leaving.SetParent(TransitionBackgroundRoot, /*keepWorldPose=*/true);
    }
    if (_audioManager.TryGet()) {
        _audioManager->Play("MultiplayerSwitchMode");
    }
    const auto group = leaving.Get<CanvasGroup>();
    CanvasGroup& fade = group ? *group : leaving.Add<CanvasGroup>();
    _transitionAnimation = Tween::Sequence()
                               .Append(Tween::Scale(leaving, 1.15f, TransitionSeconds).Ease(Ease::InSine))
                               .Join(Tween::Fade(fade, 0.f, TransitionSeconds))
                               .Unscaled();
}

void PartyLobbyBackgroundController::HandleModeDropdownOpenChanged(bool open) {
    // Set before the release below, which does nothing while the flag is true.
    _modeDropdownOpen = open;
    if (!open) {
        ReleaseUnusedHandles();
        return;
    }
    std::vector<const GameModeConfig*> modes;
    GameModeUtils::FillEnabledModesByPriority(modes);
    for (const GameModeConfig* config : modes) {
        // Called for the load it starts and stores in _handles; the result isn't needed here.
        TryGetHandle(config->GameMode);
    }
}

void PartyLobbyBackgroundController::ReleaseUnusedHandles() {
    if (_modeDropdownOpen || !_partyModeService.TryGet() || !_selector.TryGet()) {
        return;
    }
    const MultiplayerGameMode selected = _selector->CurrentGameMode();
    for (auto it = _handles.begin(); it != _handles.end();) {
        // Selected and shown can differ during a transition: with TeamBattle selected while
        // PaintBrawl is still on screen, both handles stay. The call at the transition's end then
        // finds TeamBattle in _current and lets PaintBrawl's go.
        if (it->first != selected && (!_current || it->first != _current->Mode)) {
            it->second.Release();
            it = _handles.erase(it);
        } else {
            ++it;
        }
    }
}

void PartyLobbyBackgroundController::OnDispose() {
    for (auto& [mode, handle] : _handles) {
        handle.Release();
    }
    _handles.clear();
    _current.reset();
}

} // namespace Corvel
