/*
 * Draws the focused entry of the character screen, which is either a hero with level, cards and
 * powers or a legacy skin with a title and its own equip button. LoadFocusedEntry picks the path;
 * both paths reset the background tweens, switch the matching group of nodes, and then fill in
 * colours, texts and the equipped badge. With the immediate flag a hero appears at once, while
 * without it SmoothenCharacterSwap runs last and fades from the previous look to the new one.
 * Running tweens on a shared widget are killed before new ones start, because two of them would
 * write the same value. The _loadedChapterCharacter flag carries the current ground colours from
 * one load to the next.
 */
#include "characters/screens/CharacterInfosScreenView.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/carousel/CharacterInfosCarousel.h"
#include "characters/carousel/CharacterPedestal.h"
#include "characters/model/CharacterPowerModel.h"
#include "characters/widgets/CharacterCardsGauge.h"
#include "characters/widgets/CharacterClassBadge.h"
#include "characters/widgets/CharacterHeaderBackground.h"
#include "characters/widgets/CharacterPowerGauge.h"
#include "core/logging/VandorLogger.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Utf.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "meta/chapters/ChaptersController.h"
#include "powers/core/CharacterPowersConfig.h"
#include "skins/outfits/cards/CharacterInfosOutfitsView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/effects/UIGradient.h"
#include "ui/toasts/ToastController.h"

#include <cmath>

namespace Corvel {

namespace {

using Background = CharacterHeaderBackground::BackgroundType;
using Animation = CharacterHeaderBackground::AnimationType;

// One full turn in 180 seconds moves the dots by 2 degrees per second.
constexpr float HaloTurnSeconds = 180.f;
constexpr float SwapFade = 0.1f;
constexpr Color ClassicBackground = Color::Hex(0x7C88B5);
constexpr Color ChapterBackground = Color::Hex(0xFF7AC2);

// Works on a whole code point rather than a byte, so a multi-byte letter is never split by the
// tags around it.
std::string Colored(std::string_view color, char32_t point) {
    std::string piece = "<color=";
    piece += color;
    piece += ">";
    Utf::Append(piece, point);
    piece += "</color>";
    return piece;
}

} // namespace

// Colours repeat every four code points: white, #FFF09F, #FCDE3A, #FFF09F. For "ABCDE", A and E
// are white, B and D take #FFF09F and C takes #FCDE3A. Spaces advance the index too, and an empty
// name gives an empty string.
std::string CharacterInfosScreenView::FormatLegendaryName(std::string_view name) {
    std::string text;
    int index = 0;
    for (const char32_t point : Utf::ToCodePoints(name)) {
        const std::string_view color = index % 2 == 1 ? "#FFF09F" : index % 4 == 2 ? "#FCDE3A" : "#FFFFFF";
        text += Colored(color, point);
        ++index;
    }
    return text;
}

// Spreads the gradient over the label whatever its length, by mapping each position to a gradient
// index. With 5 code points the indices are 0, 1, 2, 3, 4; with 20 the step is 0.25, so the last
// one is 4.75 and rounds to 5.
std::string CharacterInfosScreenView::FormatLegendaryLabel(std::string_view label) {
    const std::u32string points = Utf::ToCodePoints(label);
    const float n = static_cast<float>(points.size());
    std::string text;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The division happens inside the loop, so an empty label never divides by zero.
        const float t = 5.f / n * static_cast<float>(i);
        // The clamp keeps the index inside the gradient array if its size and the factor 5 ever
        // stop matching.
        const int k = std::clamp(Math::RoundToInt(t), 0, static_cast<int>(LegendaryLabelGradient.size()) - 1);
        text += Colored(LegendaryLabelGradient[k], points[i]);
    }
    return text;
}

void CharacterInfosScreenView::SetImageAlpha(Image& image, float alpha) {
    image.SetColor(image.GetColor().WithAlpha(alpha));
}

