#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class Button;
struct CachedPlayerData;
class CanvasGroup;
class FriendsService;
class Image;
class Label;
class MultiplayerRoomService;
class NakamaService;
class PartyModeService;
class PlayerAvatar;
class RectTransform;
class RoomClient;
struct RoomPlayer;

namespace Backend {
struct PlayerData;
} // namespace Backend

/// One member of the party on the not-all-ready sheet: avatar, name, host badge and whether they are ready.
class PartyPlayerCell final : public Component {
public:
    static Ref<PartyPlayerCell> Build(Node& parent);

    Color ReadyBgColor = Color::Hex(0xDDF7E2);
    Color ReadyWaveColor = Color::Hex(0x4FD167);
    Color ReadyTextColor = Color::Hex(0x2B9A43);
    Color NotReadyBgColor = Color::Hex(0xE9EEFA);
    Color NotReadyWaveColor = Color::Hex(0xA9B2CE);
    Color NotReadyTextColor = Color::Hex(0x66709A);
    Color BetweenGamesTint{0.f, 0.f, 0.f, 0.6f};

    void SetPlayer(const std::string& skinId, const std::string& outfitId, const std::string& displayName,
                   const std::string& userId, bool isReady, bool isHost, bool isLocalPlayer, bool isBetweenGames);
    void SetBetweenGamesVisual(bool active);
    const std::string& UserId() const { return _userId; }
    const Handle<Label>& NameText() const { return _nameText; }

private:
    void OnDestroy() override { _loadingSpinTween.Kill(); }

    Handle<PlayerAvatar> _avatar;
    Handle<Label> _nameText;
    Handle<Label> _statusText;
    Handle<Node> _checkmark;
    Handle<Node> _hostBadge;
    Handle<Image> _bgImage;
    Handle<Image> _waveImage;
    Handle<Node> _loadingIcon;
    Tween _loadingSpinTween;
    std::string _userId;
};

/// Asks the host whether to start while some guests are not ready: a sheet of every member, refreshed each second,
/// with a start-anyway button. Opening it pings the guests.
class NotAllReadyPopup final : public AsyncBehaviour {
public:
    static constexpr float SlideSeconds = 0.2f;
    static constexpr float PollSeconds = 1.f;

    static Ref<NotAllReadyPopup> Build(Node& parent);

    /// True to start, false to stay in the lobby. Requests made while one is pending share its answer.
    Task<bool> GetStartConfirmation();
    /// A pending answer becomes false.
    void Close(bool force);
    void StartAnyway();
    void CloseButtonClicked();
    /// A pending answer is cancelled, and the polling stops.
    void CancelCurrentTask();

    bool IsAllReady(const RoomClient* client) const;
    int NonReadyPlayersCount(const RoomClient* client) const;
    static bool IsPlayerReady(const RoomPlayer& player);
    static std::string TryGetSkinId(const RoomPlayer& player);
    static std::string TryGetOutfitId(const RoomPlayer& player);

    bool IsShown() const;
    bool HasPendingAnswer() const { return _confirmationTaskSource.has_value(); }
    const std::vector<Handle<PartyPlayerCell>>& Cells() const { return _cells; }

private:
    /// What a card shows of a member: the look they wear and the name they go by.
    struct CardLook {
        std::string SkinId;
        std::string OutfitId;
        std::string Name;

        bool IsComplete() const { return !SkinId.empty() && !Name.empty(); }
        /// Fills what is still missing.
        void FillFrom(const Backend::PlayerData& profile);
        void FillFrom(const CachedPlayerData& cached);
    };

    void OnEnable() override;
    void OnDisable() override;
    Task<> PollAsync(CancellationToken token);
    void RefreshCards();
    void ShowRoomMembers();
    /// Players who left for the match's end and are expected back, shown as between games.
    void ShowReturningPlayers();
    CardLook LookOfMember(const RoomPlayer& player) const;
    CardLook LookOfReturningPlayer(const std::string& userId) const;
    const Backend::PlayerData* FriendProfile(const std::string& userId) const;
    Handle<PartyPlayerCell> TakeCard(const std::string& userId);
    void DeactivateCards();
    /// Makes the sheet as tall as its title, buttons and that many cards need, within the screen, and moves it to its
    /// place of rest.
    void FitSheet(int cards);
    void Show();
    void Answer(bool value);
    const RoomClient* Client() const;
    std::string LocalUserId() const;

    Handle<Node> _cardContainer;
    Handle<Button> _startAnywayButton;
    Handle<Button> _noThanksView;
    Handle<CanvasGroup> _containerCanvasGroup;
    Handle<RectTransform> _contentRect;
    std::vector<Handle<PartyPlayerCell>> _cells;
    std::optional<CompletionSource<bool>> _confirmationTaskSource;
    Tween _slide;
    Tween _fade;
    float _restY = 0.f;
    float _sheetHeight = 0.f;
    CachedService<MultiplayerRoomService> _rooms;
    CachedService<NakamaService> _nakama;
    CachedService<PartyModeService> _party;
    CachedService<FriendsService> _friends;
};

/// On a guest's lobby, draws the eye to the ready button while the host asks, or after a while without a touch, until
/// the guest is ready.
class ReadyPingHandler final : public Component {
public:
    float IdleTimeout = 5.f;
    /// The attention effect; it bounces while it runs.
    Handle<Node> Target;

    void Activate(bool isHost);
    void Deactivate();
    void SetHostPingActive(bool active);
    void SetLocalReady(bool ready);
    void SetIsHost(bool isHost);
    bool ShouldAnimate() const;
    bool IsAnimating() const { return _animation.IsActive(); }

private:
    void OnUpdate() override;
    void UpdateAnimation();

    CachedService<MultiplayerRoomService> _rooms;
    Tween _animation;
    bool _isActive = false;
    bool _isHost = false;
    bool _isLocalReady = false;
    bool _hostPingActive = false;
    bool _isIdlePinging = false;
    float _idleTimer = 0.f;
};

} // namespace Corvel
