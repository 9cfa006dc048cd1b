/*
 * Runs the row of party pedestals, the strip of marks that sums up their states, and the swaying
 * of crowd figures. The layout manager passes each pedestal's state change on through one event,
 * which the status view subscribes to. Scrolling shifts the parallax layers, while a late update
 * each frame follows the keyboard focus and shrinks pedestals near the row's sides. The first
 * pedestal in the list is the main one, and several searches leave it out.
 */
#include "online/lobby/pedestals/PartyLayoutManager.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/math/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "online/lobby/pedestals/PartyPedestal.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/KeyboardFocus.h"
#include "utils/extensions/Transforms.h"

#include <algorithm>
#include <utility>

namespace Corvel {

using namespace Kit;

namespace {

constexpr float MarkSize = 38.f;
constexpr float MarkGap = 14.f;
// The figure leans this far to either side, and one swing across takes the seconds below.
constexpr float SwayDegrees = 5.f;
constexpr float SwaySeconds = 1.4f;
/// A pedestal keeps its whole size while its middle stands this far within the row's side, where all of its slab
/// is inside, and is gone once its middle lies the other distance beyond that side.
constexpr float WholeWithin = 170.f;
constexpr float GoneBeyond = 60.f;

bool IsFree(const PartyPedestal& pedestal) {
    return pedestal.UserId().empty();
}

} // namespace

// Can be called again: each pedestal is unsubscribed first, so no handler is added twice. Reset
// runs between the two steps, so changes it makes are not passed on to the listeners here.
void PartyLayoutManager::Initialize() {
    if (ScrollRect) {
        // The local player's pedestal stands in the middle of the row.
        ScrollRect->StopMovement();
        ScrollRect->SetNormalizedPosition(HorizontalAxis, 0.5f);
    }
    for (const auto& pedestal : _pedestals) {
        if (!pedestal) {
            continue;
        }
        pedestal->OnStateChanged.Unsubscribe(this, &PartyLayoutManager::RaiseStateChanged);
        pedestal->Reset();
        pedestal->OnStateChanged.Subscribe(this, &PartyLayoutManager::RaiseStateChanged);
    }
}

// Listeners subscribe once to the layout instead of to every pedestal.
void PartyLayoutManager::RaiseStateChanged(Handle<PartyPedestal> pedestal) {
    OnPedestalStateChanged.Raise(pedestal);
}

Handle<PartyPedestal> PartyLayoutManager::GetMainPedestal() const {
    return _pedestals.empty() ? Handle<PartyPedestal>{} : _pedestals.front();
}

// Having no user is not enough: a pedestal in any state but Default or Searching is passed over.
// The main pedestal can be returned here. An empty handle means no place is left.
Handle<PartyPedestal> PartyLayoutManager::GetAvailablePedestal() const {
    for (const auto& pedestal : _pedestals) {
        const PartyPlayerState state = pedestal->CurrentState();
        if ((state == PartyPlayerState::Default || state == PartyPlayerState::Searching) && IsFree(*pedestal)) {
            return pedestal;
        }
    }
    return {};
}

// An empty id finds the first pedestal without a user, because free pedestals hold an empty id.
Handle<PartyPedestal> PartyLayoutManager::GetPedestalByUserId(const std::string& userId) const {
    for (const auto& pedestal : _pedestals) {
        if (pedestal->UserId() == userId) {
            return pedestal;
        }
    }
    return {};
}

// Starts at 1 so that a bot never takes the main pedestal. The state plays no part; only the user
// id decides.
Handle<PartyPedestal> PartyLayoutManager::GetPedestalForBot() const {
    for (std::size_t i = 1; i < _pedestals.size(); ++i) {
        if (IsFree(*_pedestals[i])) {
            return _pedestals[i];
        }
    }
    return {};
}

// Changes only free pedestals still in Default, so players who joined keep their state and a
// second call changes nothing.
void PartyLayoutManager::SetSearchState() {
    for (std::size_t i = 1; i < _pedestals.size(); ++i) {
        PartyPedestal& pedestal = *_pedestals[i];
        if (pedestal.CurrentState() == PartyPlayerState::Default && IsFree(pedestal)) {
            pedestal.SetState(PartyPlayerState::Searching);
        }
    }
}

void PartyLayoutManager::OnStart() {
    if (!ScrollRect) {
        return;
    }
    // The middle of the row is the rest position, from which OnScrolled measures its shifts and to
    // which FollowTheRing returns. It is set before the subscriptions that use it.
    _initialPosition = {0.5f, ScrollRect->NormalizedPosition().y};
    ScrollRect->Scrolled.Subscribe(this, &PartyLayoutManager::OnScrolled);
    ScrollRect->DragBegan.Subscribe(this, &PartyLayoutManager::OnPointerDown);
    ScrollRect->DragEnded.Subscribe(this, &PartyLayoutManager::OnPointerUp);
}

void PartyLayoutManager::OnLateUpdate() {
    FollowTheRing();
    KeepPedestalsWithinTheRow();
}

void PartyLayoutManager::FollowTheRing() {
    const Handle<Node> focused = Kit::KeyboardFocus::Focused();
    // Only a change of focus goes further, so a glide starts once per move and later scrolling
    // isn't pulled back each frame.
    if (focused == _ringOn) {
        return;
    }
    _ringOn = focused;
    const PartyPedestal* pedestal = focused ? PedestalAround(*focused) : nullptr;
    // Stores whether the ring is in the row now and hands back whether it was before.
    const bool wasInRow = std::exchange(_wasRingInRow, pedestal != nullptr);
    const bool isOwn = pedestal && pedestal == GetMainPedestal().Get();
    // A drag of the row takes the ring away too; the finger then says where the row stands.
    const bool leftTheRow = wasInRow && !pedestal && !_isPointerDown && !(ScrollRect && ScrollRect->IsDragging());
    // The row returns to the middle when the ring leaves it or lands on the main pedestal. A ring
    // on another pedestal causes no glide here.
    if (!ScrollRect || !(leftTheRow || isOwn)) {
        return;
    }
    // Turns the normalized middle into an offset: a range of 800 times 0.5 gives 400.
    ScrollRect->GlideTo({ScrollRect->Range().x * _initialPosition.x, ScrollRect->Heading().y});
}

// Climbs from the node through its parents, so focus on a button inside a pedestal counts as that
// pedestal. Null when no ancestor, nor the node itself, owns one.
const PartyPedestal* PartyLayoutManager::PedestalAround(const Node& node) const {
    for (const Node* each = &node; each; each = each->Parent()) {
        for (const auto& pedestal : _pedestals) {
            if (pedestal && &pedestal->Owner() == each) {
                return pedestal.Get();
            }
        }
    }
    return nullptr;
}

void PartyLayoutManager::KeepPedestalsWithinTheRow() {
    const auto row = Owner().Get<RectTransform>();
    const RectTransform* screen = row ? row->ParentRect() : nullptr;
    if (!screen) {
        return;
    }
    const Rect area = row->GetRect();
    // On a phone the screen's edge cuts the row, as it does everything else.
    const bool isWider = screen->GetRect().width > area.width + 1.f;
    const float half = area.width * 0.5f;
    for (const auto& pedestal : _pedestals) {
        if (!pedestal) {
            continue;
        }
        // Whole size is the starting value, so pedestals shrunk earlier grow back once the screen
        // is no longer wider than the row.
        float scale = 1.f;
        if (isWider) {
            const float away =
                std::abs(pedestal->Owner().Get<RectTransform>()->ExtentIn(Owner()).Center().x - area.Center().x);
            // In a row 1000 wide, half is 500. A middle 330 away gives 230 / 230, the whole size;
            // 445 away gives 115 / 230, half size; 560 away gives 0. The clamp holds the scale
            // there on both sides.
            scale = std::clamp((half + GoneBeyond - away) / (WholeWithin + GoneBeyond), 0.f, 1.f);
        }
        // Written only on a difference, so a row at rest leaves the transforms alone.
        if (pedestal->Owner().LocalScale().x != scale) {
            pedestal->Owner().SetLocalScale(Vector3(scale));
        }
    }
}

// The shift replaces the layer's horizontal position rather than adding to it, so each layer
// stands at 0 when the row is in the middle. With a factor of 100 and the scroll at 0.75, the
// shift is -25, or 25 for a mirrored layer. The vertical position is kept.
void PartyLayoutManager::OnScrolled(Vector2 /*offset*/) {
    const float x = ScrollRect->NormalizedPosition().x;
    for (const ParallaxLayer& layer : Layers) {
        if (!layer.Rect) {
            continue;
        }
        const Vector2 position = layer.Rect->AnchoredPosition();
        // The scroll is the window's way round; a mirrored layer's anchored position is not.
        const float shift = layer.ParallaxFactor * (_initialPosition.x - x);
        const bool isTurned = layer.Rect->IsMirrored() && layer.Rect->ParentRect();
        layer.Rect->SetAnchoredPosition({isTurned ? -shift : shift, position.y});
    }
    if (_isPointerDown) {
        // The finger wins over a scripted scroll.
        Tween::KillAll(ScrollRect->Owner());
    }
}

// A pedestal that outlives this component must not call back into it.
void PartyLayoutManager::OnDestroy() {
    for (const auto& pedestal : _pedestals) {
        if (pedestal) {
            pedestal->OnStateChanged.Unsubscribe(this, &PartyLayoutManager::RaiseStateChanged);
        }
    }
}

Ref<PartyPlayersStatusView> PartyPlayersStatusView::Build(Node& parent) {
    Draft root(parent, "PlayersStatus");
    // Room for six marks with their gaps: 6 * (38 + 14) is 312 wide, and 58 high.
    auto& view = Place(*root).Size(6.f * (MarkSize + MarkGap), MarkSize + 20.f).Add<PartyPlayersStatusView>();
    const auto strip = Box(root, Theme::Glass, (MarkSize + 20.f) / 2.f).Fill();
    view._statusContainer = Row(strip, MarkGap).On(Anchor::Center).GetNode();
    return root.Wake(view);
}

// Can be called again with another layout. The old one is unsubscribed before its handle is
// overwritten, and the marks and their remembered states are rebuilt together, since Play uses one
// index for both. Without a layout the strip stays empty.
void PartyPlayersStatusView::Initialize(const Handle<PartyLayoutManager>& pedestalLayout) {
    if (_layoutManager) {
        _layoutManager->OnPedestalStateChanged.Unsubscribe(this, &PartyPlayersStatusView::OnPedestalStateChanged);
    }
    _layoutManager = pedestalLayout;
    Transforms::DestroyChildren(*_statusContainer);
    _statusItems.clear();
    _markStates.clear();
    const std::size_t count = pedestalLayout ? pedestalLayout->Pedestals().size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        _statusItems.push_back(Disc(*_statusContainer, Colors::White, MarkSize).Named("Mark").GetNode());
        _markStates.emplace_back();
    }
    if (pedestalLayout) {
        pedestalLayout->OnPedestalStateChanged.Subscribe(this, &PartyPlayersStatusView::OnPedestalStateChanged);
    }
    _isInitialized = true;
    UpdateView();
}

