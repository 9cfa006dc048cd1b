#include "social/partyleaderboards/popup/PartyLeaderboardsRow.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<PartyLeaderboardsRow> PartyLeaderboardsRow::Build(Node& parent) {
    Draft root(parent, "PartyEntry");
    auto& entry = root->Add<PartyLeaderboardsRow>();
    Node& row = entry.BuildRow();
    // The score stands on its own pill, which takes its place in the row.
    const Handle<Node> score = row.Find("Score");
    const auto pill = Box(row, Colors::White, RoundedBox::Round).Named("ScoreBackground").Size(200.f, 78.f);
    pill->Owner().SetSiblingIndex(static_cast<int>(row.Children().size()) - 2);
    score->SetParent(pill->Owner(), /*keepWorldPose=*/false);
    Place(*score).Fill(Insets{12.f, 0.f, 20.f, 0.f});
    entry._scoreBackground = pill;
    return root.Wake(entry);
}

} // namespace Corvel
