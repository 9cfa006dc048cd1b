#pragma once

#include "core/assets/AssetsProvider.h"
#include "core/async/AsyncBehaviour.h"
#include "core/camera/UiCameraController.h"
#include "core/services/CachedService.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"
#include "online/lobby/pedestals/PartyPlayerState.h"
#include "online/lobby/pedestals/StandingCharacter.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

namespace Kit {
class Plate;
}
class AudioManager;
class Image;
class ParticleImage;
class PartyPlayerInfoView;
class PedestalClickHandler;
class SkinModel;
class SkinView;

/// Plays a pedestal's moves as an animator's triggers would: "Join", "Reset", "Leave", "Ready", "NotReady", "Search".
/// It keeps the triggers that were set since the last reset.
class PartyPedestalAnimator final : public Component {
public:
    static constexpr const char* ReadyState = "PartyPadestalReady";

    Handle<Node> Body;
    Handle<Image> Top;
    Handle<Node> Stand;

    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    /// Jumps to a point of a named state: the end of the ready glow at 1.
    void Play(std::string_view state, float normalizedTime);
    const std::vector<std::string>& Triggers() const { return _triggers; }

private:
    std::vector<std::string> _triggers;
    /// The stand's scale.
    Tween _motion;
    /// The body's ready punch.
    Tween _punch;
    Tween _glow;
};

/// One place in the lobby: a slab on which a party member stands, with the player's label above it. The lobby screen
/// decides who stands here and in which state; the pedestal shows it.
class PartyPedestal final : public AsyncBehaviour {
public:
    static constexpr const char* DefaultPendingLayerName = "FrontRow";
    /// The layer of characters between games, which the lobby shows as silhouettes; "UI" is the interface's.
    static constexpr int FrontRowLayer = UiCameraController::FrontRowLayer;
    static constexpr const char* UiLayerName = "UI";

    /// `height` is about that of the character that stands on it.
    /// A pedestal with its character and the label above, for a character `height` tall, stands this many times
    /// that height.
    static constexpr float HeightPerCharacter = 1.7f;
    static Ref<PartyPedestal> Build(Node& parent, std::string name, float height, int sortingOrder);

    Event<Handle<PartyPedestal>> OnStateChanged;

    /// How many pedestals show a player between games, over all of them.
    static int PendingCount() { return _pendingCount; }
    static Event<int>& OnPendingCountChanged();
    /// When the game starts.
    static void ResetPendingCount();

    const std::string& UserId() const { return _userId; }
    bool IsBot = false;
    PartyPlayerState CurrentState() const { return _currentState; }

    void SetState(PartyPlayerState state);
    /// Loads the character only when the skin or the outfit changed.
    void SetData(const std::string& playerName, const std::string& userId, const Handle<SkinModel>& skinModel,
                 const std::string& outfitId);
    void SetHost(bool isHost);
    void Reset();
    void ForceHide() { Reset(); }
    void ForceHideSkinFx();

    /// The volume of the join sound: full beside the local player, silent eight units away.
    float ProximityVolume() const;

    const Handle<PartyPedestalAnimator>& Animator() const { return _animator; }
    const Handle<PartyPlayerInfoView>& InfoView() const { return _characterInfoView; }
    const Handle<PedestalClickHandler>& ClickHandler() const { return _pedestalClickHandler; }
    const Handle<SkinView>& CharacterRoot() const { return _character.View; }
    const Handle<Node>& HostLabel() const { return _hostLabel; }
    bool IsHostLabelReady() const { return _hostLabelReady; }
    bool IsBreathing() const { return _breathingTween.IsActive(); }
    /// Where the anchor of the local player's pedestal is, for the join sound.
    Handle<Node> ProximityLocal;

private:
    friend class PartyPedestalTestAccess;

    void OnStart() override;
    void OnDispose() override;
    Task<> LoadCharacterAsync(Handle<SkinModel> skinModel, std::string outfitId);
    void RemoveCharacter();
    void ApplyBetweenGamesPose(bool on);
    void StopBreathing();
    void SetHostLabelMaterial(bool ready);
    void ShowRays(bool shown);
    /// The animator's trigger, the search or pending icon and the host label's face for the new state.
    void PlayTransition(PartyPlayerState previous, PartyPlayerState state);
    void Trigger(std::string_view name);
    void ShowIcons(bool search, bool pending);

    static inline int _pendingCount = 0;

    Handle<Node> _characterContainer;
    StandingCharacter _character;
    Handle<SkinModel> _skinModel;
    std::string _outfitId;
    Handle<PartyPlayerInfoView> _characterInfoView;
    Handle<Node> _hostLabel;
    Handle<Kit::Plate> _hostLabelFace;
    bool _hostLabelReady = false;
    Handle<PartyPedestalAnimator> _animator;
    Handle<ParticleImage> _raysParticleSystem;
    Handle<Node> _rays;
    Handle<Node> _searchIcon;
    Handle<Node> _pendingIcon;
    Handle<Node> _proximityRoot;
    Handle<PedestalClickHandler> _pedestalClickHandler;
    std::string _pendingLayerName = DefaultPendingLayerName;
    Tween _breathingTween;
    CachedService<AudioManager> _audio;
    std::string _userId;
    PartyPlayerState _currentState = PartyPlayerState::Default;
    int _sortingOrder = 0;
};

} // namespace Corvel
