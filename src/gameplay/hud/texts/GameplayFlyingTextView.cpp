/*
 * Plays a plain floating text on a pooled view. PlayPlain restarts the view, places it, writes the
 * text as rich-text markup and then adds one of two motions: the kill toast's or the common rise.
 * The owner node's active state doubles as the busy flag: Begin switches it on, and the end of the
 * sequence switches it off through Stop. The owner holds the starting point, while lift and rise
 * act on the label inside it.
 */
#include "gameplay/hud/texts/GameplayFlyingTextView.h"

#include "characters/CharacterController.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/FormatText.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Locale.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Ease.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/texts/LegibleColor.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float DefaultRiseDuration = 1.5f;
constexpr float WorldRiseDuration = 1.f;
constexpr float FadeInSeconds = 0.2f;
constexpr float PopSeconds = 0.3f;
constexpr float TopExtraRise = 100.f;
constexpr float TopFadeSeconds = 0.5f;

/// How a kind of text rises.
struct Flight {
    float Scale = 1.f;
    float Rise = 200.f;
    float FadeSeconds = 1.3f;
};

// Fields left out keep the defaults of Flight: a subtle coin text has scale 0.75 but still rises
// 200 and fades over 1.3 s.
Flight FlightOf(GameplayFlyingTextType type) {
    switch (type) {
    case GameplayFlyingTextType::SubtleCoins:
    case GameplayFlyingTextType::SubtleGems:
        return {.Scale = 0.75f};
    case GameplayFlyingTextType::Time:
        return {.Scale = 1.3f, .Rise = 350.f, .FadeSeconds = 1.6f};
    case GameplayFlyingTextType::ChapterCurrency:
        return {.Scale = 1.25f};
    case GameplayFlyingTextType::Chest:
        return {.Scale = 1.3f};
    default:
        return {};
    }
}

std::string CurrencyText(const FlyingTextData& data, std::string_view sprite) {
    // The sign is written separately and the number made absolute, so -5 doesn't get two minus
    // signs.
    const std::string amount =
        NumberText::InOrder(FormatText("{0}{1}", data.Value > 0.f ? "+" : "-", std::abs(data.Value)));
    return data.HideCurrencyIcon ? amount : fmt::format("{}<size=110%><sprite name={}></size>", amount, sprite);
}

} // namespace

std::string GameplayFlyingTextView::TextOf(const FlyingTextData& data) {
    switch (data.Type) {
    case GameplayFlyingTextType::PercentageGain:
        return FormatText("<size=70%>+</size><size=90%>{0}</size>", Locale::FormatPercent(data.Value, "F2"));
    case GameplayFlyingTextType::Kill:
        return "<size=70%>+</size><size=110%><sprite name=KILL></size>";
    case GameplayFlyingTextType::Coins:
    case GameplayFlyingTextType::SubtleCoins:
        return CurrencyText(data, "CO_CP");
    case GameplayFlyingTextType::Gems:
    case GameplayFlyingTextType::SubtleGems:
        return CurrencyText(data, "GE_CP");
    case GameplayFlyingTextType::XP:
        return FormatText("<size=70%>+</size>{0}<size=90%><sprite name=XP></size>", data.Value);
    case GameplayFlyingTextType::Time:
        return FormatText("<size=70%>+</size>{0}<size=60%>{1}</size>", data.Value,
                          Localization::Translate("Abbreviation_seconds"));
    case GameplayFlyingTextType::ChapterCurrency:
        return FormatText("<size=70%>+</size>{0}<sprite name=PNT>", Math::RoundToInt(data.Value));
    // The value picks the picture here and isn't an amount: 2 selects the sprite CHEST_2.
    case GameplayFlyingTextType::Chest:
        return FormatText("<size=80%><sprite name=CHEST_{0}></size>", Math::RoundToInt(data.Value));
    }
    return {};
}

// Called for each interface text, so a missing roster, player or character simply means no.
bool GameplayFlyingTextView::IsPowersCtaVisible() {
    const auto roster = ServiceController::TryGet<ZoneManager>();
    if (!roster || !roster->MainPlayer()) {
        return false;
    }
    const auto& character = roster->MainPlayer()->GetCharacterController();
    return character && character->VisiblePowersUiCta();
}

bool GameplayFlyingTextView::IsPowerSkin() {
    return ServiceController::Get<SkinController>()->GetCurrentSkin()->IsCharacterPowerSkin();
}

