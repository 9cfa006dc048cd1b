/*
 * Shows character skins on a ring of pedestals, of which one is focused, and turns the ground when
 * the focus moves. A skin is loaded onto a pedestal first; then a tween swaps the pedestals, and
 * its completion releases the old skin and moves the index. The loads in flight and the running
 * transition feed one animating state that listeners can follow. EnsureStarted has to run before
 * any pedestal is picked, and layout changes wait until a transition is over.
 */
#include "characters/carousel/CharacterInfosCarousel.h"

#include "characters/carousel/CharacterPedestal.h"
#include "characters/widgets/CharacterSkewedGround.h"
#include "core/screen/ScreenLayoutService.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr float SkewSeconds = 0.15f;

// fmod keeps the sign, so -90 has to be lifted to 270; 450 becomes 90.
float NormalizedDegrees(float degrees) {
    const float turned = std::fmod(degrees, 360.f);
    return turned < 0.f ? turned + 360.f : turned;
}

} // namespace

// t runs from 0 to 1 between two reference ratios of height to width, so halfway between tablet
// and small phone the angle is midway and half of the tablet offset is left. Nothing clamps t:
// more extreme screens extend the same line. The exact small-phone ratio is flagged so that the
// stored pose is used as it is.
CharacterInfosCarousel::GroundPlacement CharacterInfosCarousel::GroundFor(float ratio) {
    if (ratio == SmallPhoneDiagonal) {
        return {SmallPhoneGroundAngle, 0.f, true};
    }
    if (ratio < SmallPhoneDiagonal) {
        const float t = (ratio - LargeTabletDiagonal) / (SmallPhoneDiagonal - LargeTabletDiagonal);
        return {LargeTabletGroundAngle + (SmallPhoneGroundAngle - LargeTabletGroundAngle) * t,
                LargeTabletGroundOffset * (1.f - t)};
    }
    const float t = (ratio - SmallPhoneDiagonal) / (LongPhoneDiagonal - SmallPhoneDiagonal);
    return {SmallPhoneGroundAngle + (LongPhoneGroundAngle - SmallPhoneGroundAngle) * t, LongPhoneGroundOffset * t};
}

Handle<CharacterPedestal> CharacterInfosCarousel::NextPedestal() const {
    return _pedestals[(_currentPedestalIndex + 1) % _pedestals.size()];
}

// The added count keeps the sum from going negative: at index 0 of 3 this gives 2.
Handle<CharacterPedestal> CharacterInfosCarousel::PreviousPedestal() const {
    const int count = static_cast<int>(_pedestals.size());
    return _pedestals[(_currentPedestalIndex + count - 1) % count];
}

// Gives -1 for an unknown pedestal, which ReleasePedestalSkin ignores.
int CharacterInfosCarousel::IndexOf(const Handle<CharacterPedestal>& pedestal) const {
    const auto found = std::ranges::find(_pedestals, pedestal);
    return found == _pedestals.end() ? -1 : static_cast<int>(found - _pedestals.begin());
}

void CharacterInfosCarousel::OnStart() {
    EnsureStarted();
}

void CharacterInfosCarousel::EnsureStarted() {
    // A screen may load a skin before the carousel's first frame.
    if (_started) {
        return;
    }
    // Starts in the middle, index 1 of 3. The placement at the end relies on this index and on the
    // stored ground pose, so both are set first.
    _currentPedestalIndex = static_cast<int>(_pedestals.size()) / 2;
    _pedestalSkinHandles.resize(_pedestals.size());
    _defaultGroundTilt = _ground->Owner().LocalRotation();
    _defaultGroundPosition = _ground->AnchoredPosition();
    _groundTilt = _defaultGroundTilt;
    if (_skewedGround) {
        _skewedGround->ChangeFocus(0.f, 0.f);
    }
    _started = true;
    for (std::size_t i = 0; i < _pedestals.size(); ++i) {
        _pedestals[i]->Owner().SetActive(static_cast<int>(i) == _currentPedestalIndex);
    }
    Adapt3DToDevice();
    PlacePedestals();
}

