/*
 * Shows the leaders of the verified frame's leaderboard in a fixed set of rows, and keeps the last
 * row for the local player when they are not among them. Refresh reads the board and fills or
 * disables the rows; it runs on listening, on each zone change, and on every update until the
 * board has entries. A row turns an entry into colour, avatar, rank and percentage.
 */
#include "online/views/screen/InGameLeaderboard.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "gameplay/hud/leaderboard/GameplayLeaderboardRowView.h"
#include "online/lobby/PlayerAvatar.h"
#include "online/simulation/Frame.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/kit/Kit.h"
#include "ui/playerhud/NameTagClearance.h"

namespace Corvel::Online {

using namespace Simulation;
using namespace Kit;

namespace {

constexpr float RowWidth = 300.f;
constexpr float RowHeight = 72.f;
constexpr float AvatarSize = 64.f;

} // namespace

Ref<MultiplayerLeaderboardRow> MultiplayerLeaderboardRow::Build(Node& parent) {
    const auto root = Kit::Group(parent, "Row").Size(RowWidth, RowHeight);
    auto& row = root.Add<MultiplayerLeaderboardRow>();
    const auto content = Kit::Group(root, "Content").Fill();
    row._content = content;
    // A leader's row would vanish over the zone of its own colour that often lies behind it without an edge.
    row._background = GameplayLeaderboardRowView::BuildFace(content);
    // The rows stand under the top edge, where the tags of players near it pass: each row that shows stays readable.
    row._background->Owner().Add<NameTagClearance>();
    row._localFrame = Kit::Frame(content, Colors::White, RoundedBox::Round, 6.f).Fill(-4.f);
    row._rank = Title(content, {}, 40.f).Named("Rank").Size(54.f, RowHeight).At(Anchor::Left, 10.f);
    const auto avatar = Kit::Group(content, "Avatar").Size(AvatarSize).At(Anchor::Left, 66.f);
    row._avatar = PlayerAvatar::Build(avatar, AvatarSize);
    row._crown = Icon(avatar, "crown", 44.f).On(Anchor::Top, 0.f, 6.f);
    row._percent =
        Title(content, {}, 40.f).Named("Percent").Size(150.f, RowHeight).At(Anchor::Right, 18.f).Align(Anchor::Right);
    // Only the content is switched on and off, while the root with the row's component stays
    // active. The row starts hidden until its first Fill.
    content.GetNode().SetActive(false);
    return root.GetNode().Get<MultiplayerLeaderboardRow>();
}

bool MultiplayerLeaderboardRow::IsShown() const {
    return _content && _content->ActiveSelf();
}

void MultiplayerLeaderboardRow::Fill(float value, Color background, const std::string& skinId,
                                     const std::string& outfitId, int skinVariant, bool isLocal) {
    _content->SetActive(true);
    _avatar->Initialize(skinId, outfitId, skinVariant);
    _background->SetColor(background);
    _isLocal = isLocal;
    // The white frame marks the local player's row, and has to be switched off again when the row
    // passes to someone else.
    _localFrame->Owner().SetActive(isLocal);
    SetPercentageText(value);
}

void MultiplayerLeaderboardRow::SetRank(int rank) {
    // A rank below 1 is ignored: the row keeps the rank and crown that it had.
    if (rank < 1) {
        return;
    }
    _rankValue = rank;
    _rank->SetText(std::to_string(rank));
    _crown->SetActive(rank == 1);
}

void MultiplayerLeaderboardRow::SetPercentageText(float value) {
    // The text is formatted again only when the value changes. Disable leaves both the value and
    // the label alone, so a row that comes back with the same value still shows the right text.
    if (Math::Approximately(value, _lastValue)) {
        return;
    }
    _lastValue = value;
    _percentText = GameplayLeaderboardRowView::FormatPercentage(value, /*hasDecimals=*/true);
    _percent->SetText(_percentText);
}

void MultiplayerLeaderboardRow::Disable() {
    _content->SetActive(false);
    _rankValue = 0;
    _isLocal = false;
}

MatchEventListener::Subscriptions InGameLeaderboard::Listen(LockstepMatchRunner& runner) {
    Subscriptions subscriptions{
        runner.Events().Subscribe<EventOnZoneChanged>([this](const EventOnZoneChanged&) { Refresh(); })};
    // Zones that changed before the subscription are already on the board, so the rows are filled
    // without waiting for the next event.
    Refresh();
    return subscriptions;
}

void InGameLeaderboard::OnUpdate() {
    MatchEventListener::OnUpdate();
    // The board may come after the screen.
    if (!_hasFilled) {
        Refresh();
    }
}

void InGameLeaderboard::Refresh() {
    const Simulation::Frame* frame = VerifiedFrame();
    const auto* board = frame ? frame->TryGetSingleton<Simulation::Leaderboard>() : nullptr;
    const auto skins = ServiceController::TryGet<SkinController>();
    // The check for no rows also protects the count below, where 0 - 1 would wrap round to a huge
    // unsigned number.
    if (!board || !skins || _rows.empty()) {
        return;
    }
    // An empty board leaves this false, so OnUpdate keeps asking until there is an entry.
    _hasFilled = !board->Entries.empty();
    const auto fill = [&](MultiplayerLeaderboardRow& row, const LeaderboardEntry& entry, int rank, bool isLocal) {
        const Handle<SkinModel> skin = skins->GetSkinById(entry.SkinId.View());
        // The local player keeps the skin's own zone colour; another player with a variant above 0
        // gets the colour of that twin.
        const int variant = isLocal ? 0 : EntityHelpers::SkinVariantOf(*frame, entry.PlayerEntity);
        row.Fill(entry.Area.AsFloat(), variant > 0 ? skin->TwinColors(variant).Zone : skin->ZoneColor(),
                 std::string(entry.SkinId.View()), std::string(entry.OutfitId.View()), variant, isLocal);
        row.SetRank(rank);
    };
    // With four rows, three are shared. A local player in second place shows in the second row and
    // the last is disabled; one in sixth place shows in the last row with rank 6.
    const std::size_t shared = _rows.size() - 1;
    bool localShown = false;
    for (std::size_t index = 0; index < shared; ++index) {
        // An entry without a player disables its row, but the others do not move up: with only the
        // first and third entries set, the rows show ranks 1 and 3.
        if (index < board->Entries.size() && board->Entries[index].PlayerEntity) {
            const LeaderboardEntry& entry = board->Entries[index];
            const bool isLocal = EntityHelpers::IsLocalPlayer(*frame, entry.PlayerEntity);
            localShown |= isLocal;
            fill(*_rows[index], entry, static_cast<int>(index) + 1, isLocal);
        } else {
            _rows[index]->Disable();
        }
    }
    if (localShown) {
        _rows.back()->Disable();
        return;
    }
    // Reached only when no shared row shows the local player. The rank comes from the place on the
    // whole board, not from the row.
    for (std::size_t index = 0; index < board->Entries.size(); ++index) {
        const LeaderboardEntry& entry = board->Entries[index];
        if (entry.PlayerEntity && EntityHelpers::IsLocalPlayer(*frame, entry.PlayerEntity)) {
            fill(*_rows.back(), entry, static_cast<int>(index) + 1, /*isLocal=*/true);
            return;
        }
    }
}

} // namespace Corvel::Online
