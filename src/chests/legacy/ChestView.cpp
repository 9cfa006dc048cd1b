/*
 * Plays the opening of a coins, gems or skin chest: the shaking chest, its backdrop, the prize
 * cards and the chips used up along the way. The chest type picks the art, while prize numbers
 * index the cards behind ChestsCardController. A card goes through Open or Skip, then Finish,
 * which sends it to its end anchor; OpenInClaimState jumps straight to that last state. Motion
 * runs in tweens with completion callbacks, so Skip and Finish first kill what still runs on the
 * card's node.
 */
#include "chests/legacy/ChestView.h"

#include "chests/ChestsController.h"
#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "ui/components/UIFeedback.h"
#include "ui/effects/UIShinePlayback.h"

#include <algorithm>
#include <string>

namespace Corvel {

namespace {

constexpr float RotateSeconds = 0.24f;
constexpr float FadeSeconds = 0.4f;

void SetActive(const std::vector<Handle<Node>>& objects, bool active) {
    for (const Handle<Node>& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

/// Coins 0, gems 1, skin 2; -1 for the chests of cards.
int LegacyIndex(ChestType type) {
    // Values outside Coins to Skin give -1, so callers test the sign before they index the sprite
    // arrays.
    const int index = static_cast<int>(type);
    return index >= 0 && index <= static_cast<int>(ChestType::Skin) ? index : -1;
}

} // namespace

void ChestsAnimationListener::CallLightHaptic() const {
    UIFeedback::Play(HapticGroups::UiSmallImpact);
}

void ChestsAnimationListener::CallMediumHaptic() const {
    UIFeedback::Play(HapticGroups::UiDefaultClick);
}

void ChestsAnimationListener::CallHeavyHaptic() const {
    UIFeedback::Play(HapticGroups::UiCtaClick);
}

void ChestView::OnStart() {
    // Kept before any shake, since Rotate measures its offsets from this resting rotation.
    _initialRotation = ToEuler(_chestTransform->LocalRotation());
    if (_animationListener) {
        _animationListener->RotateChest.Subscribe(this, &ChestView::Rotate);
    }
}

void ChestView::OnDestroy() {
    if (_animationListener) {
        _animationListener->RotateChest.Unsubscribe(this, &ChestView::Rotate);
    }
}

void ChestView::Init(ChestType type) {
    SetActive(_coinChestObjects, type == ChestType::Coins);
    SetActive(_gemChestObjects, type == ChestType::Gems);
    SetActive(_skinChestObjects, type == ChestType::Skin);
    const auto index = static_cast<std::size_t>(type);
    if (_glowImage && index < _glowSprites.size()) {
        _glowImage->SetSprite(Art::Get(_glowSprites[index]));
    }
    _step = 0;
}

// Turns the chest to a random yaw around its resting rotation, so shakes do not add up. The step
// is read here but advanced by IncreaseStep.
void ChestView::Rotate() {
    // Each tap shakes the chest harder, until it opens.
    static constexpr std::array<float, 3> Spread{5.f, 15.f, 25.f};
    // Steps 0, 1 and 2 allow up to 5, 15 and 25 degrees to either side. From step 3 the spread is
    // 0 and the chest turns back to rest.
    const float spread = _step < static_cast<int>(Spread.size()) ? Spread[static_cast<std::size_t>(_step)] : 0.f;
    const float offset = spread > 0.f ? Random::Cosmetic().Range(-spread, spread) : 0.f;
    const Vector3 target{_initialRotation.x, _initialRotation.y + offset, _initialRotation.z};
    Tween::LocalRotate(*_chestTransform, target, RotateSeconds).Ease(Ease::InOutSine);
}

void ChestsBackgroundView::Init(ChestType type) {
    if (const int index = LegacyIndex(type); index >= 0) {
        _mainImage->SetSprite(Art::Get(_mainSprites[static_cast<std::size_t>(index)]));
    }
}

// A type without art here still fades the backdrop in, with the rush sprite it already had.
void ChestsBackgroundView::Show(ChestType type) {
    if (const int index = LegacyIndex(type); index >= 0) {
        _rushImage->SetSprite(Art::Get(_rushSprites[static_cast<std::size_t>(index)]));
    }
    Tween::Fade(*_canvasGroup, 1.f, FadeSeconds);
    if (_particleSystem) {
        _particleSystem->Play();
    }
}

void ChestsBackgroundView::Hide() {
    if (_particleSystem) {
        _particleSystem->Stop();
    }
    Tween::Fade(*_canvasGroup, 0.f, FadeSeconds);
}

// Clearing _finished stops OnUpdate from pinning the card, and killing a count under way keeps its
// callback from reaching Solidify.
void ChestsCardView::Reset() {
    _finished = false;
    _canvasGroup->SetAlpha(0.f);
    _counterTween.Kill();
}

// Moves the card to the middle in 0.2 seconds, counts for 0.8 and ends in Solidify. The card face,
// scaled to 0 here, therefore starts to grow after about 1 second.
void ChestsCardView::Open(int currencyTarget) {
    Node& node = Owner();
    node.SetPosition(_startAnchor->Owner().Position());
    _canvasGroup->SetAlpha(0.f);
    Tween::Fade(*_canvasGroup, 1.f, 0.1f);
    if (!IsSkin()) {
        _currencyText->SetText("1");
    }
    _card->SetLocalScale(Vector3(0.f));
    // Must come before the move and the shake below, or it would kill them too.
    Tween::KillAll(node);
    Tween::Move(node, _midAnchor->Owner().Position(), 0.2f)
        .Ease(Ease::OutBack)
        .OnComplete(this, [this, currencyTarget] {
            if (_ringFX) {
                _ringFX->Play();
            }
            _counterTween.Kill();
            UIShinePlayback::Play(_shiny, /*reset=*/true);
            if (IsSkin()) {
                // A skin has no amount to count, so a delay of the same length stands in. Keeping
                // it in _counterTween lets Reset and Skip cancel it the same way.
                _counterTween = Tween::DelayedCall(this, 0.8f, [this] { Solidify(); });
                return;
            }
            _counterTween = Tween::Count(this, 1, currencyTarget, 0.8f, [this](std::int64_t value) {
                                _currencyText->SetText(std::to_string(value));
                            }).OnComplete(this, [this] { Solidify(); });
        });
    // Runs from 0.1 to 0.9 seconds, then restores the scale before Solidify pulses the same node.
    Tween::ShakeScale(node, Vector3(0.1f), 0.8f, {.vibrato = 10, .randomness = 0.f})
        .Delay(0.1f)
        .OnComplete(this, [this] { Owner().SetLocalScale(Vector3(1.f)); });
    if (_currencyFX) {
        _currencyFX->Owner().SetActive(true);
        _currencyFX->Play();
    }
}

void ChestsCardView::Solidify() {
    UIFeedback::Play(HapticGroups::UiSmallImpact);
    Tween::Scale(*_card, 1.f, 0.2f).Ease(Ease::OutSine);
    Tween::Sequence()
        .AppendInterval(0.1f)
        .Append(Tween::Scale(Owner(), 1.25f, 0.1f).Ease(Ease::OutSine))
        .Append(Tween::Scale(Owner(), 1.f, 0.15f).Ease(Ease::InSine))
        .Target(Owner());
    Tween::DelayedCall(this, 0.1f, [this] {
        if (_cardFX) {
            _cardFX->Play();
        }
    });
}

// The end position is read at the call, so the container must already be in place. The card
// arrives 0.5 seconds later, and from then on OnUpdate holds it to the anchor.
void ChestsCardView::Finish() {
    Tween::KillAll(Owner());
    Tween::Move(Owner(), _endAnchor->Owner().Position(), 0.2f)
        .Delay(0.3f)
        .Ease(Ease::InOutBack)
        .OnComplete(this, [this] {
            UIFeedback::Play(HapticGroups::UiSmallImpact);
            _finished = true;
        });
}

void ChestsCardView::OnUpdate() {
    // The end anchor moves with its container: a finished card stays on it.
    if (_finished) {
        Owner().SetPosition(_endAnchor->Owner().Position());
    }
}

void ChestsCardView::Skip(int currencyTarget) {
    Tween::KillAll(Owner());
    // Killed separately, so that a count cut short does not go on writing its text or call
    // Solidify again.
    _counterTween.Kill();
    // Comes after the kills because it starts new tweens on the node. Its pulse ends at scale 1,
    // which also corrects what a cut-off shake left behind.
    Solidify();
    if (_currencyFX) {
        _currencyFX->StopAndClear();
        _currencyFX->Owner().SetActive(false);
    }
    for (const Handle<ParticleImage>& effect : {_ringFX, _cardFX}) {
        if (effect) {
            effect->Stop();
        }
    }
    Owner().SetPosition(_midAnchor->Owner().Position());
    Tween::Fade(*_canvasGroup, 1.f, 0.2f);
    if (!IsSkin()) {
        _currencyText->SetText(std::to_string(currencyTarget));
    }
}

void ChestsCardView::OpenInClaimState(int value) {
    Owner().SetPosition(_endAnchor->Owner().Position());
    _card->SetLocalScale(Vector3(1.f));
    if (!IsSkin()) {
        _currencyText->SetText(std::to_string(value));
    }
    _canvasGroup->SetAlpha(1.f);
    // Hands the position to OnUpdate, so the card follows when the controller moves the container
    // afterwards.
    _finished = true;
}

void ChestsCardView::Show() {
    // A fade still running from Hide would drive the same alpha.
    Tween::KillAll(*_canvasGroup);
    Tween::Fade(*_canvasGroup, 1.f, 0.2f).Delay(0.3f);
}

void ChestsCardView::Hide() {
    Tween::Fade(*_canvasGroup, 0.f, 0.2f);
}

void ChestsCardController::Reset() {
    for (const Handle<Node>& layout : _cardLayouts) {
        layout->SetActive(false);
    }
    for (const Handle<ChestsCardView>& card : _cards) {
        card->Reset();
        card->Owner().SetActive(false);
    }
    _cardLayoutContainer->SetPosition(_cardLayoutContainerStartAnchor->Owner().Position());
}

void ChestsCardController::ShowCard(int prizeType) {
    // A negative prize number becomes a huge unsigned index and fails both bounds checks.
    const auto index = static_cast<std::size_t>(prizeType);
    if (index < _cardLayouts.size()) {
        _cardLayouts[index]->SetActive(true);
    }
    if (index < _cards.size()) {
        _cards[index]->Owner().SetActive(true);
    }
}

void ChestsCardController::Open(int prizeType, int currencyTarget) {
    ShowCard(prizeType);
    if (static_cast<std::size_t>(prizeType) < _cards.size()) {
        _cards[static_cast<std::size_t>(prizeType)]->Open(currencyTarget);
    }
}

void ChestsCardController::Skip(int prizeType, int currencyTarget, bool /*finish*/) {
    ShowCard(prizeType);
    if (static_cast<std::size_t>(prizeType) < _cards.size()) {
        _cards[static_cast<std::size_t>(prizeType)]->Skip(currencyTarget);
    }
}

// Jumps without a tween. If there is no ChestsController, the ordinary end anchor is used.
void ChestsCardController::MoveToEnd() {
    const auto chests = ServiceController::TryGet<ChestsController>();
    const bool skin = chests && chests->CurrentChestType == ChestType::Skin;
    const Handle<RectTransform>& end = skin ? _cardLayoutContainerEndAnchor2 : _cardLayoutContainerEndAnchor;
    _cardLayoutContainer->SetPosition(end->Owner().Position());
}

void ChestsCardController::Finish(int prizeType, bool finishAll) {
    // Goes before the card's own Finish, which reads the end anchor right away. Cards finished
    // earlier follow through OnUpdate.
    if (finishAll) {
        MoveToEnd();
    }
    if (static_cast<std::size_t>(prizeType) < _cards.size()) {
        _cards[static_cast<std::size_t>(prizeType)]->Finish();
    }
}

// Restores the prizes up to and including prizeType: 2 shows cards 0, 1 and 2, each with its own
// amount.
void ChestsCardController::OpenInClaimState(int prizeType, const ChestPrize& prize) {
    for (int i = 0; i <= prizeType && static_cast<std::size_t>(i) < _cards.size(); ++i) {
        ShowCard(i);
        _cards[static_cast<std::size_t>(i)]->OpenInClaimState(prize.GetValueById(i));
    }
    MoveToEnd();
}

void ChestsCardController::Show() {
    for (const Handle<ChestsCardView>& card : _cards) {
        card->Show();
    }
}

void ChestsCardController::Hide() {
    for (const Handle<ChestsCardView>& card : _cards) {
        card->Hide();
    }
}

void ChestsChipsView::Init(ChestType type) {
    // The type's number is the index of the last chip shown: coins (0) show one chip, skin (2) up
    // to three.
    const int last = LegacyIndex(type) < 0 ? static_cast<int>(type) : LegacyIndex(type);
    for (std::size_t i = 0; i < _chipsImages.size(); ++i) {
        const bool shown = static_cast<int>(i) <= last;
        // Step shrinks these to 0, so the scale is restored for the next chest.
        _chipsImages[i]->Owner().SetLocalScale(Vector3(1.f));
        _chipsImages[i]->Owner().SetActive(shown);
    }
    for (std::size_t i = 0; i < _chips.size(); ++i) {
        _chips[i]->SetActive(static_cast<int>(i) <= last);
    }
    for (std::size_t i = 0; i < _chipsOverlay.size(); ++i) {
        _chipsOverlay[i]->SetActive(i != 0);
    }
    const std::string* sprite = type == ChestType::Skin    ? &_skinSprite
                                : type == ChestType::Gems  ? &_gemsSprite
                                : type == ChestType::Coins ? &_coinsSprite
                                                           : nullptr;
    if (!sprite) {
        return;
    }
    for (int i = 0; i <= last && static_cast<std::size_t>(i) < _chipsImages.size(); ++i) {
        _chipsImages[static_cast<std::size_t>(i)]->SetSprite(Art::Get(*sprite));
    }
}

// The first call shrinks image 0, then hides overlay 1 to uncover the next chip. The count stops
// at the number of images, so a further call repeats on the last one; with no images nothing
// happens.
void ChestsChipsView::Step() {
    _steps = std::clamp(_steps + 1, 0, static_cast<int>(_chipsImages.size()));
    if (_steps <= 0) {
        return;
    }
    const Handle<Image> chip = _chipsImages[static_cast<std::size_t>(_steps) - 1];
    const Handle<Node> overlay = static_cast<std::size_t>(_steps) < _chipsOverlay.size()
                                     ? _chipsOverlay[static_cast<std::size_t>(_steps)]
                                     : Handle<Node>();
    Tween::Scale(chip->Owner(), 0.f, 0.3f).Ease(Ease::InBack).OnComplete(this, [chip, overlay] {
        chip->Owner().SetActive(false);
        if (overlay) {
            overlay->SetActive(false);
        }
    });
}

void ChestsChipsView::Hide() {
    // Init leaves this count alone, so it is reset here for the next chest.
    _steps = 0;
    for (const Handle<Node>& chip : _chips) {
        Tween::Scale(*chip, 0.f, 0.3f).Ease(Ease::InBack).OnComplete(this, [chip] {
            chip->SetActive(false);
            // Init turns the chips on again without setting their scale, so it is restored here.
            chip->SetLocalScale(Vector3(1.f));
        });
    }
}

} // namespace Corvel