// The layout is not followed while disabled, so the pose is worked out again here. Before the
// start there is no stored ground pose to work from, and EnsureStarted does it later.
void CharacterInfosCarousel::OnEnable() {
    if (_started) {
        Adapt3DToDevice();
        PlacePedestals();
    }
    if (const auto layout = _screenLayoutService.TryGet()) {
        layout->LayoutChanged.Subscribe(this, &CharacterInfosCarousel::OnLayoutChanged);
    }
}

void CharacterInfosCarousel::OnDisable() {
    if (const auto layout = _screenLayoutService.TryGet()) {
        layout->LayoutChanged.Unsubscribe(this, &CharacterInfosCarousel::OnLayoutChanged);
    }
}

void CharacterInfosCarousel::OnDispose() {
    for (int i = 0; i < static_cast<int>(_pedestalSkinHandles.size()); ++i) {
        ReleasePedestalSkin(i);
    }
}

// Moving the ground and pedestals now would compete with the running tweens, so the change waits
// for CompleteTransition.
void CharacterInfosCarousel::OnLayoutChanged() {
    if (_transition.IsActive()) {
        _layoutPending = true;
        return;
    }
    Adapt3DToDevice();
    PlacePedestals();
}

// The ground's rotation is the old tilt times the turns made since. Taking the old tilt off on the
// left and putting the new one there keeps the turns, which is why _groundTilt must match what was
// last applied.
void CharacterInfosCarousel::Adapt3DToDevice() {
    const float ratio = static_cast<float>(Screen::Height()) / static_cast<float>(std::max(1, Screen::Width()));
    const GroundPlacement placement = GroundFor(ratio);
    const Quaternion tilt = placement.isDefault ? _defaultGroundTilt : AngleAxis(placement.tilt, Axis::Right);
    const Vector2 position = placement.isDefault ? _defaultGroundPosition : Vector2{0.f, placement.height};
    Node& ground = _ground->Owner();
    // Only the tilt is replaced: a turn that the ground has made stays.
    ground.SetLocalRotation(tilt * Inverse(_groundTilt) * ground.LocalRotation());
    _ground->SetAnchoredPosition(position);
    _groundTilt = tilt;
}

// A share of the canvas height, with 1920 in place of a missing canvas: a share of 0.1 then gives
// 192.
float CharacterInfosCarousel::PedestalAnchor() const {
    const Canvas* canvas = Canvas::Above(Owner());
    const float height = canvas ? RectTransform::Of(canvas->Root().Owner()).Size().y : 1920.f;
    return _pedestalVerticalAnchor * height;
}

// With an anchor of 100 the neighbours stand at (-150, 80) and (150, 80) and the focused one at
// (0, 100). The focused one comes last, so it wins if a list of one makes it its own neighbour.
void CharacterInfosCarousel::PlacePedestals() {
    const float a = PedestalAnchor();
    const auto place = [](const Handle<CharacterPedestal>& pedestal, float x, float y) {
        Node& node = pedestal->Owner();
        node.SetLocalPosition({x, y, node.LocalPosition().z});
    };
    place(PreviousPedestal(), -1.5f * a, 0.8f * a);
    place(NextPedestal(), 1.5f * a, 0.8f * a);
    place(FocusedPedestal(), 0.f, a);
}

// To be called after each change of the load count or the transition; listeners hear only real
// changes of state.
void CharacterInfosCarousel::RefreshAnimating() {
    const bool animating = Animating();
    if (animating != _wasAnimating) {
        _wasAnimating = animating;
        OnAnimatingChanged.Raise(animating);
    }
}

