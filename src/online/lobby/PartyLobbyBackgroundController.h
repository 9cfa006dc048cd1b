#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/assets/AssetHandle.h"
#include "engine/tween/Tween.h"
#include "online/party/MultiplayerGameMode.h"

#include <map>
#include <optional>

namespace Corvel {

class AudioManager;
class PartyModeDropdownPanelView;
class PartyModeSelector;
class PartyModeService;
class PartyModeTheme;
class TemplateAsset;

/// The lobby's backdrop: the picture of the party's mode. It changes with a transition when the mode does, and loads
/// every mode's picture while the list of modes is open.
class PartyLobbyBackgroundController final : public AsyncBehaviour {
public:
    static constexpr float TransitionSeconds = 0.45f;

    struct ModeBackground {
        MultiplayerGameMode Mode = MultiplayerGameMode::PaintBrawl;
        Handle<Node> Background;
    };

    /// The backdrops of the modes, as templates by key.
    static void RegisterBackdrops();

    const PartyModeTheme* Theme = nullptr;
    Handle<PartyModeDropdownPanelView> ModeDropdownPanel;
    /// Where the outgoing picture goes while it leaves.
    Handle<Node> TransitionBackgroundRoot;
    /// Where the pictures live.
    Handle<Node> DefaultRoot;

    void Show(MultiplayerGameMode mode);
    const std::optional<ModeBackground>& Current() const { return _current; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDispose() override;
    void OnModeChanged(MultiplayerGameMode mode) { TransitionBackgrounds(mode).Forget(); }
    Task<> TransitionBackgrounds(MultiplayerGameMode mode);
    void StartLeaving(Node& leaving);
    void HandleModeDropdownOpenChanged(bool open);
    void ReleaseUnusedHandles();
    const AssetHandle<TemplateAsset>* TryGetHandle(MultiplayerGameMode mode);
    std::optional<ModeBackground> Create(MultiplayerGameMode mode, const AssetHandle<TemplateAsset>& handle);
    void ReleaseFailedHandle(MultiplayerGameMode mode);
    static void DestroyBackground(const std::optional<ModeBackground>& background);

    CachedService<AudioManager> _audioManager;
    CachedService<PartyModeService> _partyModeService;
    CachedService<PartyModeSelector> _selector;
    std::map<MultiplayerGameMode, AssetHandle<TemplateAsset>> _handles;
    std::optional<ModeBackground> _current;
    bool _modeDropdownOpen = false;
    bool _subscribed = false;
    Tween _transitionAnimation;
};

} // namespace Corvel
