#pragma once

#include "appservices/audio/AudioTickingController.h"
#include "meta/levelend/BaseLevelEndScreenView.h"

namespace Corvel {

namespace Kit {
class Plate;
}

class AutoStartButtonView;
class CountryView;
class LevelEndPrizesView;
class MissionsLevelEndView;
class ParticleImage;
class RewardMultiplierView;

/// The screen after a match on the world map: the country fills with the paint just earned, then come the prizes.
class LevelEndScreenView final : public BaseLevelEndScreenView {
public:
    static Ref<LevelEndScreenView> Build(Node& parent);

    /// False when the next game may not start by itself.
    bool ShowAutoNextGame(float duration);
    void PauseAutoStart() override;
    void ResetAutoStartTimer();

    void PlayHide() override;
    Placement RewardMultiplierPlacement() const override;
    Handle<Node> RewardMultiplierAnchor() const override;
    void OnRewardMultiplierSelected(int index) override;
    Task<> MultiplyPrizes(int index, CancellationToken token) override;
    void ResetRewardMultiplier() override;

private:
    /// Where the island's stage begins, under the heading.
    static constexpr float StageTop = 600.f;

    void BuildHeading(Node& parent);
    void BuildIsland(Node& parent);
    void BuildRewards(Node& parent);

    void OnWake() override;
    void OnOpened() override;
    void OnClosed() override;
    Task<> Play(CancellationToken token) override;
    void HandleSkip() override;
    bool HasPrizesToClaim() const override;

    void OnLateUpdate() override;
    void ResetView();
    void SetRoomUnderIsland(float room) const;
    void ShowPercent(float percent);
    Task<> FillCountry(CancellationToken token);
    Task<> Conclude(CancellationToken token);
    void CelebrateFullCountry();
    void ShowOverfill();
    Task<> OfferPrizes(CancellationToken token);
    void Claim();
    /// Shows what was claimed, for a moment while it `lingers`, and then goes on.
    Task<> FinishClaim(CancellationToken token, bool lingers);
    /// Where a claim leads: to the next game where one is offered, unless Escape claimed; else on.
    void EndClaim();
    void OnCountdownCompleted(bool pressed);
    Task<> StartNextGame(bool pressed, CancellationToken token);

    Handle<Label> _title;
    Handle<Kit::Plate> _barFill;
    Handle<Label> _percent;
    Handle<Label> _painted;
    Handle<Label> _kills;
    Handle<Label> _best;
    Handle<RectTransform> _stage;
    Handle<CountryView> _countryView;
    Handle<Node> _rays;
    Handle<Label> _gain;
    Handle<Node> _stamp;
    Handle<Label> _stampText;
    Handle<Node> _overfill;
    Handle<Label> _overfillText;
    Handle<ParticleImage> _confetti;
    Handle<Node> _rewards;
    Handle<LevelEndPrizesView> _prizes;
    Handle<Node> _choices;
    Handle<RewardMultiplierView> _multiplier;
    Handle<UIButtonView> _claimButton;
    Handle<AutoStartButtonView> _autoStart;
    Handle<MissionsLevelEndView> _missions;
    AudioTickingController _countTicks{"Country_Points_Count"};
    /// Where the words around the island stand when the screen is no taller than it is laid out for.
    Vector2 _gainAt{0.f};
    Vector2 _stampAt{0.f};
    Vector2 _overfillAt{0.f};
    /// The prizes were claimed by Escape, which leaves for the menu rather than for the next game.
    bool _leavesAfterClaim = false;
};

} // namespace Corvel