// The view handle is cleared first, then the instances go, and only then the lease on the
// configuration that they were made from. An index outside the list does nothing.
void CharacterInfosCarousel::ReleasePedestalSkin(int index) {
    if (index < 0 || index >= static_cast<int>(_pedestals.size())) {
        return;
    }
    const Handle<CharacterPedestal>& pedestal = _pedestals[index];
    if (pedestal && pedestal->skinHolder) {
        Node& holder = *pedestal->skinHolder;
        if (_focusedSkinView && _focusedSkinView->Owner().IsWithin(holder)) {
            _focusedSkinView = {};
        }
        for (const Ref<Node>& child : holder.Children()) {
            Destroy(child);
        }
    }
    if (static_cast<std::size_t>(index) < _pedestalSkinHandles.size()) {
        _pedestalSkinHandles[index].Dispose();
        _pedestalSkinHandles[index] = {};
    }
}

Task<Handle<SkinView>> CharacterInfosCarousel::InstantiateSkin(Handle<SkinModel> skin,
                                                               Handle<CharacterPedestal> pedestal,
                                                               CancellationToken token) {
    EnsureStarted();
    ++_skinLoadsInFlight;
    RefreshAnimating();
    // Only the newest load goes on: this cancels the one that waits.
    const CancellationToken linked = InitMainTokenSource(token);
    // The destructor runs however the coroutine ends, so a failed or cancelled load does not stay
    // in the count.
    struct Landing {
        CharacterInfosCarousel* carousel;
        ~Landing() {
            --carousel->_skinLoadsInFlight;
            carousel->RefreshAnimating();
        }
    } landing{this};

    ReleasePedestalSkin(IndexOf(pedestal));
    const auto provider = ServiceController::Get<SkinViewConfigsProvider>();
    AssetLease<SkinViewConfig> lease = co_await provider->LoadConfig(skin, skin->GetOutfitId(), linked);
    // Looked up again, because the pedestal may have gone during the wait. With no pedestal to
    // hold it, the lease has to be given back here.
    const int index = IndexOf(pedestal);
    if (!pedestal || index < 0 || !lease.IsValid()) {
        lease.Dispose();
        co_return Handle<SkinView>{};
    }
    _pedestalSkinHandles[index] = lease;
    const Ref<SkinView> view = StandSkinOn(*pedestal, *lease.Asset());
    ShowLegacySkinMotion(*pedestal, !skin->IsCharacterPowerSkin() && !skin->IsChapter1Skin());
    pedestal->skinAnimationListener = view;
    co_return Handle<SkinView>(view);
}

// The stand carries offset, rotation and scale, so the view itself needs only its upright
// rotation. The layer is set last to reach the nodes that Instantiate added.
Ref<SkinView> CharacterInfosCarousel::StandSkinOn(CharacterPedestal& pedestal, const SkinViewConfig& config) {
    Node& holder = *pedestal.skinHolder;
    Node& stand = holder.CreateChild("Stand");
    stand.SetLocalPosition(_skinPositionOffset);
    stand.SetLocalEulerAngles(_defaultSkinRotation);
    stand.SetLocalScale(_skinScale);
    const Ref<SkinView> view = config.Instantiate(stand);
    view->Owner().SetLocalRotation(SkinView::UprightRotation());
    view->SetSoftbodyEnabled(true);
    view->UpdateSkinVfx(0, true, SkinVfxType::Idle);
    view->SetSkinLOD(SkinLODType::High);
    view->ApplyUIRenderQueue(_sortingOrder);
    stand.SetLayerRecursively(Owner().Layer());
    return view;
}

// Without legacy motion the node goes back to a neutral pose, so that a pose left by an earlier
// skin does not shift the new one.
void CharacterInfosCarousel::ShowLegacySkinMotion(CharacterPedestal& pedestal, bool legacy) {
    if (!pedestal.legacySkinAnimator) {
        return;
    }
    pedestal.legacySkinAnimator->SetEnabled(legacy);
    if (!legacy) {
        Node& animated = pedestal.legacySkinAnimator->Owner();
        animated.SetLocalScale(Vector3(1.f));
        animated.SetLocalRotation({});
        animated.SetLocalPosition(Vector3(0.f));
    }
}

