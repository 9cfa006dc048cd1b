/*
 * Shows one power of a character as unlockable, as locked or as a segmented bar of ranks, and
 * animates the change when the character levels up. Setup stores the models and draws a state at
 * once, while HandlePlayerLevelUp checks the stored state against the models and picks an
 * animation. Both read the rank from the power model, so the model has to be up to date before
 * either call. The larger sequences target the component, which lets Setup stop them. A press on
 * the button opens the description bubble, and OnScreenTouched closes it.
 */
#include "characters/widgets/CharacterPowerGauge.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/HapticGroups.h"
#include "characters/CharactersUtils.h"
#include "characters/model/CharacterModel.h"
#include "characters/model/CharacterPowerModel.h"
#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Strings.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "powers/core/PowersConfiguration.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "utils/extensions/Transforms.h"
#include "utils/formatting/TextFormatHelper.h"

#include <algorithm>

namespace Corvel {

namespace {

/// Shown while a power has no settings to show.
constexpr std::string_view FallbackIcon = "bolt";
constexpr float BubbleSeconds = 0.25f;
constexpr float HighlightRim = 4.f;

void Show(const Handle<Node>& node, bool visible) {
    if (node) {
        node->SetActive(visible);
    }
}

// Component handles switch their owner node. A node handle takes the plain overload above, which
// C++ prefers to a template on an equal match. Both overloads ignore an empty handle, so optional
// parts need no check at the call.
template <class T>
void Show(const Handle<T>& component, bool visible) {
    if (component) {
        component->Owner().SetActive(visible);
    }
}

} // namespace

void CharacterPowerGauge::OnWake() {
    if (const auto button = _button ? _button->Get<UIButtonView>() : nullptr) {
        button->Click.Subscribe(this, &CharacterPowerGauge::OnPowerPressed);
    }
}

void CharacterPowerGauge::OnDispose() {
    if (const auto button = _button ? _button->Get<UIButtonView>() : nullptr) {
        button->Click.Unsubscribe(this, &CharacterPowerGauge::OnPowerPressed);
    }
}

// Counts the steps between ranks, not the ranks: 5 ranks give 4 segments. It is 0 before Setup and
// for a power with a single rank, so the width helpers raise it to at least 1 before dividing.
int CharacterPowerGauge::RanksAmount() const {
    return _power ? _power->RanksCount() - 1 : 0;
}

float CharacterPowerGauge::SegmentWidth() const {
    return _gaugeFillMax / static_cast<float>(std::max(1, RanksAmount()));
}

// With 4 segments on a 400 wide bar, segment 1 is centred at 150 plus the margin.
float CharacterPowerGauge::SegmentCenter(int segment) const {
    return (static_cast<float>(segment) + 0.5f) * SegmentWidth() + _highlightLeftMargin;
}

// Ranks below the last are scaled by _gaugeFillAdjust, while the last returns the full width
// exactly. On a 400 wide bar with 4 segments, rank 1 gives 100 times the adjustment and rank 4
// gives 400.
float CharacterPowerGauge::ReachedFillWidth(int rank) const {
    const int n = std::max(1, RanksAmount());
    return rank < n ? std::min(1.f, static_cast<float>(rank) / n) * _gaugeFillAdjust * _gaugeFillMax : _gaugeFillMax;
}

float CharacterPowerGauge::NextRankFillWidth(int rank) const {
    const int n = std::max(1, RanksAmount());
    return rank + 1 < n ? std::min(1.f, static_cast<float>(rank + 1) / n) * _gaugeFillAdjust * _gaugeFillMax
                        : _gaugeFillMax;
}

std::string CharacterPowerGauge::LevelText() const {
    return Strings::Replace(Localization::Translate("CharacterPowers/cp_ui_level_shortened"), "{X}",
                            std::to_string(_evolutionLevel));
}

std::string CharacterPowerGauge::ValueAt(int rank) const {
    return _power->GetUpgradeStatValueFormatted(rank, ParameterUiSize);
}

void CharacterPowerGauge::SetWidth(const Handle<Image>& fill, float width) const {
    RectTransform::Of(fill->Owner()).SetSize(HorizontalAxis, width);
}

void CharacterPowerGauge::SetNameY(float y) const {
    RectTransform& name = RectTransform::Of(_powerName->Owner());
    Transforms::SetAnchoredY(name, y);
}

// At rank r the power is climbing segment r, so with 5 ranks the last segment is reached at rank
// 3, where 3 + 2 equals the count. Requiring a rank above 0 makes the single segment of a two-rank
// power count as the first, unturned.
void CharacterPowerGauge::SetHighlightSprite(int rank) const {
    // The first and the last segments are rounded on their outer ends; the others are square.
    const bool lastSegment = rank > 0 && rank + 2 == _power->RanksCount();
    const bool rounded = rank == 0 || lastSegment;
    _segmentHighlight->SetBox(RoundedBox::Border(rounded ? 14.f : 4.f, HighlightRim));
    _segmentHighlight->Owner().SetLocalEulerAngles({0.f, 0.f, lastSegment ? 180.f : 0.f});
}

// Separators are created on demand and reused, so a power with fewer segments hides the surplus
// instead of destroying it. Four segments on a 400 wide bar need three, at 100, 200 and 300.
void CharacterPowerGauge::SetupSeparators(int segments) {
    for (int i = 1; i < segments; ++i) {
        if (static_cast<std::size_t>(i - 1) >= _separators.size()) {
            RectTransform& separator = RectTransform::Create(*_separatorsContainer, "Separator");
            separator.SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
            separator.SetSize({6.f, 40.f});
            separator.Owner().Add<Image>().SetColor(Color::Hex(0x232A4D, 0.5f));
            _separators.push_back(separator.Owner());
        }
        const Handle<Node>& separator = _separators[i - 1];
        RectTransform::Of(*separator).SetAnchoredPosition({static_cast<float>(i) * _gaugeFillMax / segments, 0.f});
        separator->SetActive(true);
    }
    // The maximum matters for 0 segments, where -1 would turn into a huge unsigned index and leave
    // old separators showing.
    for (std::size_t i = std::max(0, segments - 1); i < _separators.size(); ++i) {
        _separators[i]->SetActive(false);
    }
}

// Reads _character and _power, so both must be stored first. A power with no previous power never
// counts as unlockable here, and the others wait until the one before them is maxed and the next
// character level is an evolution level.
bool CharacterPowerGauge::IsUnlockable(const Handle<CharacterPowerModel>& previousPower) const {
    return previousPower && CharactersUtils::NextLevelIsEvolutionLevel(*_character) && previousPower->Maxed() &&
           _power->Rank() == 0;
}

void CharacterPowerGauge::Setup(const Handle<CharacterModel>& character, const Handle<CharacterPowerModel>& power,
                                int evolutionLevel, bool canAffordUpgrade,
                                const Handle<CharacterPowerModel>& previousPower) {
    _power = power;
    _character = character;
    _evolutionLevel = evolutionLevel;
    // Stops sequences still running from an earlier state, whose callbacks would otherwise write
    // over what is drawn below.
    Tween::KillAll(*this);
    ShowIdentity();
    // Unlockable is tested before locked, because a character one level short of the evolution can
    // also pass the locked test.
    if (IsUnlockable(previousPower)) {
        ShowUnlockable();
    } else if (character->InternalLevel() < static_cast<float>(evolutionLevel)) {
        ShowLocked();
    } else {
        ShowRanks(canAffordUpgrade);
    }
}

void CharacterPowerGauge::ShowIdentity() {
    const PowerViewConfigBase* view = _power->ViewConfig();
    _powerIcon->SetSprite(Art::Get(view && !view->Icon.empty() ? std::string_view(view->Icon) : FallbackIcon));
    TextFormatHelper::ApplyRightToLeftText(*_descriptionLabel, CharactersUtils::GetPowerDescription(_power->Type()));
    _powerName->SetText(CharactersUtils::GetPowerName(_power->Type()));
    _descriptionBubble->SetAlpha(0.f);
    _descriptionBubble->Owner().SetActive(false);
    _visibleDescription = false;
    _maxLabel->SetText(Localization::Translate("CharacterPowers/cp_ui_power_maxed"));
    // The emissions share one parent, which is switched as a whole. With no emissions an empty
    // handle goes in and Show does nothing.
    Show(_iconEmissions.empty() ? Handle<Node>() : _iconEmissions.front()->Owner().Parent(), false);
    Show(_starsEmissions, false);
}

void CharacterPowerGauge::ShowUnlockable() {
    _state = GaugeState::Unlockable;
    Show(_lockImage, false);
    Show(_upgradeArrow, true);
    Show(_evolveGlow, true);
    Show(_gaugeObject, false);
    Show(_maxLabel, false);
    _powerIconTint->SetColor(UnlockableIconTint);
    _powerName->SetColor(UnlockableLabelTint);
    // The name sits at 0 while the bar is hidden. ShowRanks moves it to _powerNameY when there is
    // a bar to show as well.
    SetNameY(0.f);
    _propertyLabel->SetText(LevelText());
    _propertyLabel->SetColor(Colors::White);
}

void CharacterPowerGauge::ShowLocked() {
    _state = GaugeState::Locked;
    Show(_lockImage, true);
    _lockImage->SetSprite(Art::Get("lock"));
    _lockImage->SetAlpha(1.f);
    Node& lock = _lockImage->Owner();
    lock.SetLocalEulerAngles({0.f, 0.f, 0.f});
    lock.SetLocalScale(Vector3(1.f));
    Show(_upgradeArrow, false);
    Show(_evolveGlow, false);
    Show(_gaugeObject, false);
    Show(_maxLabel, false);
    _powerIconTint->SetColor(LockedIconTint);
    _powerName->SetColor(LockedLabelTint);
    _propertyLabel->SetColor(LockedLabelTint);
    SetNameY(0.f);
    _propertyLabel->SetText(LevelText());
}

void CharacterPowerGauge::ShowRanks(bool canAffordUpgrade) {
    const int rank = _power->Rank();
    const int segments = RanksAmount();
    const bool maxed = _power->Maxed();
    Show(_lockImage, false);
    Show(_evolveGlow, false);
    _powerName->SetColor(Colors::White);
    _propertyLabel->SetColor(Colors::White);
    _powerIconTint->SetColor(Colors::Clear);
    // Set before the early return, so a power without segments still leaves a current state for
    // HandlePlayerLevelUp to read.
    _state = maxed ? GaugeState::Maxed : GaugeState::Upgradable;
    if (segments < 1) {
        // A power with no ranks to climb: the name and the description are all there is to show.
        Show(_gaugeObject, false);
        Show(_maxLabel, false);
        Show(_upgradeArrow, false);
        SetNameY(0.f);
        _propertyLabel->SetText({});
        return;
    }
    Show(_gaugeObject, true);
    SetNameY(_powerNameY);
    Show(_maxLabel, maxed);
    SetWidth(_gaugeFillUnlocked, ReachedFillWidth(rank));
    SetWidth(_gaugeFillUnlockable, NextRankFillWidth(rank));
    PlaceNextRankMarkers(rank, maxed);
    Show(_upgradeArrow, canAffordUpgrade && !maxed);
    SetupSeparators(segments);
    _propertyLabel->SetText(ValueAt(rank));
}

void CharacterPowerGauge::PlaceNextRankMarkers(int rank, bool maxed) {
    _segmentBubbleLabel->SetText(ValueAt(rank + 1));
    RectTransform& bubble = RectTransform::Of(*_segmentBubble);
    Transforms::SetAnchoredX(bubble, SegmentCenter(rank));
    Show(_segmentBubble, !maxed);

    SetHighlightSprite(rank);
    RectTransform& highlight = RectTransform::Of(_segmentHighlight->Owner());
    highlight.SetSize(HorizontalAxis, SegmentWidth() + SegmentHighlightMargin);
    Transforms::SetAnchoredX(highlight, SegmentCenter(rank) - 0.5f);
    Show(_segmentHighlight, !maxed);
}

void CharacterPowerGauge::PulsePropertyLabel(const std::string& text) {
    Node& label = _propertyLabel->Owner();
    Tween::KillAll(label);
    // The text changes at the peak of the pulse, 0.15 seconds in, while the label is largest.
    Tween::Sequence()
        .Append(Tween::Scale(label, 1.5f, 0.15f).Ease(Ease::InCubic))
        .AppendCallback(this, [this, text] { _propertyLabel->SetText(text); })
        .Append(Tween::Scale(label, 1.f, 0.15f).Ease(Ease::OutCubic))
        .Target(*this);
}

void CharacterPowerGauge::HandlePlayerLevelUp(const Handle<CharacterModel>& character, bool canAffordUpgrade,
                                              const Handle<CharacterPowerModel>& previousPower) {
    // Nothing changes before Setup, for a power already recorded as maxed, or while the previous
    // power still has ranks to climb. The stored state is what keeps the maxed animation from
    // playing again.
    if (!_power || _state == GaugeState::Maxed || (previousPower && !previousPower->Maxed())) {
        return;
    }
    _character = character;
    if (IsUnlockable(previousPower)) {
        _state = GaugeState::Unlockable;
        PlayLockOpening(canAffordUpgrade);
        return;
    }
    const int rank = _power->Rank();
    const bool maxed = _power->Maxed();
    _state = maxed ? GaugeState::Maxed : GaugeState::Upgradable;
    if (RanksAmount() < 1) {
        return;
    }
    if (maxed) {
        PlayMaxedOut(rank);
        return;
    }
    // At rank 0 no segment has been climbed yet, so there is no fill to grow, and the flight ends
    // by revealing the bar instead.
    if (rank == 0) {
        PlayUnlockFlight(canAffordUpgrade);
        return;
    }
    SetHighlightSprite(rank);
    PulsePropertyLabel(ValueAt(rank));
    RectTransform& reached = RectTransform::Of(_gaugeFillUnlocked->Owner());
    Tween::SizeDelta(reached, {ReachedFillWidth(rank), reached.SizeDelta().y}, RankUpAnimDuration);
    // Passes the segment just finished. UpdateHighlight takes the one now being climbed from the
    // model.
    UpdateHighlight(rank - 1, true, canAffordUpgrade);
}

void CharacterPowerGauge::PlayLockOpening(bool canAffordUpgrade) {
    ServiceController::Get<AudioManager>()->Play("CharacterPowerLockOpen");
    _lockImage->SetSprite(Art::Get("lock-open"));
    Node& lock = _lockImage->Owner();
    // The joined tweens run together. The sideways move eases out while the vertical one eases in,
    // so the lock slides off first and travels down its curve later. The callback is appended, so
    // the level text and the arrow wait until the lock has faded.
    Tween::Sequence()
        .Join(Tween::LocalMoveX(lock, 40.f, UnlockAnimationDuration).Ease(Ease::OutCubic))
        .Join(Tween::LocalMoveY(lock, -50.f, UnlockAnimationDuration).Ease(Ease::InCubic))
        .Join(Tween::Scale(lock, Vector3{1.2f, 1.2f, 1.f}, UnlockAnimationDuration))
        .Join(Tween::LocalRotate(lock, Vector3{0.f, 0.f, -45.f}, UnlockAnimationDuration))
        .Join(Tween::Fade(*_lockImage, 0.f, UnlockAnimationDuration).Ease(Ease::InCubic))
        .Join(Tween::Tint(*_powerIconTint, canAffordUpgrade ? UnlockableIconTint : Colors::Clear,
                          UnlockAnimationDuration))
        .Join(Tween::Tint(*_powerName, canAffordUpgrade ? UnlockableLabelTint : Colors::White, UnlockAnimationDuration))
        .Join(Tween::Tint(*_propertyLabel, Colors::White, UnlockAnimationDuration))
        .AppendCallback(this,
                        [this, canAffordUpgrade] {
                            if (canAffordUpgrade) {
                                _propertyLabel->SetText(LevelText());
                                Show(_upgradeArrow, true);
                                Show(_evolveGlow, true);
                            }
                        })
        .Target(*this);
}

void CharacterPowerGauge::PlayMaxedOut(int rank) {
    Show(_segmentBubble, false);
    Show(_segmentHighlight, false);
    Show(_upgradeArrow, false);
    Node& label = _maxLabel->Owner();
    label.SetLocalScale(Vector3(0.5f));
    label.SetActive(true);
    Tween::Scale(label, 1.f, 0.15f).Ease(Ease::OutBack);
    PulsePropertyLabel(ValueAt(rank));
    RectTransform& reached = RectTransform::Of(_gaugeFillUnlocked->Owner());
    Tween::SizeDelta(reached, {_gaugeFillMax, reached.SizeDelta().y}, RankUpAnimDuration);
}

// The rank argument decides how the markers move, while their target comes from the power model.
// At rank 2 of 4 on a 400 wide bar, HandlePlayerLevelUp passes 1: the markers go to 250 plus the
// margin and the next fill to 300 times _gaugeFillAdjust. An argument below 1 places everything
// directly, without motion.
void CharacterPowerGauge::UpdateHighlight(int rank, bool withEmissions, bool canAffordUpgrade) {
    const int n = std::max(1, RanksAmount());
    // The bubble and the highlight move to the segment that the power is climbing now.
    const int climbing = std::min(_power->Rank(), n - 1);
    const float center = SegmentCenter(climbing);
    const float fraction = std::min(1.f, static_cast<float>(climbing + 1) / n);
    const float nextWidth = fraction * _gaugeFillAdjust * _gaugeFillMax;
    Show(_segmentBubble, true);
    Show(_segmentHighlight, true);
    Show(_upgradeArrow, canAffordUpgrade);
    _segmentBubbleLabel->SetText(ValueAt(_power->Rank() + 1));
    if (withEmissions && rank > 0) {
        PlayRankEmissions(center, nextWidth);
        return;
    }
    RectTransform& bubble = RectTransform::Of(*_segmentBubble);
    RectTransform& highlight = RectTransform::Of(_segmentHighlight->Owner());
    RectTransform& next = RectTransform::Of(_gaugeFillUnlockable->Owner());
    if (rank < 1) {
        Transforms::SetAnchoredX(bubble, center);
        Transforms::SetAnchoredX(highlight, center - 0.5f);
        next.SetSize(HorizontalAxis, nextWidth);
        return;
    }
    Tween::AnchoredMoveX(bubble, center, RankUpAnimDuration);
    Tween::AnchoredMoveX(highlight, center - 0.5f, RankUpAnimDuration);
    Tween::SizeDelta(next, {nextWidth, next.SizeDelta().y}, RankUpAnimDuration);
}

void CharacterPowerGauge::PlayRankEmissions(float center, float nextWidth) {
    RectTransform& next = RectTransform::Of(_gaugeFillUnlockable->Owner());
    // The markers fade out by 0.1 seconds, jump at 0.2 while they cannot be seen, and are back at
    // 0.3. The emissions are placed at 0.1, before the jump, because they copy the highlight's
    // position on the segment just finished.
    auto sequence =
        Tween::Sequence()
            .Join(Tween::Fade(*_segmentBubbleGroup, 0.f, 0.1f).Ease(Ease::OutCubic))
            .Join(Tween::Fade(*_segmentHighlight, 0.f, 0.1f).Ease(Ease::OutCubic))
            .InsertCallback(0.1f, this, [this] { PlaceRankEmissionsOnHighlight(); })
            .InsertCallback(0.2f, this,
                            [this, center] {
                                Transforms::SetAnchoredX(RectTransform::Of(*_segmentBubble), center);
                                Transforms::SetAnchoredX(RectTransform::Of(_segmentHighlight->Owner()), center - 0.5f);
                            })
            .Insert(0.2f, Tween::Fade(*_segmentBubbleGroup, 1.f, 0.1f).Ease(Ease::OutCubic))
            .Insert(0.2f, Tween::Fade(*_segmentHighlight, 1.f, 0.1f).Ease(Ease::OutCubic))
            .Insert(0.2f, Tween::SizeDelta(next, {nextWidth, next.SizeDelta().y}, 0.1f));
    for (std::size_t i = 0; i < _rankEmissions.size(); ++i) {
        Node& emission = _rankEmissions[i]->Owner();
        const float start = i == 0 ? 0.1f : 0.25f;
        sequence = sequence.Insert(start, Tween::Scale(emission, 1.5f, 0.3f).Ease(Ease::OutCubic))
                       .Insert(start, Tween::Fade(*_rankEmissions[i], 0.f, 0.3f).Ease(Ease::InCubic));
    }
    sequence.Target(*this);
    DelayCall(0.5f, [this] {
        for (const Handle<Image>& emission : _rankEmissions) {
            emission->Owner().SetActive(false);
        }
    });
}

void CharacterPowerGauge::PlaceRankEmissionsOnHighlight() {
    const RectTransform& from = RectTransform::Of(_segmentHighlight->Owner());
    for (const Handle<Image>& emission : _rankEmissions) {
        RectTransform& rect = RectTransform::Of(emission->Owner());
        rect.SetAnchoredPosition(from.AnchoredPosition());
        rect.SetSize(from.Size());
        // White also restores the alpha that the last burst faded to 0.
        emission->SetColor(Colors::White);
        emission->Owner().SetLocalScale({0.5f, 0.5f, 1.f});
        emission->Owner().SetActive(true);
    }
}

void CharacterPowerGauge::PlayUnlockFlight(bool canAffordUpgrade) {
    Node& icon = *_iconGroup;
    // Stored before the icon moves, because the callback at 1.35 puts it back here.
    const Vector3 home = icon.LocalPosition();
    Tween::Fade(*_iconInfos, 0.f, 0.15f).Ease(Ease::OutCubic);
    Tween::Fade(*_evolveGlow, 0.f, 0.15f).Ease(Ease::OutCubic);
    // Without a group centre the target is the icon's own position, so it grows and shrinks in
    // place.
    const Vector3 center = _powersGroupCenter ? _powersGroupCenter->Position() : icon.Position();
    // The icon reaches the centre at 0.4, has grown by 0.5 and has shrunk to nothing by 1.3, so
    // the jump home at 1.35 is not seen. It then stays at 1.5 times its size for a second, until
    // RevealGauge runs at 2.35.
    Tween::Sequence()
        .Join(Tween::MoveX(icon, center.x, 0.4f).Ease(Ease::OutCubic))
        .Join(Tween::MoveY(icon, center.y, 0.4f).Ease(Ease::InBack))
        .Join(Tween::Scale(icon, 1.8f, 0.5f).Ease(Ease::OutSine))
        .Join(Tween::Tint(*_powerIconTint, Colors::White.WithAlpha(0.f), 0.15f).Ease(Ease::OutCubic))
        .Insert(0.5f, Tween::Scale(icon, 0.f, 0.8f).Ease(Ease::InQuint))
        .Insert(0.5f, Tween::Fade(*_powerIconTint, 0.8f, 0.8f).Ease(Ease::OutCubic))
        .InsertCallback(1.35f, this,
                        [this, home] {
                            _iconGroup->SetLocalPosition(home);
                            _iconGroup->SetLocalScale({1.5f, 1.5f, 1.f});
                            _iconInfos->SetAlpha(1.f);
                            Show(_gaugeObject, true);
                            Show(_evolveGlow, false);
                            // Brings back the alpha that the fade at the start took away, ready
                            // for the next time the glow is shown.
                            _evolveGlow->SetColor(Colors::White);
                        })
        .InsertCallback(2.35f, this, [this, canAffordUpgrade] { RevealGauge(canAffordUpgrade); })
        .Insert(2.35f, Tween::Scale(icon, 1.f, 0.3f).Ease(Ease::OutCubic))
        .Target(*this);
    // Runs at once and not in the sequence, so the separators are in place when the callback at
    // 1.35 shows the bar.
    SetupSeparators(RanksAmount());
}

void CharacterPowerGauge::RevealGauge(bool canAffordUpgrade) {
    RectTransform& name = RectTransform::Of(_powerName->Owner());
    Tween::AnchoredMoveY(name, _powerNameY, 0.15f);
    _propertyLabel->SetText(ValueAt(_power->Rank()));
    Tween::Tint(*_powerIconTint, Colors::White.WithAlpha(0.f), 0.3f);
    Tween::Tint(*_powerName, Colors::White, 0.3f);
    SetHighlightSprite(0);
    RectTransform::Of(_segmentHighlight->Owner()).SetSize(HorizontalAxis, SegmentWidth() + SegmentHighlightMargin);
    SetWidth(_gaugeFillUnlocked, 0.f);
    SetWidth(_gaugeFillUnlockable, 0.f);
    // Rank 0 without emissions places the markers and the next fill directly. The call does not
    // size the highlight or touch the reached fill, which is why both are set above.
    UpdateHighlight(0, false, canAffordUpgrade);
    BurstIconEmissions();
    Show(_starsEmissions, true);
    _starsEmissions->SetAlpha(0.f);
    _starsEmissions->Owner().SetLocalScale({0.5f, 0.5f, 1.f});
    Tween::Sequence()
        .Join(Tween::Fade(*_starsEmissions, 1.f, 0.3f).Ease(Ease::OutCubic))
        .Join(Tween::Scale(_starsEmissions->Owner(), 1.f, 0.3f).Ease(Ease::OutCubic))
        .Insert(0.4f, Tween::Fade(*_starsEmissions, 0.f, 0.3f).Ease(Ease::OutCubic))
        .Insert(0.4f, Tween::Scale(_starsEmissions->Owner(), 0.5f, 0.3f).Ease(Ease::OutCubic))
        .Target(*this);
}

void CharacterPowerGauge::BurstIconEmissions() {
    if (_iconEmissions.empty()) {
        return;
    }
    Show(_iconEmissions.front()->Owner().Parent(), true);
    for (std::size_t i = 0; i < _iconEmissions.size(); ++i) {
        const Handle<Image>& emission = _iconEmissions[i];
        emission->SetAlpha(1.f);
        emission->Owner().SetLocalScale(Vector3(1.f));
        const float delay = 0.15f * static_cast<float>(i);
        Tween::Scale(emission->Owner(), 3.f, 0.3f).Delay(delay);
        auto fade = Tween::Fade(*emission, 0.f, 0.3f).Delay(delay);
        // With 3 emissions the delays are 0, 0.15 and 0.3, so the last one ends at 0.6. Its
        // completion hides the shared parent, and hiding that sooner would cut the last one short.
        if (i + 1 == _iconEmissions.size()) {
            fade.OnComplete(this, [this] { Show(_iconEmissions.front()->Owner().Parent(), false); });
        }
    }
}

void CharacterPowerGauge::OnPowerPressed() {
    // Tests the node and not _visibleDescription, so a press is ignored while the bubble is still
    // closing as well as while it is open.
    if (_descriptionBubble->Owner().ActiveSelf()) {
        return;
    }
    UIFeedback::Play(HapticGroups::UiSmallImpact);
    _visibleDescription = true;
    Node& bubble = _descriptionBubble->Owner();
    Tween::KillAll(bubble);
    Tween::KillAll(*_descriptionBubble);
    bubble.SetLocalScale({0.5f, 0.5f, 1.f});
    bubble.SetActive(true);
    Tween::Scale(bubble, 1.f, BubbleSeconds).Ease(Ease::OutBack);
    Tween::Fade(*_descriptionBubble, 1.f, BubbleSeconds);
}

void CharacterPowerGauge::OnScreenTouched() {
    if (!_visibleDescription) {
        return;
    }
    // Cleared at once, so another touch during the fade does not restart it. The node stays active
    // until the fade completes, and until then OnPowerPressed does nothing.
    _visibleDescription = false;
    Node& bubble = _descriptionBubble->Owner();
    // The scale tween belongs to the node and the fade to the canvas group, so each target is
    // stopped on its own.
    Tween::KillAll(bubble);
    Tween::KillAll(*_descriptionBubble);
    Tween::Scale(bubble, 0.5f, BubbleSeconds).Ease(Ease::InCubic);
    Tween::Fade(*_descriptionBubble, 0.f, BubbleSeconds).OnComplete(this, [this] {
        _descriptionBubble->SetAlpha(0.f);
        _descriptionBubble->Owner().SetActive(false);
    });
}

} // namespace Corvel