// An entry that is neither hero nor legacy leaves the screen as it was.
void CharacterInfosScreenView::LoadFocusedEntry(bool immediate) {
    const CharacterInfoCycleEntry entry = FocusedEntry();
    if (entry.IsHero()) {
        LoadCharacter(immediate);
    } else if (entry.IsLegacy()) {
        LoadLegacyCharacter(entry.LegacySkin->IsChapter1Skin(), immediate);
    }
}

// The colour fades to the same colour with zero alpha, so the hue stays constant along the
// gradient. A lower anchorMinY makes the panel reach further down: 0.25 covers the upper three
// quarters of the parent, 0.5 the upper half, provided the top anchor is at 1.
void CharacterInfosScreenView::SetPageBackground(const Color& color, float anchorMinY) {
    if (const auto gradient = _pageBackground->Owner().Get<UIGradient>()) {
        gradient->SetColors(color, color.WithAlpha(0.f));
    }
    RectTransform& rect = RectTransform::Of(_pageBackground->Owner());
    rect.SetAnchorMin({0.f, anchorMinY});
    // Changing an anchor alone would leave the old offset in force; zero puts the corner exactly
    // on the new anchor.
    rect.SetOffsetMin({0.f, 0.f});
}

// Blends the ground and horizon to the chapter or default colours, or sets them directly when
// immediate.
void CharacterInfosScreenView::TransitionGround(bool chapter, bool immediate) {
    // The chapter mode's colours: the ground's two keys take their opacity from its alpha gradient.
    const Gradient& ground = chapter ? ChaptersController::ChapterGround() : ChaptersController::DefaultGround();
    const Gradient& alpha = ChaptersController::AlphaGrad();
    const Color toNear = ground.Evaluate(0.f).WithAlpha(alpha.Evaluate(0.f).a);
    const Color toFar = ground.Evaluate(1.f).WithAlpha(alpha.Evaluate(1.f).a);
    const Color& toHorizon = chapter ? ChaptersController::ChapterHorizon() : ChaptersController::DefaultHorizon();
    // This comes before the immediate branch as well, since a tween still running would overwrite
    // colours that were just set.
    Tween::KillAll(*_ground);
    Tween::KillAll(*_horizonCurve);
    if (immediate) {
        _ground->SetColors(toNear, toFar);
        _horizonCurve->SetColor(toHorizon);
        return;
    }
    const Handle<UIGradient> target = _ground;
    // The start colours are read once here; reading them inside the callback would blend from an
    // already blended value.
    const Color fromNear = _ground->Color1();
    const Color fromFar = _ground->Color2();
    // Progress has no target of its own in this call, so Target ties it to _ground, where the
    // KillAll above can find it on the next transition.
    Tween::Progress(this, TransitionDuration, [target, fromNear, fromFar, toNear, toFar](float t) {
        if (target) {
            target->SetColors(Lerp(fromNear, toNear, t), Lerp(fromFar, toFar, t));
        }
    }).Target(*_ground);
    Tween::Tint(*_horizonCurve, toHorizon, TransitionDuration);
}