void CharacterInfosCarousel::LoadSkin(Handle<SkinModel> skin, CancellationToken token) {
    // LoadSkinAsync picks the focused pedestal before InstantiateSkin runs, so the index must be
    // set by now.
    EnsureStarted();
    LoadSkinAsync(std::move(skin), std::move(token)).Forget();
}

Task<> CharacterInfosCarousel::LoadSkinAsync(Handle<SkinModel> skin, CancellationToken token) {
    const Handle<SkinView> view = co_await InstantiateSkin(std::move(skin), FocusedPedestal(), std::move(token));
    if (view) {
        _focusedSkinView = view;
    }
}

void CharacterInfosCarousel::FocusNextSkin(Handle<SkinModel> skin, CancellationToken token) {
    FocusSkinAsync(std::move(skin), false, std::move(token)).Forget();
}

void CharacterInfosCarousel::FocusPreviousSkin(Handle<SkinModel> skin, CancellationToken token) {
    FocusSkinAsync(std::move(skin), true, std::move(token)).Forget();
}

Task<> CharacterInfosCarousel::FocusSkinAsync(Handle<SkinModel> skin, bool clockwise, CancellationToken token) {
    EnsureStarted();
    const Handle<CharacterPedestal> incoming = clockwise ? PreviousPedestal() : NextPedestal();
    const Handle<SkinView> view = co_await InstantiateSkin(std::move(skin), incoming, std::move(token));
    FocusIncomingSkin(view, clockwise);
}

// Clockwise brings the previous pedestal in from the left and sends the focused one out to the
// right; otherwise the sides swap. The index and the focused view change only in
// CompleteTransition, when the tweens end.
void CharacterInfosCarousel::FocusIncomingSkin(const Handle<SkinView>& incoming, bool clockwise) {
    const Handle<CharacterPedestal> focused = FocusedPedestal();
    const Handle<CharacterPedestal> in = clockwise ? PreviousPedestal() : NextPedestal();
    const Handle<CharacterPedestal> other = clockwise ? NextPedestal() : PreviousPedestal();
    const float a = PedestalAnchor();
    const float side = clockwise ? 1.f : -1.f;

    OnTransitionStarted.Raise();
    // With three pedestals, the one not taking part becomes the neighbour on the side that the
    // incoming one leaves, so it is moved there at once.
    other->Owner().SetLocalPosition(in->Owner().LocalPosition());
    in->Owner().SetActive(true);
    focused->RunIdleLights(false);
    in->RunIdleLights(false);

    Node& ground = _ground->Owner();
    // A quarter turn in the ground's own frame, multiplied on the right so that the tilt is kept.
    const Quaternion turned = ground.LocalRotation() * AngleAxis(clockwise ? -90.f : 90.f, Axis::Forward);
    Node& out = focused->Owner();
    Node& into = in->Owner();
    _transition =
        Tween::Sequence()
            .Join(Tween::LocalRotate(ground, turned, TransitionDuration))
            .Join(Tween::LocalMove(out, {side * 1.5f * a, 0.8f * a, out.LocalPosition().z}, TransitionDuration)
                      .Ease(Ease::OutCubic))
            .Join(Tween::Fade(*focused->backLight, 0.f, TransitionDuration).Ease(Ease::OutCubic))
            .Join(Tween::Fill(*focused->backLight, 0.f, TransitionDuration).Ease(Ease::OutCubic))
            .Join(Tween::Fade(*focused->frontLight, 0.f, TransitionDuration).Ease(Ease::OutCubic))
            .Join(Tween::Fill(*focused->frontLight, 0.f, TransitionDuration).Ease(Ease::OutCubic))
            .Join(Tween::LocalMove(into, {0.f, a, into.LocalPosition().z}, TransitionDuration).Ease(Ease::OutCubic))
            .Join(Tween::Fade(*in->backLight, 0.5f, TransitionDuration).Ease(Ease::InCubic))
            .Join(Tween::Fill(*in->backLight, 1.f, TransitionDuration).Ease(Ease::InCubic))
            .Join(Tween::Fade(*in->frontLight, 1.f, TransitionDuration).Ease(Ease::InCubic))
            .Join(Tween::Fill(*in->frontLight, 1.f, TransitionDuration).Ease(Ease::InCubic))
            .Ease(Ease::OutCubic)
            .Link(Owner())
            .OnComplete(this, [this, incoming, clockwise] { CompleteTransition(incoming, clockwise); });
    RefreshAnimating();
    if (_skewedGround) {
        const float z = NormalizedDegrees(ground.LocalEulerAngles().z);
        _skewedGround->ChangeFocus(clockwise ? z - 90.f : z + 90.f, SkewSeconds);
    }
}

