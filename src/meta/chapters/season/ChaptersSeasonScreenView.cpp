/*
 * Runs the season road screen: it places one node per level on the map, shows the player's skin
 * and progress, and scrolls to where the player stands. Opening initializes the background first,
 * then refreshes the road from the controller. After that the late update does the work that
 * follows scrolling, mostly when the background is marked dirty. Two bubbles, top and bottom,
 * point to the player while the skin display is outside the anchors, and their scale doubles as
 * their shown or hidden state.
 */
#include "meta/chapters/season/ChaptersSeasonScreenView.h"

#include "core/assets/AssetLoadExtensions.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/season/ChaptersExplanationPopupView.h"
#include "meta/chapters/season/ChaptersLeaderboardExplanationPopupView.h"
#include "meta/chapters/season/ChaptersMapBackground.h"
#include "meta/chapters/season/NodeUi.h"
#include "meta/chapters/season/PlayerProgressBubble.h"
#include "meta/levelend/country/SkinDisplayView.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarController.h"
#include "utils/extensions/Transforms.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float ScrollSeconds = 0.3f;
constexpr float BubbleSeconds = 0.15f;
constexpr Color Invisible{0.f, 0.f, 0.f, 0.f};

} // namespace

ChaptersSeasonScreenView::ChaptersSeasonScreenView() = default;

RectTransform& ChaptersSeasonScreenView::ScrollContent() const {
    return _scrollRect->Content();
}

void ChaptersSeasonScreenView::OnWake() {
    _explanationButton->Click.Subscribe(this, &ChaptersSeasonScreenView::OnExplanationClicked);
    _leaderboardButton->Click.Subscribe(this, &ChaptersSeasonScreenView::OnLeaderboardClick);
    _topShortcut->PointerDown.Subscribe(this, &ChaptersSeasonScreenView::OnShortcutPressed);
    _bottomShortcut->PointerDown.Subscribe(this, &ChaptersSeasonScreenView::OnShortcutPressed);
    _topShortcut->OverrideOriginalScale(Vector3(1.f));
    _bottomShortcut->OverrideOriginalScale(Vector3(1.f));
}

void ChaptersSeasonScreenView::OnOpen() {
    // Must come before RefreshRoad, which asks the background for node positions. Repeating it on
    // later openings does nothing.
    _background->Initialize();
    const Handle<SkinModel> skin = ServiceController::Get<SkinController>()->GetCurrentSkin();
    _skinDisplay->SetSkin(skin, SkinShowMode::Immediate, SkinLODType::Medium).Forget();
    LoadBubbleSkinPreviews(skin, OpenToken()).Forget();
    RefreshRoad();
    _leaderboardButton->Owner().SetActive(_chaptersController->StadiumReached());
    if (const auto navBar = ServiceController::TryGet<NavBarController>()) {
        navBar->SetGlowColor(Invisible, /*instant=*/false);
    }
}

void ChaptersSeasonScreenView::OnOpened() {
    TrackingHelper::TrackChapterScreenOpened();
}

void ChaptersSeasonScreenView::OnClosed() {
    _topTransition = {};
    _botTransition = {};
    // A scale of zero is what IsBubbleShown reads as hidden, so the next opening starts with both
    // bubbles hidden.
    _topBubble->Owner().SetLocalScale(Vector3(0.f));
    _bottomBubble->Owner().SetLocalScale(Vector3(0.f));
}

std::vector<Handle<NodeUi>> ChaptersSeasonScreenView::CreateNodes() {
    const int levels = _chaptersController->LevelCount();
    std::vector<Handle<NodeUi>> nodes;
    // The end is included: 10 levels give 11 nodes, numbered 0 to 10.
    for (int i = 0; i <= levels; ++i) {
        const Ref<NodeUi> node = NodeUi::Build(_nodesUisLayer->Owner());
        node->Transform().SetAnchoredPosition(Vector2(_background->NodePosition(i)));
        nodes.emplace_back(node);
    }
    return nodes;
}

