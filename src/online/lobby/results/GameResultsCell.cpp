/*
 * Fills one row of the results from plain values. SetData, SetDisconnected and SetEmpty are
 * alternatives that write the same avatar, texts and highlight, so a row used again keeps nothing
 * from its last player. The place is set apart from them through SetRank, and the highlight drives
 * the colours, the outline and the trophies' animation together.
 */
#include "online/lobby/results/GameResultsCell.h"

#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/data/Numbers.h"
#include "engine/platform/Locale.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "online/lobby/PlayerAvatar.h"
#include "ui/kit/Theme.h"
#include "ui/kit/parts/Plate.h"
#include "utils/timeline/TweenAnimation.h"

#include <array>

namespace Corvel {

namespace {

// Ordered by place, since SetRank indexes it with rank - 1.
constexpr std::array Medals{"medal-gold", "medal-silver", "medal-bronze"};
constexpr Color DefaultBackground = Colors::White;
constexpr Color HighlightedBackground = Color::Hex(0xFFF3C4);
constexpr Color DefaultBack = Color::Hex(0xE9EEFA);
constexpr Color HighlightedBack = Color::Hex(0xFFE27A);

} // namespace

void GameResultsCell::SetRewardIcon(const Ref<Sprite>& sprite) {
    for (const auto& icon : _rewardIcons) {
        icon->SetSprite(sprite);
    }
}

void GameResultsCell::SetRank(int rank) {
    // Ranks 1 to 3 show a medal, so rank 3 takes index 2, the bronze one. Any other rank, such as
    // 4, shows its number instead. Both nodes are switched each time because the row may have
    // shown the other kind before.
    const bool hasMedal = rank >= 1 && rank <= static_cast<int>(Medals.size());
    _medal->Owner().SetActive(hasMedal);
    _placeLabel->Owner().SetActive(!hasMedal);
    if (hasMedal) {
        _medal->SetSprite(Art::Get(Medals[static_cast<std::size_t>(rank - 1)]));
    } else {
        _placeLabel->SetText(std::to_string(rank));
    }
}

void GameResultsCell::SetData(const std::string& skinId, const std::string& outfitId, int skinVariant,
                              const std::string& playerName, int killCount, const std::string& rewardText,
                              bool isLocalPlayer, float scorePercent) {
    _avatar->SetTint(Colors::White);
    _avatar->Initialize(skinId, outfitId, skinVariant);
    _playerName->SetText(playerName);
    _result->SetText(Locale::FormatPercent(scorePercent, "F2"));
    _killCountLabel->SetText(std::to_string(killCount));
    // The reward arrives as finished text, so its sign and format are the caller's choice.
    _points->SetText(rewardText);
    SetHighlighted(isLocalPlayer, true);
}

void GameResultsCell::SetDisconnected(const std::string& skinId, const std::string& outfitId, int skinVariant,
                                      const std::string& playerName) {
    _avatar->SetTint(Colors::White);
    _avatar->Initialize(skinId, outfitId, skinVariant);
    _playerName->SetText(playerName);
    _result->SetText("-");
    _killCountLabel->SetText("-");
    _points->SetText("0");
    // A disconnected player's row is plain even if it last showed the local player; this call also
    // stops the trophies' animation.
    SetHighlighted(false, false);
}

void GameResultsCell::SetEmpty(const std::string& disconnectedLabel) {
    _avatar->SetTint(Colors::White);
    _avatar->Initialize({}, {});
    _playerName->SetText(disconnectedLabel);
    _result->SetText("-");
    _killCountLabel->SetText("-");
    _points->SetText("0");
    SetHighlighted(false, false);
}

void GameResultsCell::UseTeamLayout() {
    // This hides the parent of both the medal and the number, so a later SetRank can switch those
    // two without bringing the place back. Nothing in this class turns the place or the result on
    // again.
    _rank->SetActive(false);
    _result->Owner().SetActive(false);
}

void GameResultsCell::SetHighlighted(bool isHighlighted, bool /*animateReward*/) {
    _isHighlighted = isHighlighted;
    _background->SetColor(isHighlighted ? HighlightedBackground : DefaultBackground);
    _killCountBack->SetColor(isHighlighted ? HighlightedBack : DefaultBack);
    _pointsBack->SetColor(isHighlighted ? HighlightedBack : DefaultBack);
    _outline->SetActive(isHighlighted);
    // The player's own trophies pop up each time the row is shown; a plain row's rest.
    if (isHighlighted) {
        _toastAnimation->Play();
    } else {
        // A row that was highlighted before may still be playing, so turning plain has to stop it.
        _toastAnimation->Stop();
    }
}

std::string GameResultsCell::NameText() const {
    return _playerName->Text();
}

std::string GameResultsCell::ResultText() const {
    return _result->Text();
}

std::string GameResultsCell::PointsText() const {
    return _points->Text();
}

} // namespace Corvel
