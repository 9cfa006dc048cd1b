/*
 * Pops the bonus markers in or out when the party reaches or falls below two people. Each update
 * counts the people and compares the outcome with _isBonusActive, so tweens start only when the
 * state changes. The label component writes the configured bonus once, when it wakes.
 */
#include "online/lobby/bonus/TrophyBonusIndicator.h"

#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "features/FeatureManager.h"
#include "online/party/PartyModeService.h"
#include "social/PartyLeaderboardsConfig.h"
#include "social/partyleaderboards/PartyTrophiesFormula.h"

namespace Corvel {

void TrophyBonusIndicator::OnWake() {
    for (const auto& root : Roots) {
        root->SetLocalScale(Vector3(0.f));
        root->SetActive(false);
    }
    for (const auto& node : HideOnBonusActive) {
        node->SetActive(false);
    }
}

void TrophyBonusIndicator::OnUpdate() {
    if (PartyTrophiesFormula::ConfiguredBonus() < 1 || !FeatureManager::Configuration().PartyLeaderboards.IsEnabled() ||
        !_party.TryGet()) {
        return;
    }
    // Players awaited back count as present: one here and one awaited make 2, so the marker stays
    // while a friend reconnects.
    const std::size_t people = _party->PlayersInParty().size() + _party->AwaitedReturningPlayers().size();
    const bool active = people > 1;
    if (active == _isBonusActive) {
        return;
    }
    _isBonusActive = active;
    for (const auto& root : Roots) {
        Node& node = *root;
        // A shrink still running would otherwise work against the new tween and could deactivate a
        // node that was just shown.
        Tween::KillAll(node);
        if (active) {
            node.SetActive(true);
            Tween::Scale(node, 1.f, PopSeconds).Ease(Ease::OutBack).Unscaled();
        } else {
            Tween::Scale(node, 0.f, PopSeconds).Ease(Ease::InBack).Unscaled().OnComplete(&node, [&node] {
                node.SetActive(false);
            });
        }
    }
    for (const auto& node : HideOnBonusActive) {
        node->SetActive(!active);
    }
}

void BonusTrophiesCountLabel::OnWake() {
    if (const auto label = Owner().Get<Label>()) {
        label->SetText(NumberText::Signed(PartyTrophiesFormula::ConfiguredBonus()));
    }
}

} // namespace Corvel