// The release needs the old index, so it comes before the step. The new index wraps: from 0 of 3 a
// clockwise move gives 2. The transition is cleared before the animating state is refreshed and
// before a layout change that was held back is applied.
void CharacterInfosCarousel::CompleteTransition(const Handle<SkinView>& incoming, bool clockwise) {
    const int count = static_cast<int>(_pedestals.size());
    ReleasePedestalSkin(_currentPedestalIndex);
    _focusedSkinView = incoming;
    _currentPedestalIndex = (_currentPedestalIndex + (clockwise ? -1 : 1) + count) % count;
    PreviousPedestal()->Owner().SetActive(false);
    NextPedestal()->Owner().SetActive(false);
    FocusedPedestal()->RunIdleLights(true);
    OnTransitionCompleted.Raise();
    _transition = {};
    RefreshAnimating();
    if (_layoutPending) {
        _layoutPending = false;
        Adapt3DToDevice();
        PlacePedestals();
    }
}

// The pedestal is chosen at the call, so a delayed burst stays with it even if the focus moves on.
// It is tested again because it may be destroyed meanwhile.
void CharacterInfosCarousel::EmitClouds(float delay) {
    const Handle<CharacterPedestal> pedestal = FocusedPedestal();
    if (delay <= 0.f) {
        pedestal->EmitClouds();
        return;
    }
    DelayCall(delay, [pedestal] {
        if (pedestal) {
            pedestal->EmitClouds();
        }
    });
}

// Fades and empties both lights, waits, then brings them back to the levels that a transition ends
// on, front 1 and back 0.5. With 0.2 s in and a pause of 0.3 s, the return starts at 0.5 s. The
// idle lights restart on whichever pedestal is focused when the sequence ends.
void CharacterInfosCarousel::PunchFadePedestalLight(float inDuration, float pauseDuration, float outDuration) {
    const Handle<CharacterPedestal> pedestal = FocusedPedestal();
    pedestal->RunIdleLights(false);
    Image& back = *pedestal->backLight;
    Image& front = *pedestal->frontLight;
    Tween::Sequence()
        .Join(Tween::Fade(front, 0.f, inDuration).Ease(Ease::OutCubic))
        .Join(Tween::Fill(front, 0.f, inDuration).Ease(Ease::OutCubic))
        .Join(Tween::Fade(back, 0.f, inDuration).Ease(Ease::OutCubic))
        .Join(Tween::Fill(back, 0.f, inDuration).Ease(Ease::OutCubic))
        .Insert(inDuration + pauseDuration, Tween::Fade(front, 1.f, outDuration).Ease(Ease::InCubic))
        .Insert(inDuration + pauseDuration, Tween::Fill(front, 1.f, outDuration).Ease(Ease::InCubic))
        .Insert(inDuration + pauseDuration, Tween::Fade(back, 0.5f, outDuration).Ease(Ease::InCubic))
        .Insert(inDuration + pauseDuration, Tween::Fill(back, 1.f, outDuration).Ease(Ease::InCubic))
        .Link(Owner())
        .OnComplete(this, [this] { FocusedPedestal()->RunIdleLights(true); });
}

} // namespace Corvel