void ChaptersSeasonScreenView::RefreshRoad() {
    // Nodes are built on the first refresh and reused afterwards; later calls only set them up
    // again.
    if (_nodesUIs.empty()) {
        _nodesUIs = CreateNodes();
    }
    const int level = _chaptersController->Level();
    // The index of the last node, the one that the stadium's UI is attached to.
    const int levels = static_cast<int>(_nodesUIs.size()) - 1;
    const auto& rewards = _chaptersController->RewardsIdsPerLevel();
    // Stays empty when the level matches no node. The skin display and the scroll are then left
    // alone, and the bubbles go to the horizontal middle.
    Handle<NodeUi> playerNode;
    for (int i = 0; i <= levels; ++i) {
        NodeUi& node = *_nodesUIs[static_cast<std::size_t>(i)];
        node.Setup(i, level, i == levels);
        // Rewards are keyed one below their node: node 3 takes the entry under 2, and node 0 looks
        // for -1.
        const auto found = rewards.find(i - 1);
        const Ref<GenericChapterReward> reward = found == rewards.end() ? nullptr : found->second;
        // The second argument tells whether the node lies left of the middle; the third is true
        // only for the node right after the player's, and only if it has a reward.
        node.SetupReward(reward, node.Transform().AnchoredPosition().x < 0.f, reward && i == level + 1, level).Forget();
        node.SetupAnchors(_bottomAnchor->Position(), _topAnchor->Position());
        if (i == level) {
            playerNode = node;
        }
    }
    _stadiumUiRoot->SetAnchoredPosition(_nodesUIs.back()->Transform().AnchoredPosition());
    _stadiumUiRoot->Owner().SetAsLastSibling();

    if (playerNode) {
        _skinDisplay->Owner().SetPosition(playerNode->Owner().Position());
        ScrollToPlayer(0.f);
    }
    RefreshBubblesHorizontalPosition(playerNode ? playerNode->Transform().AnchoredPosition().x : 0.f);

    const int points = _chaptersController->Points();
    const int threshold = _chaptersController->NextLevelThreshold();
    // Clamped because NodePosition throws past the map's last node, while the level comes straight
    // from the controller.
    const Vector2 position(_background->NodePosition(std::clamp(level, 0, levels)));
    // Just one of the two progress bubbles is set up, the other hidden. Before the stadium the
    // method ends here, and the rank and medal are not touched.
    if (!_chaptersController->StadiumReached()) {
        _playerProgressBubble->Setup(position, level, points, threshold);
        _stadiumProgressBubble->SetHidden();
        _stadiumUiRoot->Owner().SetActive(false);
        return;
    }
    _playerProgressBubble->SetHidden();
    _stadiumProgressBubble->Setup(position, level, points, threshold);
    _stadiumUiRoot->Owner().SetActive(true);
    const int rank = _chaptersController->WorldRank();
    // Ranks 1 to 3 show a medal and no text, rank 4 and beyond show the number, and zero or less
    // shows neither.
    _stadiumButtonRank->SetText(rank > 3 ? fmt::format(fmt::runtime(RankFormat), rank) : "");
    const bool hasMedal = rank >= 1 && rank <= 3;
    _stadiumButtonMedal->Owner().SetActive(hasMedal);
    if (hasMedal) {
        _stadiumButtonMedal->SetSprite(rank == 1 ? _goldSprite : (rank == 2 ? _silverSprite : _bronzeSprite));
    }
}