// Needs a focused hero, because the model is used without a null check. Card need, affordability
// and rarity are worked out first, since the gauges, the button and the background all depend on
// them.
void CharacterInfosScreenView::LoadCharacter(bool immediate) {
    const Handle<CharacterModel> character = FocusedCharacter();
    character->SetIsNew(false);
    // The ground goes back to the default colours further down, so the flag must say so. A classic
    // legacy skin loaded next then skips the transition, and a chapter one runs it.
    _loadedChapterCharacter = false;
    const CharacterRarityType rarity = character->Config().Rarity;
    const CharacterRarityViewConfig* rarityView = CharactersUtils::GetCharacterRarityViewConfig(rarity);
    const bool isLegendary = rarity == CharacterRarityType::Legendary;
    const bool maxLevel = character->IsMaxLevel();
    const int cardsRequired = maxLevel ? 0 : CharactersUtils::GetUpgradeCardsRequired(character->Id());
    // A requirement of 0 stands for a maxed character and must not count as affordable. With 12
    // cards and 10 required this is true; with 12 cards and 0 required it is false.
    const bool canAffordUpgrade = cardsRequired >= 1 && character->CardCount() >= cardsRequired;

    _illustrationBackground->Owner().SetActive(false);
    ApplyHeroUiState(immediate, isLegendary, rarityView);
    AdjustPedestalsLights(false);

    Node& dots = _pageBackgroundDotsHalo->Owner();
    Tween::KillAll(dots);
    _haloTween.Kill();
    // The rotation starts from zero on every load and loops linearly, so the restart after 360
    // degrees shows no jump.
    _haloTween = Tween::LocalRotate(dots, Vector3{0.f, 0.f, 360.f}, HaloTurnSeconds, RotateMode::Exact)
                     .From(Vector3{0.f})
                     .Ease(Ease::Linear)
                     .Loops(Tween::Forever, LoopMode::Restart);

    const Color rarityColor = rarityView ? rarityView->CharacterLevelColor : Colors::White;
    // Rare characters get a taller coloured panel than the other rarities.
    SetPageBackground(rarityColor, rarity == CharacterRarityType::Rare ? 0.25f : 0.5f);
    TransitionGround(false, immediate);
    _classBadge->Setup(character->Config().Class);
    _characterNameBackground->SetRarity(rarity);

    const std::string name = character->ViewConfig().Name();
    _characterNameLabel->SetText(isLegendary ? FormatLegendaryName(name) : name);
    _characterNameLabel->SetOutline(isLegendary ? Color::Hex(0x8A4B00) : Color::Hex(0x232A4D), 0.105f);
    const std::string caption = Localization::Translate("CharacterPowers/cp_ui_level");
    _characterLevelStaticLabel->SetText(isLegendary ? FormatLegendaryLabel(caption) : caption);
    _characterLevelStaticLabel->SetColor(rarityColor);
    _characterLevelLabel->SetText(std::to_string(character->VisibleLevel()));

    _cardsGauge->Setup(character->CardCount(), cardsRequired, immediate);
    SetupPowerGauges(character, canAffordUpgrade, true);
    RefreshUpgradeButtonCost();
    // The opacity must match the card count here, because OnUpgradePressed reads it to detect
    // missing cards.
    SetUpgradeButtonOpacity(canAffordUpgrade, maxLevel);

    const bool equipped = IsEquipped(FocusedEntry());
    ShowEquippedFeedback(equipped, false);
    // The immediate path snaps the badge; the other path leaves it to SmoothenCharacterSwap, which
    // animates it.
    if (immediate) {
        SetEquippedBadgeState(equipped, false);
        SetNavigationButtonsState(HasMultipleCycleEntries());
        RefreshOutfitsButton();
        return;
    }
    SetNavigationButtonsState(HasMultipleCycleEntries());
    RefreshOutfitsButton();
    SmoothenCharacterSwap();
}

// Fills the solo gauge in simplified mode, or one gauge per power otherwise. With changeActive
// false the contents are refreshed but visibility and zone height stay as they are, which suits a
// change in card count for the same character.
void CharacterInfosScreenView::SetupPowerGauges(const Handle<CharacterModel>& character, bool canAffordUpgrade,
                                                bool changeActive) {
    const std::vector<Handle<CharacterPowerModel>> powers = character->GetPowerModels();
    const CharacterRarityConfig* rarity = CharactersUtils::GetRarityConfig(character->Config().Rarity);
    if (CharactersManager::Config().Simplified) {
        if (powers.empty()) {
            VandorLogger::LogError("No power models for character " + character->Id(), LogCategory::Powers);
        } else {
            _soloGauge->Setup(character, powers.front(), 0, canAffordUpgrade, {});
        }
        if (changeActive) {
            FitPowersZone(1);
            _soloGauge->Owner().SetActive(!powers.empty());
            for (const Handle<CharacterPowerGauge>& gauge : _powerGauges) {
                gauge->Owner().SetActive(false);
            }
        }
        return;
    }
    if (changeActive) {
        _soloGauge->Owner().SetActive(false);
    }
    // Gauges beyond the number of powers are hidden when changeActive is set and are not set up.
    for (std::size_t i = 0; i < _powerGauges.size(); ++i) {
        const Handle<CharacterPowerGauge>& gauge = _powerGauges[i];
        const bool shown = i < powers.size();
        if (changeActive) {
            gauge->Owner().SetActive(shown);
        }
        if (!shown) {
            continue;
        }
        // The first power has no evolution level, and each later one uses the entry before its own
        // index. With levels {5, 10}, gauges 0 to 3 receive 0, 5, 10 and 0. Testing i == 0 first
        // matters, because i - 1 on an unsigned zero would wrap around.
        const int evolutionLevel =
            i == 0 || !rarity || i - 1 >= rarity->EvolutionsLevels.size() ? 0 : rarity->EvolutionsLevels[i - 1];
        gauge->Setup(character, powers[i], evolutionLevel, canAffordUpgrade, i == 0 ? nullptr : powers[i - 1]);
    }
    if (changeActive) {
        // The first two powers fit in one row, so the third is what brings in the second row.
        _powersBottomRow->SetActive(powers.size() > 2);
        FitPowersZone(powers.size() > 2 ? 2 : 1);
    }
}

