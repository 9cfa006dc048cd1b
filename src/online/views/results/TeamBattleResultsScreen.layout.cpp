/*
 * Builds the node trees of the results screen and of one team's panel, and stores handles to their
 * parts in the components that own them. The screen's Build lays a sea at the back, then a centred
 * stack with the scaled podium stage above a scrolling column of panels, then Continue and the
 * confetti in front. It calls the panel's Build once for each block. The panels' labels start
 * empty, and no player is bound here.
 */
#include "online/views/results/TeamBattleResultsScreen.h"

#include "engine/art/Art.h"
#include "engine/scene/Template.h"
#include "meta/levelend/Celebration.h"
#include "online/lobby/results/GameEndPodium.h"
#include "online/lobby/results/GameResultsCell.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Sizes.h"

namespace Corvel::Online {

using namespace Kit;

namespace {

// The other layers count from here: the panels and Continue are lifted by 2 and the confetti by 3,
// so they draw over the podium characters.
constexpr int CharacterOrder = UISortingOrder::Screens + 1;
constexpr float DioramaTop = 10.f;
constexpr float DioramaHeight = 560.f;
constexpr float DioramaScale = 0.72f;
constexpr float PodiumSpacing = 300.f;
// The scaled stage takes 560 * 0.72 = 403.2 of height, so the panels start at 10 + 403.2 + 10 =
// 423.2.
constexpr float BlocksTop = DioramaTop + DioramaHeight * DioramaScale + 10.f;
constexpr float ContinueBottom = 60.f;
/// A large button's height with its lip and shadow, and a gap, so that no block scrolls under it.
constexpr float ContinueClearance = Sizes::LargeButtonHeight + 24.f;
constexpr float HeaderHeight = 84.f;
constexpr float BlockPadding = 14.f;
constexpr float RowGap = 8.f;
constexpr float BlockGap = 16.f;
/// Two full teams of three.
constexpr float StackHeight = BlocksTop + 2.f * (HeaderHeight + 3.f * (150.f + RowGap) + 2.f * BlockPadding) + BlockGap;

} // namespace

Ref<TeamResultBlock> TeamResultBlock::Build(Node& parent) {
    const auto column = Column(parent, RowGap).Pad(Insets::All(BlockPadding)).HugHeight().Wide().Named("TeamBlock");
    auto& block = column.Add<TeamResultBlock>();
    block._root = column.GetNode();
    block._background = Box(column, Colors::White, Theme::Corner).Fill().Named("Background");
    block._highlight = Frame(column, Tones::Reward.face, Theme::Corner, 8.f).Fill(-4.f).Named("Highlight");
    const auto header = Group(column, "Header").Height(HeaderHeight).Wide();
    block._headerRoot = header.GetNode();
    // The right inset of 200 keeps the team's name clear of the percent label, which takes 180
    // plus its 16 from the edge, 196 in all.
    block._headerLabel = Title(header, {}, 56.f).Align(Anchor::Left).Fill({.left = 16.f, .right = 200.f});
    block._percentLabel =
        Title(header, {}, 64.f).Align(Anchor::Right).Size(180.f, HeaderHeight).At(Anchor::Right, 16.f);
    block._rewardIcon = Art::Get("trophy");
    for (auto& cell : block._cells) {
        cell = GameResultsCell::Build(column);
        cell->UseTeamLayout();
    }
    return block;
}

Ref<TeamBattleResultsScreen> TeamBattleResultsScreen::Build(Node& parent) {
    Draft root(parent, "TeamBattleResults");
    Place(*root).Fill();
    auto& view = root->Add<TeamBattleResultsScreen>();
    Node& content = view.CreateContent(UITransitions::Fade());
    Sea(content);

    // The podiums and the teams' panels stand together in the middle of the room above Continue.
    const auto area = Group(content, "Area").Fill({.bottom = ContinueBottom + ContinueClearance});
    const auto stack = Group(area, "Stack").Size(1080.f, StackHeight).On(Anchor::Center);
    // Scaled about its middle, so its top is pulled up by the height that the scale takes off it.
    const float scaledAway = DioramaHeight * (1.f - DioramaScale) * 0.5f;
    // The scale takes 78.4 off the top half, so the stage is placed at 10 - 78.4 = -68.4 for its
    // visible top to stand at 10.
    const auto stage =
        Group(stack, "Diorama").Size(1080.f, DioramaHeight).At(Anchor::Top, 0.f, DioramaTop - scaledAway);
    stage.GetNode().SetLocalScale(Vector3(DioramaScale, DioramaScale, 1.f));
    for (std::size_t index = 0; index < view._dioramaCharacters.size(); ++index) {
        // The middle one stands highest.
        const bool middle = index == PodiumCount / 2;
        const auto podium = GameEndPodium::Build(stage, middle ? 1 : 2, CharacterOrder, /*showsPlace=*/false);
        // Indices 0, 1 and 2 give -300, 0 and 300 in the stage's own units, which the scale brings
        // to 216 apart on the stack.
        const float x = (static_cast<float>(index) - static_cast<float>(PodiumCount / 2)) * PodiumSpacing;
        Place(podium->Owner()).At(Anchor::Bottom, x, 0.f);
        view._dioramaCharacters[index] = podium;
    }
    const auto panels = Group(stack, "Teams").Fill({.top = BlocksTop}).Lift(CharacterOrder + 2);
    // The stack has height for two full teams but there are three blocks, so the column has to
    // scroll when all are full.
    const auto blocks = ScrollColumn(panels, BlockGap, Insets::Sides(Theme::Margin, 0.f));
    for (auto& block : view._blocks) {
        block = TeamResultBlock::Build(blocks.content);
    }

    const auto front = Group(content, "Front").Fill().Lift(CharacterOrder + 2);
    const auto close = TextButton(front, "Continue", "Multiplayer/pa_continue", Tones::Go, ButtonSize::Large);
    Place(close.GetNode()).Width(640.f).At(Anchor::Bottom, 0.f, ContinueBottom);
    PressOnEnter(close.GetNode());
    view._closeButton = close;
    view._confetti = Celebration::BuildConfetti(Group(content, "Foreground").Fill().Lift(CharacterOrder + 3));
    // Waking comes last, when the handles above are all set.
    return root.Wake(view);
}

} // namespace Corvel::Online