void ChaptersSeasonScreenView::ScrollToPlayer(float duration) {
    const int level = _chaptersController->Level();
    if (level < 0 || level >= static_cast<int>(_nodesUIs.size())) {
        return;
    }
    // Aims two nodes below the player's, so that some of the road already covered stays in view:
    // level 7 aims at node 5, levels 0 to 2 at node 0.
    const NodeUi& target = *_nodesUIs[static_cast<std::size_t>(std::max(level - 2, 0))];
    const float offset = target.Transform().AnchoredPosition().y - _nodesUIs.front()->Transform().AnchoredPosition().y;
    const RectTransform* viewport = _nodesUisLayer->ParentRect();
    // The furthest the content can move: a layer 10000 high in a viewport of 1900 gives 8100. A
    // layer shorter than the viewport gives a negative limit, which the max below turns into no
    // scrolling.
    const float limit = _nodesUisLayer->SizeDelta().y - (viewport ? viewport->GetRect().height : 0.f);
    // The content moves down to show what is higher up, hence the minus. With the first node at
    // 200 and the target at 900, the offset is 700 and the content goes to -700.
    const float targetY = -std::clamp(offset, 0.f, std::max(limit, 0.f));
    RectTransform& content = ScrollContent();
    // Stopped before either path, or an earlier tween would go on overwriting the new position.
    _scrollTween.Kill();
    if (duration <= 0.f) {
        content.SetAnchoredPosition({0.f, targetY});
        // Raised by hand so that listeners to the scroll view also react to a move made by code.
        _scrollRect->Scrolled.Raise(_scrollRect->NormalizedPosition());
        return;
    }
    _scrollTween = Tween::Value(this, content.AnchoredPosition().y, targetY, ScrollSeconds, [this](float value) {
                       // Clears leftover velocity on each step, so that the scroll view's own
                       // motion doesn't pull against the tween.
                       _scrollRect->SetVelocity({0.f, 0.f});
                       ScrollContent().SetAnchoredPosition({0.f, value});
                       _scrollRect->Scrolled.Raise(_scrollRect->NormalizedPosition());
                   }).Ease(Ease::OutCubic);
}

void ChaptersSeasonScreenView::OnShortcutPressed() {
    ScrollToPlayer();
}

void ChaptersSeasonScreenView::OnLateUpdate() {
    RectTransform& content = ScrollContent();
    const float viewportHeight = _scrollRect->Viewport().GetRect().height;
    // The lowest allowed position, with the top of the content in view. For a viewport of 1900,
    // content of 10000 and an overshoot of 100 it is -8200; the upper bound is 100.
    const float low = viewportHeight - content.SizeDelta().y - _scrollMaxOvershoot;
    const Vector2 position = content.AnchoredPosition();
    if (position.y < low) {
        content.SetAnchoredPosition({position.x, low});
    } else if (position.y > _scrollMaxOvershoot) {
        content.SetAnchoredPosition({position.x, _scrollMaxOvershoot});
    }
    // The clamping above runs on every late update, but the rest only when something marked the
    // background dirty.
    if (_nodesUIs.empty() || !_background || !_background->Dirty()) {
        return;
    }
    CheckBubbleVisibility(true);
    CheckBubbleVisibility(false);
    _background->Refresh();
    for (const Handle<NodeUi>& node : _nodesUIs) {
        if (node) {
            node->CheckVisibility();
        }
    }
}

bool ChaptersSeasonScreenView::IsBubbleShown(bool top) const {
    return (top ? _topBubble : _bottomBubble)->Owner().LocalScale().y > 0.f;
}

void ChaptersSeasonScreenView::CheckBubbleVisibility(bool top) {
    Tween& transition = top ? _topTransition : _botTransition;
    // A running transition is left to finish; its direction isn't reversed halfway.
    if (transition.IsActive()) {
        return;
    }
    const bool show = ShouldBubbleBeVisible(top);
    if (show == IsBubbleShown(top)) {
        return;
    }
    Node& bubble = (top ? _topBubble : _bottomBubble)->Owner();
    const float target = show ? 1.f : 0.f;
    // The kill callback writes the target scale itself, so a bubble whose tween is cut short
    // doesn't stay half grown and be read as shown.
    transition = Tween::Scale(bubble, target, BubbleSeconds)
                     .Ease(show ? Ease::OutBack : Ease::InBack)
                     .OnKill(this, [this, top, target] {
                         (top ? _topBubble : _bottomBubble)->Owner().SetLocalScale(Vector3(target));
                         (top ? _topTransition : _botTransition) = {};
                     });
}