// One row takes a row height and no gap; two rows take two heights and one gap.
void CharacterInfosScreenView::FitPowersZone(int rows) const {
    // The zone hangs from its top, under the pedestal, and is as high as its rows.
    RectTransform& zone = RectTransform::Of(_powersGroupCanvas->Owner());
    const float height = static_cast<float>(rows) * PowerRowHeight + static_cast<float>(rows - 1) * PowerRowGap;
    zone.SetOffsetMin({zone.OffsetMin().x, zone.OffsetMax().y - height});
}

// Without the immediate flag, the prism and the halo sprite are left untouched here, because
// SmoothenCharacterSwap changes them under a fade and needs the prism's old active state.
void CharacterInfosScreenView::ApplyHeroUiState(bool immediate, bool isLegendary,
                                                const CharacterRarityViewConfig* rarityUiConfig) {
    ResetBackgroundTweens();
    _pageBackgroundPattern->Owner().SetActive(!isLegendary);
    if (immediate) {
        _prismEffect->Owner().SetActive(isLegendary);
        _prismEffect->SetAlpha(isLegendary ? 1.f : 0.f);
        if (rarityUiConfig) {
            _pageBackgroundHalo->SetSprite(Art::Get(rarityUiConfig->CharacterPageBackgroundHalo));
        }
    }
    ShowHeroParts(true);
    _equipSkinButton->Owner().SetActive(false);
}

// Both UI states go through this one list, so a hero part added here is also hidden for legacy
// skins.
void CharacterInfosScreenView::ShowHeroParts(bool shown) const {
    Node* const parts[] = {
        &_pageBackgroundHalo->Owner(), &_pageBackgroundDotsHalo->Owner(),    &_classBadge->Owner(),
        &_cardsGaugeCanvas->Owner(),   &_characterLevelStaticLabel->Owner(), &_characterLevelLabel->Owner(),
        &_powersGroupCanvas->Owner(),  &_upgradeButtonView->Owner(),         &_equipButton->Owner()};
    for (Node* part : parts) {
        part->SetActive(shown);
    }
}

// Stops fades first and then restores full opacity, since a swap cut off halfway would leave an
// image partly transparent. The prism is only stopped; its alpha is set by the callers or by the
// next fade.
void CharacterInfosScreenView::ResetBackgroundTweens() {
    for (const Handle<Image>& image : {_pageBackgroundHalo, _pageBackgroundDotsHalo}) {
        Tween::KillAll(*image);
        SetImageAlpha(*image, 1.f);
    }
    Tween::KillAll(*_pageBackgroundPattern);
    _pageBackgroundPattern->SetAlpha(1.f);
    Tween::KillAll(*_prismEffect);
}