void PartyPlayersStatusView::UpdateView() {
    if (!_isInitialized || !_layoutManager) {
        return;
    }
    std::size_t joined = 0;
    std::size_t ready = 0;
    for (const auto& pedestal : _layoutManager->Pedestals()) {
        const PartyPlayerState state = pedestal->CurrentState();
        // A ready player counts as joined too, so ready never exceeds joined, which the choice of
        // state below relies on.
        joined += state == PartyPlayerState::Joined || state == PartyPlayerState::Ready ||
                  state == PartyPlayerState::BetweenGames;
        ready += state == PartyPlayerState::Ready;
    }
    // The marks fill up from the front and don't stand for particular pedestals. Pedestals that
    // are Default, Ready, Joined and Ready give 3 joined and 2 ready, so the marks show ready,
    // ready, joined, default.
    for (std::size_t i = 0; i < _statusItems.size(); ++i) {
        Play(i, i < ready ? ReadyState : i < joined ? JoinedState : DefaultState);
    }
}

void PartyPlayersStatusView::Play(std::size_t index, const char* state) {
    const bool changed = _markStates[index] != state;
    _markStates[index] = state;
    Node& mark = *_statusItems[index];
    const auto image = mark.Get<Image>();
    // As a string_view the state is compared by its characters, where two plain pointers would
    // compare addresses.
    const std::string_view name = state;
    const Color color = name == ReadyState    ? Tones::Go.face
                        : name == JoinedState ? Colors::White
                                              : Colors::White.WithAlpha(0.3f);
    image->SetColor(color);
    // UpdateView plays every mark each time, so the pop is kept for marks whose state changed. A
    // mark falling back to the default state only takes its colour. OutBack carries the scale a
    // little past 1 before it settles.
    if (changed && name != DefaultState) {
        mark.SetLocalScale(Vector3(0.6f));
        Tween::Scale(mark, 1.f, 0.25f).Ease(Ease::OutBack).Unscaled();
    }
}

// The layout may outlive this view, so its event must let go of the handler.
void PartyPlayersStatusView::OnDestroy() {
    if (_layoutManager) {
        _layoutManager->OnPedestalStateChanged.Unsubscribe(this, &PartyPlayersStatusView::OnPedestalStateChanged);
    }
}

// The figure starts at one end of its swing and goes back and forth without end. The random offset
// delays each figure by its own share of a swing, 0.7 seconds for an offset of 0.5, so a crowd
// doesn't move in step.
void PartyCrowd::OnStart() {
    _offset = Random::Cosmetic().Value();
    Node& figure = Owner();
    figure.SetLocalEulerAngles({0.f, 0.f, -SwayDegrees});
    Tween::LocalRotate(figure, {0.f, 0.f, SwayDegrees}, SwaySeconds)
        .Ease(Ease::InOutSine)
        .Loops(-1, LoopMode::Yoyo)
        .Delay(_offset * SwaySeconds)
        .Unscaled();
}

} // namespace Corvel