bool ChaptersSeasonScreenView::ShouldBubbleBeVisible(bool top) const {
    // Index 0 belongs to the top bubble and 1 to the bottom one, here and in
    // LoadBubbleSkinPreviews.
    const Handle<Image>& preview = _currentSkinPreviews[top ? 0 : 1];
    // Until the skin's icon has arrived there is nothing to show, and the bubble stays hidden.
    if (!preview || !preview->GetSprite()) {
        return false;
    }
    const float y = _skinDisplay->Owner().Position().y;
    const float bottom = _bottomAnchor->Position().y;
    const float topY = _topAnchor->Position().y;
    // World positions are compared, anchors included. With anchors at 300 and 1700, a player at
    // 1000 needs no bubble, one at 2000 gets the top bubble and one at 100 the bottom one.
    if (bottom <= y && y <= topY) {
        return false;
    }
    return top ? y >= topY : y <= bottom;
}

// Both bubbles take the x of the player's node, so they sit straight above or below it.
void ChaptersSeasonScreenView::RefreshBubblesHorizontalPosition(float x) {
    for (const Handle<RectTransform>& bubble : {_topBubble, _bottomBubble}) {
        Transforms::SetAnchoredX(*bubble, x);
    }
}

Task<> ChaptersSeasonScreenView::LoadBubbleSkinPreviews(Handle<SkinModel> currentSkin, CancellationToken token) {
    // No skin, or one whose icon is already in place, leaves the bubbles as they are.
    if (!currentSkin || _loadedPreviewsSkinId == currentSkin->Id()) {
        co_return;
    }
    // Clearing the sprites makes ShouldBubbleBeVisible answer no during the load, so the previous
    // skin's icon isn't shown in the meantime.
    for (const Handle<Image>& preview : _currentSkinPreviews) {
        preview->SetSprite(nullptr);
        preview->SetColor(Invisible);
    }
    _topBubble->Owner().SetLocalScale(Vector3(0.f));
    _bottomBubble->Owner().SetLocalScale(Vector3(0.f));
    const float size = currentSkin->IsCharacterPowerSkin() ? CpPreviewSize : BasePreviewSize;
    for (std::size_t i = 0; i < 2; ++i) {
        RectTransform::Of(_currentSkinPreviews[i]->Owner()).SetSizeDelta({size, size});
    }
    const float height = size * currentSkin->PreviewHeight() + BubbleVerticalMargin;
    _topBubble->SetSizeDelta({BubbleWidth, height});
    _bottomBubble->SetSizeDelta({BubbleWidth, height});
    // Makes up for a pivot away from the middle: at a height of 200, a pivot of 0.5 gives no shift
    // and 0.3 moves the preview up by 40. The fixed offset then goes down for the top bubble and
    // up for the bottom one.
    const float shift = height * (0.5f - currentSkin->PreviewPivot());
    RectTransform::Of(_currentSkinPreviews[0]->Owner()).SetAnchoredPosition({0.f, shift - BubbleVerticalOffset});
    RectTransform::Of(_currentSkinPreviews[1]->Owner()).SetAnchoredPosition({0.f, shift + BubbleVerticalOffset});
    const AssetHandle<Sprite> icon = co_await AssetLoadExtensions::SafeLoadAsync<Sprite>(currentSkin->Icon(), token);
    for (const Handle<Image>& preview : _currentSkinPreviews) {
        preview->SetSprite(icon.Result());
        preview->SetColor(Colors::White);
    }
    _loadedPreviewsSkinId = currentSkin->Id();
    // Bubbles are checked only on a dirty late update. Without this, a player already out of view
    // would get no bubble until something else marked the background.
    _background->MarkDirty();
}

void ChaptersSeasonScreenView::OnExplanationClicked() {
    const auto ui = ServiceController::Get<UIController>();
    // The explanation follows the player's stage: the leaderboard once the stadium is reached, the
    // road before that.
    if (_chaptersController->StadiumReached()) {
        ui->OpenPopup<ChaptersLeaderboardExplanationPopupView>(LifetimeToken(), {.Origin = ExplanationPopupOrigin::Map})
            .Forget();
    } else {
        ui->OpenPopup<ChaptersExplanationPopupView>(LifetimeToken()).Forget();
    }
}

void ChaptersSeasonScreenView::OnLeaderboardClick() {
    _chaptersController->OpenLeaderboardView(ChapterLeaderboardOrigin::Map);
}

} // namespace Corvel