// Only the ground colours follow the immediate flag; the texts, badge and backgrounds are set at
// once in both cases.
void CharacterInfosScreenView::LoadLegacyCharacter(bool chapterCharacter, bool immediate) {
    ApplyLegacyUiState(chapterCharacter);
    AdjustPedestalsLights(chapterCharacter);
    if (chapterCharacter) {
        // The illustration is fetched the first time a chapter skin is shown and reused after
        // that.
        if (!_illustrationBackground->GetSprite()) {
            LoadChapterBackground();
        }
        _illustrationBackground->Owner().SetActive(true);
        _characterNameBackground->SetBackground(Background::Chapter1);
        _characterNameBackground->SetAnimation(Animation::MovingGradient);
    } else {
        _illustrationBackground->Owner().SetActive(false);
        _characterNameBackground->SetBackground(Background::Classic);
        _characterNameBackground->SetAnimation(Animation::None);
    }
    SetPageBackground(chapterCharacter ? ChapterBackground : ClassicBackground, 0.5f);
    const bool equipped = IsEquipped(FocusedEntry());
    ShowEquippedFeedback(equipped, false);
    SetEquippedBadgeState(equipped, false);
    _characterNameLabel->SetText(FocusedLegacySkin()->Title());
    _characterNameLabel->SetOutline(Color::Hex(0x232A4D), 0.105f);
    SetNavigationButtonsState(HasMultipleCycleEntries());
    // Going between two entries with the same ground runs no transition.
    if (chapterCharacter != _loadedChapterCharacter) {
        TransitionGround(chapterCharacter, immediate);
        _loadedChapterCharacter = chapterCharacter;
    }
}

void CharacterInfosScreenView::ApplyLegacyUiState(bool chapterBackground) {
    ResetBackgroundTweens();
    _pageBackgroundPattern->Owner().SetActive(!chapterBackground);
    ShowHeroParts(false);
    _prismEffect->SetAlpha(0.f);
    _prismEffect->Owner().SetActive(false);
    _equipSkinButton->Owner().SetActive(true);
    // The outfits view may not exist, so it is checked before its buttons are turned off.
    if (_outfitsView) {
        _outfitsView->SetButtonState(false, false, false);
    }
}

void CharacterInfosScreenView::LoadChapterBackground() {
    _illustrationBackground->SetSprite(Art::Get("chapters/illustration"));
}

// Replaces red, green and blue of the first key but keeps its alpha, and leaves the second key
// alone, so the shape of the light survives the recolouring.
void CharacterInfosScreenView::AdjustPedestalsLights(bool chaptersColors) {
    for (const Handle<UIGradient>& light : _pedestalColoredLights) {
        const Color first = light->Color1();
        const Color tint = chaptersColors ? Colors::White : PedestalLights;
        light->SetColors({tint.r, tint.g, tint.b, first.a}, light->Color2());
    }
}