void GameplayFlyingTextView::Stop() {
    // Deactivating also triggers OnDisable, which kills the sequence.
    Owner().SetActive(false);
}

void GameplayFlyingTextView::Begin() {
    // A reused view may still have a sequence, whose tweens would pull at the same label as the
    // new ones.
    _moveSequence.Kill();
    Owner().SetActive(true);
    _text->Owner().SetLocalScale(0.f);
    _moveSequence = Tween::Sequence().OnComplete(this, [this] { Stop(); });
}

void GameplayFlyingTextView::PlayPlain(const FlyingTextData& data, Vector3 origin) {
    Begin();
    Owner().SetPosition(origin);
    _canvasGroup->SetAlpha(0.f);
    _text->SetText(TextOf(data));
    _text->SetColor(LegibleOnInk(data.Color));
    // Texts in the arena are placed by their world position alone, so the interface's offset
    // doesn't apply.
    const float lift =
        data.UseWorldPosition ? 0.f : _controller->GetFlyingTextYOffset(IsPowerSkin(), IsPowersCtaVisible());
    // Also clears the height left from the last flight; the moves added below are relative and
    // would otherwise pile up with each reuse.
    _text->GetRectTransform().SetAnchoredPosition({0.f, lift});

    // The type's scale and the caller's multiply: a subtle coin text with scale 2 ends at 1.5.
    const float scale = FlightOf(data.Type).Scale * (data.Scale > 0.f ? data.Scale : 1.f);
    const KillToastAnimationModel* killToast = _controller->TryGetKillToastAnimation();
    if (killToast && data.Type == GameplayFlyingTextType::Kill) {
        AddKillToast(*killToast, scale);
    } else {
        AddRise(data, scale);
    }
}

// By default the fade starts at 0.2 s and lasts 1.3 s, so it ends with the rise at 1.5 s. A Time
// text fades for 1.6 s and so stays until 1.8 s, after its rise has stopped.
void GameplayFlyingTextView::AddRise(const FlyingTextData& data, float scale) {
    Flight flight = FlightOf(data.Type);
    if (data.UseWorldPosition) {
        // Shortened in step with the quicker rise: 1.3 s becomes about 0.87 s.
        flight.FadeSeconds *= WorldRiseDuration / DefaultRiseDuration;
    } else if (_controller->IsFlyingTextTopPosition()) {
        // At the top a default text heads for 300 instead of 200 but has faded by 0.7 s. The view
        // stays busy until the rise ends at 1.5 s.
        flight.Rise += TopExtraRise;
        flight.FadeSeconds = TopFadeSeconds;
    }
    const float seconds = data.UseWorldPosition ? WorldRiseDuration : DefaultRiseDuration;
    _moveSequence.Append(Tween::AnchoredMoveY(_text->GetRectTransform(), flight.Rise, seconds).Relative())
        .Join(Tween::Scale(_text->Owner(), scale, PopSeconds).Ease(Ease::OutBack))
        .Join(Tween::Fade(*_canvasGroup, 1.f, FadeInSeconds))
        .Insert(FadeInSeconds, Tween::Fade(*_canvasGroup, 0.f, flight.FadeSeconds).Ease(Ease::InQuad));
}

void GameplayFlyingTextView::AddKillToast(const KillToastAnimationModel& model, float scale) {
    RectTransform& text = _text->GetRectTransform();
    // Added to the lift that PlayPlain has just set, so that has to happen first.
    text.SetAnchoredPosition(text.AnchoredPosition() + model.StartOffset);
    // The label's position is captured now, after the offset and before the rise, so the particles
    // appear where the text started, however far it has moved by then.
    _moveSequence
        .Append(Tween::AnchoredMoveY(text, model.RiseDistance, model.RiseDuration).Relative().Ease(model.RiseCurve))
        .Join(Tween::Scale(text.Owner(), scale, model.ScaleDuration).Ease(model.ScaleCurve))
        .Join(Tween::Fade(*_canvasGroup, 1.f, model.FadeInDuration))
        .Insert(model.FadeOutDelay, Tween::Fade(*_canvasGroup, 0.f, model.FadeOutDuration))
        .InsertCallback(model.VfxDelay, this,
                        [this, place = text.Owner().Position()] { _controller->PlayKillToastVfx(place); });
}

} // namespace Corvel
