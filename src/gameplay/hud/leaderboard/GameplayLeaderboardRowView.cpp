/*
 * Shows one player in a leaderboard row and celebrates the local player's climb. Activate copies
 * the feature settings into members that Fill, SetRank and the colour code read, so it has to run
 * before a row is filled. Fill then takes the player and updates the share only when it has
 * changed, while SetRank picks the rank's markers. The celebrations go by the player of the last
 * Fill, so a row must be filled before they are played.
 */
#include "gameplay/hud/leaderboard/GameplayLeaderboardRowView.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Scalar.h"
#include "engine/particles/ParticleImage.h"
#include "engine/platform/Locale.h"
#include "engine/text/Label.h"
#include "engine/text/TextFit.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"
#include "features/FeatureConfiguration.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/HudMotion.h"
#include "gameplay/hud/config/GameplayRankingConfig.h"
#include "gameplay/hud/config/HudConditions.h"
#include "gameplay/hud/leaderboard/RankBadge.h"
#include "gameplay/hud/leaderboard/RankUpHighlightVfx.h"
#include "gameplay/match/PlayerDataModel.h"
#include "gameplay/match/config/CrownProgressionConfig.h"
#include "gameplay/match/player/Player.h"
#include "meta/world/WorldV3PlayerModel.h"
#include "ui/kit/Kit.h"

#include <fmt/format.h>

#include <string>
#include <utility>