// Expects LoadCharacter to have filled the widgets already; it animates the change and refreshes
// no text.
void CharacterInfosScreenView::SmoothenCharacterSwap() {
    ServiceController::Get<ToastController>()->Hide(true);
    const Handle<CharacterModel> character = FocusedCharacter();
    Node& gauge = _cardsGaugeCanvas->Owner();
    const float opacity = _cardsGaugeCanvas->Alpha();
    Tween::KillAll(gauge);
    Tween::KillAll(*_cardsGaugeCanvas);
    Tween::Fade(*_cardsGaugeCanvas, 0.f, SwapFade);
    auto sequence = Tween::Sequence();
    // A gauge that is already invisible skips the shrink and starts at half size. A visible one
    // shrinks until 0.1 s, waits until 0.2, fades in until 0.3 and grows until 0.4.
    if (opacity < 0.1f) {
        gauge.SetLocalScale(Vector3(0.5f));
    } else {
        sequence = sequence.Append(Tween::Scale(gauge, 0.5f, SwapFade).Ease(Ease::OutCubic));
    }
    sequence = sequence.AppendInterval(SwapFade);
    // At max level the gauge is not faded back in, so it stays transparent while its scale still
    // returns to 1.
    if (!character->IsMaxLevel()) {
        sequence = sequence.Append(Tween::Fade(*_cardsGaugeCanvas, 1.f, SwapFade));
    }
    sequence.Append(Tween::Scale(gauge, 1.f, SwapFade).Ease(Ease::OutBack)).Target(gauge);

    const CharacterRarityViewConfig* rarity = CharactersUtils::GetCharacterRarityViewConfig(character->Config().Rarity);
    // Copied into a string so the callback can use it after this method has returned.
    const std::string halo = rarity ? rarity->CharacterPageBackgroundHalo : std::string();
    // The sprite changes at 0.15 s, when both images are fully transparent. The sequence targets
    // the halo image, which lets ResetBackgroundTweens stop it as a whole.
    Tween::Sequence()
        .Join(Tween::Fade(*_pageBackgroundHalo, 0.f, 0.15f).Ease(Ease::OutCirc))
        .Join(Tween::Fade(*_pageBackgroundDotsHalo, 0.f, 0.15f).Ease(Ease::OutCirc))
        .AppendCallback(this,
                        [this, halo] {
                            if (!halo.empty()) {
                                _pageBackgroundHalo->SetSprite(Art::Get(halo));
                            }
                        })
        .Append(Tween::Fade(*_pageBackgroundHalo, 1.f, 0.15f).Ease(Ease::OutCubic))
        .Join(Tween::Fade(*_pageBackgroundDotsHalo, 1.f, 0.15f).Ease(Ease::OutCubic))
        .Target(*_pageBackgroundHalo);

    const bool legendary = character->Config().Rarity == CharacterRarityType::Legendary;
    Node& prism = _prismEffect->Owner();
    // The prism's active state tells whether the previous look was legendary. Moving between two
    // characters of the same kind therefore leaves both branches alone.
    if (legendary && !prism.ActiveSelf()) {
        prism.SetActive(true);
        Tween::Fade(*_prismEffect, 1.f, 0.3f).Ease(Ease::InSine);
        Tween::Fade(*_pageBackgroundPattern, 0.f, 0.3f).Ease(Ease::InSine).OnComplete(this, [this] {
            _pageBackgroundPattern->Owner().SetActive(false);
        });
    } else if (!legendary && prism.ActiveSelf()) {
        _pageBackgroundPattern->Owner().SetActive(true);
        Tween::Fade(*_pageBackgroundPattern, 1.f, 0.3f).Ease(Ease::OutSine);
        Tween::Fade(*_prismEffect, 0.f, 0.3f).Ease(Ease::OutSine).OnComplete(this, [this] {
            _prismEffect->Owner().SetActive(false);
        });
    }
    SetEquippedBadgeState(IsEquipped(FocusedEntry()), true);
}

void CharacterInfosScreenView::SetEquippedBadgeState(bool equipped, bool animated) {
    Node& badge = _equippedBadge->Owner();
    // The kills must come before any activation: a hide in progress switches the badge off in its
    // OnKill callback, and that must not happen after the badge is shown again.
    Tween::KillAll(badge);
    Tween::KillAll(*_equippedBadge);
    if (!animated) {
        SetImageAlpha(*_equippedBadge, 1.f);
        badge.SetLocalScale(Vector3(1.f));
        badge.SetActive(equipped);
        return;
    }
    if (equipped) {
        badge.SetActive(true);
        Tween::Fade(*_equippedBadge, 1.f, 0.3f).Ease(Ease::OutCubic);
        Tween::Scale(badge, 1.f, 0.3f).Ease(Ease::OutCubic);
        return;
    }
    Tween::Fade(*_equippedBadge, 0.f, 0.3f).Ease(Ease::OutCubic);
    // The badge is deactivated through OnKill, so an interrupted hide also ends with it off.
    Tween::Scale(badge, 0.5f, 0.3f).Ease(Ease::OutCubic).OnKill(this, [this] {
        _equippedBadge->Owner().SetActive(false);
    });
}

void CharacterInfosScreenView::SetNavigationButtonsState(bool active) {
    _previousCharacterButton->Owner().SetActive(active);
    _nextCharacterButton->Owner().SetActive(active);
}

// Clearing the handle leaves no reference to the dead tween.
void CharacterInfosScreenView::ReleaseHaloTween() {
    _haloTween.Pause();
    _haloTween.Kill();
    _haloTween = {};
}

} // namespace Corvel
