/*
 * Shows a card that tells how the player's run ended, with the rival's name and picture where
 * there are any. Show works out whether a killer counts, gives the label a function that calls
 * Describe, fits the text around the picture and pops the card in. Hide stops that animation and
 * deactivates the group, and also runs when the component is disabled.
 */
#include "gameplay/hud/notifications/DeathNoticeView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/Markup.h"
#include "engine/tween/Ease.h"
#include "gameplay/match/player/DeathReason.h"
#include "meta/world/WorldV3PlayerModel.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float PopSeconds = 0.3f;
constexpr float PopFrom = 0.6f;
constexpr float TextInset = 30.f;
// The picture spans 30 to 154 from the card's left side, so text starting at 176 leaves a gap of
// 22.
constexpr float TextBesidePicture = 176.f;

/// The term that names a hazard, or empty where a rival is the cause.
std::string_view HazardTerm(DeathReason reason) {
    switch (reason) {
    case DeathReason::hit_own_trail:
        return "Hud/Death/OwnTrail";
    case DeathReason::fire_tower:
        return "Hud/Death/FireTower";
    case DeathReason::freeze_tower:
        return "Hud/Death/FreezeTower";
    case DeathReason::colorpump_tower:
        return "Hud/Death/PaintTower";
    case DeathReason::jumping_ramp:
        return "Hud/Death/Ramp";
    case DeathReason::tunnel:
        return "Hud/Death/Tunnel";
    case DeathReason::time_out:
        return "Hud/Death/TimeOut";
    case DeathReason::zone_cut:
        return "Hud/Death/ZoneCut";
    // Reasons without a term of their own end here, and Describe turns the empty term into the
    // general one.
    default:
        return {};
    }
}

} // namespace

std::string DeathNoticeView::Describe(DeathReason reason, const std::string& killerName, Color killerColor) {
    // The player's own trail wins over a killer's name, so a name passed along with that reason is
    // ignored.
    if (!killerName.empty() && reason != DeathReason::hit_own_trail) {
        // The name goes into a whole sentence, which each language punctuates as it writes.
        const std::string rival =
            fmt::format("<color=#{}>{}</color>", killerColor.ToHex(), Markup::Literal(killerName));
        return Localization::Translate("Hud/Death/CaughtBy", {{"RIVAL", rival}});
    }
    const std::string_view term = HazardTerm(reason);
    return Localization::Translate(term.empty() ? std::string_view("Hud/Death/Splat") : term);
}

void DeathNoticeView::Show(DeathReason reason, const WorldV3PlayerModel* killer, Color killerColor) {
    const bool hasKiller = killer && reason != DeathReason::hit_own_trail;
    // The function holds a copy of the name and not the killer, so the label can call it again
    // after the killer's model is gone.
    _text->SetLocalizedText([reason, name = hasKiller ? killer->playerName : std::string(), killerColor] {
        return Describe(reason, name, killerColor);
    });
    const bool hasPicture = hasKiller && killer->profilePicture;
    _avatar->SetActive(hasPicture);
    if (hasPicture) {
        _picture->SetSprite(killer->profilePicture);
    }
    // Without a face beside it, the words take the middle of the card.
    RectTransform& text = RectTransform::Of(_text->Owner());
    // Just the left inset changes. Without a picture it is 30, equal to the right one, which
    // centres the words on the card.
    text.SetOffsetMin({hasPicture ? TextBesidePicture : TextInset, text.OffsetMin().y});
    _group->Owner().SetActive(true);
    _show.Kill();
    // Unscaled, so the card pops in at its normal speed even while game time is slowed or paused.
    _show = Tween::Sequence()
                .Insert(0.f, Tween::Fade(*_group, 1.f, PopSeconds).From(0.f))
                .Insert(0.f, Tween::Scale(*_card, 1.f, PopSeconds).From(PopFrom).Ease(Ease::OutBack))
                .Unscaled();
}

void DeathNoticeView::Hide() {
    _show.Kill();
    // OnDisable also leads here, so the group may not have been set yet.
    if (_group) {
        _group->Owner().SetActive(false);
    }
}

bool DeathNoticeView::IsShown() const {
    // Also false while a parent of the notice is inactive.
    return _group && _group->Owner().ActiveInHierarchy();
}

} // namespace Corvel
