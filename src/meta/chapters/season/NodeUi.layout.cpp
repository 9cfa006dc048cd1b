/*
 * Builds the bare node and, separately, the two markers that NodeUi::Setup places under it on
 * demand. A new node has neither marker nor reward bubble, only the key from which the bubble's
 * template is loaded later.
 */
#include "meta/chapters/season/NodeUi.h"

#include "engine/scene/Template.h"
#include "meta/chapters/season/NodeRewardUi.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float NodeSize = 150.f;
constexpr float LipDepth = 12.f;

} // namespace

Ref<NodeUi> NodeUi::Build(Node& parent) {
    Draft root(parent, "NodeUi");
    RectTransform& rect = RectTransform::Of(*root);
    // Positions count from the bottom centre of the parent, as they do for the progress bubbles.
    rect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    rect.SetSizeDelta({NodeSize, NodeSize});
    auto& node = root->Add<NodeUi>();
    node._transform = rect;
    node._rewardUiPrefab = AssetReference(std::string(NodeRewardUi::TemplateKey));
    return root.Wake(node);
}

Node& NodeUi::BuildUnreachedMarker(Node& parent) {
    // A white face on a darker lip; the face, the marker's first child, carries the number.
    const auto marker = Disc(parent, Tones::Paper.shade, NodeSize).On(Anchor::Center, 0.f, -LipDepth / 2.f);
    const auto face = Disc(marker, Colors::White, NodeSize).On(Anchor::Center, 0.f, LipDepth);
    Text(face, {}, 66.f).Fill(16.f).Align(Anchor::Center);
    return marker;
}

Node& NodeUi::BuildReachedMarker(Node& parent) {
    // Smaller than the disc of a node ahead: 150 * 0.86 = 129 units.
    const auto marker = Disc(parent, Tones::Go.face, NodeSize * 0.86f).On(Anchor::Center);
    Symbol(marker, "check", 76.f).On(Anchor::Center);
    return marker;
}

} // namespace Corvel
