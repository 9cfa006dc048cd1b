/*
 * Builds the haze and twelve clouds, and gives each cloud the offset and the start that
 * ApplyCoverage later reads. The anchors hold the closed position, so the offset alone moves a
 * cloud.
 */
#include "utils/loading/CloudsLoadingView.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr int Rows = 6;
constexpr Vector2 CloudSize{1000.f, 625.f};
constexpr float Travel = 1050.f;
constexpr Color HazeColor = Color::Hex(0xE4F0FD);

} // namespace

Ref<CloudsLoadingView> CloudsLoadingView::Build(Node& parent) {
    Draft root(parent, "Clouds");
    auto& view = Place(root).Fill().Add<CloudsLoadingView>();
    view._haze = Box(root, HazeColor, 0.f);
    view._haze->SetRaycastTarget(true);
    // From the bottom up and from alternate sides, so that each cloud's shaded edge lies on the one below.
    for (int index = 0; index < Rows * 2; ++index) {
        const float side = index % 2 == 0 ? -1.f : 1.f;
        // Scatters the clouds without randomness: the indices 0 to 3 give 0, 5/7, 3/7 and 1/7.
        const float stagger = static_cast<float>(index * 5 % 7) / 7.f;
        // Index 1 stands at about 0.81 across and 1/11 up; the last index reaches the top edge at
        // 1.
        const Vector2 place{0.5f + side * (0.2f + 0.16f * stagger), static_cast<float>(index) / (Rows * 2 - 1)};
        RectTransform& body = Icon(root, "loading-cloud").Size(CloudSize.x, CloudSize.y).GetRect();
        body.SetAnchors(place, place);
        body.Owner().SetLocalScale({side, 1.f, 1.f});
        // The same stagger that places a cloud further out makes it set off later, at a coverage
        // of 0.21 at most.
        view._clouds.push_back({body, {side * Travel, 0.f}, 0.25f * stagger});
    }
    return view;
}

} // namespace Corvel