namespace Corvel {

namespace {

constexpr Color BotRankingColor = Kit::Tones::Night.face;
constexpr Color PlayerRankingColor = Kit::Tones::Neutral.face;
constexpr float AvatarPunchScale = 1.3f;
constexpr float FirstPlaceSeconds = 0.4f;
constexpr float CrownJumpDistance = 30.f;
constexpr int CrownedRanks = 3;

/// Until the player picks a name, theirs is the server's made-up "Player01234": the ranking calls them "You".
std::string ShownName(const Player& player) {
    return player.IsLocalPlayer() ? PlayerDataModel::Instance().NameShownToThemselves(player.PlayerName())
                                  : player.PlayerName();
}

} // namespace

// A winning share is caught first and reads as 100. Otherwise the size tag makes what follows it
// smaller: 42.57 becomes a full-size 42 and separator, then a small 57 and suffix.
std::string GameplayLeaderboardRowView::FormatPercentage(float percentage, bool hasDecimals) {
    if (IsVictory(percentage)) {
        return Locale::FormatPercent(100.);
    }
    const PercentForm& form = Locale::Percent();
    // Rounded down, so that 12.97 reads as 12 and a share is not shown higher than it is.
    if (!hasDecimals) {
        return fmt::format("{}{}<size=70%>{}", form.Prefix, Math::FloorToInt(percentage), form.Suffix);
    }
    // The hundredths are padded to two digits: 7.05 splits into 7 and 5, and must read "05", not
    // "5".
    const auto [whole, hundredths] = SplitPercent(percentage);
    // In the player's own decimals, as every other number that the game writes.
    return fmt::format("{}{}{}<size=70%>{:02}{}", form.Prefix, whole, Locale::Symbols().Decimal, hundredths,
                       form.Suffix);
}

void GameplayLeaderboardRowView::Activate() {
    const FeatureConfiguration& features = FeatureManager::Configuration();
    _lightGameplayUiEnabled = features.LightGameplayUI.IsEnabled();
    // The light interface shows the medal in place of the plain rank number, and no decimals.
    _rank->Owner().SetActive(!_lightGameplayUiEnabled);
    _decimalEnabled = !_lightGameplayUiEnabled;
    if (HudFeatures::IsRankingActive()) {
        const GameplayRankingConfig& ranking = features.GameplayRanking.Config();
        _noColors = ranking.NoColors;
        // This can only take the decimals away: the light interface stays without them whatever
        // the ranking's settings say.
        _decimalEnabled &= !ranking.NoDecimals;
        _percent->Owner().SetActive(!ranking.ShowPercentageInTopBar);
    }
    _crownProgressionUiEnabled = features.CrownProgression.IsEnabled() && features.CrownProgression.Config().CrownsInUI;
}

void GameplayLeaderboardRowView::Deactivate() {
    Disable();
    StopLocalPlayerHighlights();
}

// Only the content is hidden. The row keeps its player and last share, so a later Fill with the
// same share finds the right text still in the label.
void GameplayLeaderboardRowView::Disable() {
    _content->SetActive(false);
}

void GameplayLeaderboardRowView::SetPercentInset(float inset) const {
    _percent->GetRectTransform().Pin(Anchor::Right, {-inset, 0.f});
}

// `by` counts from the full width, not from the current one, so repeated calls don't add up. For a
// 540 wide stripe with 208 of name room, 50 gives 490 and 158; a following 140 gives 400 and takes
// only the further 90 off the name, leaving 68.
void GameplayLeaderboardRowView::Shorten(float by) {
    if (by == _shortened) {
        return;
    }
    RectTransform::Of(*_content).SetSize(HorizontalAxis, _width - by);
    _nameRoom.x -= by - _shortened;
    _shortened = by;
}

void GameplayLeaderboardRowView::Fill(const Handle<Player>& player) {
    // Asked before TakePlayer below replaces the current player: the row still knows whom it
    // showed, and the local player's effects must not play on over somebody else.
    if (IsLocalPlayerRow() && !player->IsLocalPlayer()) {
        StopLocalPlayerHighlights();
    }
    _content->SetActive(true);
    _playerPic->SetSprite(player->PlayerModel()->profilePicture);
    _localPlayerBackground->SetActive(player->IsLocalPlayer());
    ShowColors(*player);
    if (_name) {
        // The ranking is filled again at every capture; a row mostly shows the name it showed before.
        if (std::string name = ShownName(*player); name != _fittedName) {
            _fittedName = std::move(name);
            // The label can shrink its text down to `minSize`, so the name is measured at that
            // size. Measured at the full size, names that would fit once shrunk would be cut.
            TextStyle smallest = _name->Style();
            smallest.size = smallest.minSize;
            ShowName(*player, smallest);
        }
    }
    // Without a new share the text and the ring stay as they are. Picture, colours and name are
    // set above this point because the player can change while the share doesn't.
    const std::optional<float> percent = TakePlayer(player);
    if (!percent) {
        return;
    }
    _percent->SetText(FormatPercentage(*percent, _decimalEnabled));
    if (_radialFill) {
        _radialFill->SetFillAmount(Math::Clamp01(*percent / 100.f));
        // The dot sits at the right of its group, so the group's turn puts it at the end of the
        // fill: 90 degrees at an empty ring, 0 at a quarter, -90 at a half.
        _radialFillGlow->SetLocalEulerAngles({0.f, 0.f, 90.f - 360.f * _radialFill->FillAmount()});
    }
}

void GameplayLeaderboardRowView::ShowName(const Player& player, const TextStyle& smallest) const {
    if (!player.IsLocalPlayer()) {
        _name->SetText(TextFit::Shortened(_fittedName, smallest, _nameRoom));
        return;
    }
    // "You" is a translation, which follows a language chosen in the middle of the match.
    _name->SetLocalizedText([seenByOthers = player.PlayerName(), smallest, room = _nameRoom] {
        // Runs again after this call has returned, so it works on its own copies of the name,
        // style and room and not on `player`.
        return TextFit::Shortened(PlayerDataModel::Instance().NameShownToThemselves(seenByOthers), smallest, room);
    });
}

// Without colours the stripe and the picture's rim tell only the local player from the others. The
// ring keeps the zone's colour in either case.
void GameplayLeaderboardRowView::ShowColors(const Player& player) const {
    const Color fixedColor = player.IsLocalPlayer() ? PlayerRankingColor : BotRankingColor;
    const Color color = _noColors ? fixedColor : player.GetZoneColor();
    if (!_lightGameplayUiEnabled) {
        _background->SetColor(color);
    }
    _playerBackground->SetColor(Kit::Tone::From(color).shade);
    if (_radialFill) {
        _radialFill->SetColor(player.GetZoneColor());
    }
}

void GameplayLeaderboardRowView::SetRank(int rank) {
    LeaderboardRow::SetRank(rank);
    // A rank below 1 is stored by the base class, but the number, medal and crowns keep their last
    // state.
    if (rank < 1) {
        return;
    }
    _rank->SetText(std::to_string(rank));
    // 0 hides the medal outside the light interface.
    _medal->Show(_lightGameplayUiEnabled ? rank : 0);
    // The single crown and the crown progression exclude each other: the first marks rank 1 alone,
    // the second ranks 1 to 3.
    _crown->Owner().SetActive(rank == 1 && !_crownProgressionUiEnabled);
    _crownProgression->SetActive(_crownProgressionUiEnabled && rank <= CrownedRanks);
}

void GameplayLeaderboardRowView::PlayRankUpVfx() const {
    if (_rankUpVfx && IsLocalPlayerRow()) {
        _rankUpVfx->Play();
    }
}

void GameplayLeaderboardRowView::PlayFirstPlaceAnimation() {
    if (!_firstPlaceParticle || !IsLocalPlayerRow()) {
        return;
    }
    _firstPlaceParticle->Play();
    HudMotion::Settle(_playerPic->Owner());
    HudMotion::Swell(_playerPic->Owner(), 1.f, AvatarPunchScale, FirstPlaceSeconds);
    // The next hop is relative to where the crown stands. Ending the running one first brings the
    // crown back to its place; otherwise each interrupted hop would leave it higher.
    _crownHop.Complete();
    // Two loops of 0.2 seconds, 30 up and 30 back, last as long as the swelling of the picture.
    _crownHop = Tween::AnchoredMoveY(*_crown, CrownJumpDistance, FirstPlaceSeconds / 2.f)
                    .Relative()
                    .Ease(Ease::OutSine)
                    .Loops(2, LoopMode::Yoyo);
}

void GameplayLeaderboardRowView::StopLocalPlayerHighlights() {
    // One check covers both effects, since Build creates them together or not at all.
    if (_rankUpVfx) {
        _rankUpVfx->Stop();
        _firstPlaceParticle->StopAndClear();
    }
    HudMotion::Settle(_playerPic->Owner());
    _crownHop.Complete();
}

} // namespace Corvel
