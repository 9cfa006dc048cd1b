/*
 * Builds a theme's backdrop in one pass: a full-size box with a gradient between the theme's two
 * colours, then a grid of faint pictures, seven rows of four. One random stream picks, sizes and
 * tilts them all. A theme without pictures keeps the plain gradient.
 */
#include "meta/events/collecttowin/view/CollectToWinBackgroundView.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/math/Random.h"
#include "engine/scene/Template.h"
#include "meta/events/collecttowin/CollectToWinModels.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr int Columns = 4;
constexpr int Rows = 7;
constexpr float Cell = 270.f;

} // namespace

Ref<CollectToWinBackgroundView> CollectToWinBackgroundView::Build(Node& parent, const CollectToWinThemeModel& theme) {
    Draft draft(parent, "Background_" + theme.id);
    Place(*draft).Fill();
    auto& view = draft->Add<CollectToWinBackgroundView>();
    const auto backdrop = Box(*draft, Colors::White, 0.f).Fill();
    backdrop.Add<GradientEffect>(theme.SecondaryColor, theme.PrimaryColor);
    // The same scatter each time, so that the screen does not shift between openings.
    RandomStream scatter(static_cast<uint64_t>(theme.id.size()) * 7919U);
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            if (theme.BackgroundIcons.empty()) {
                break;
            }
            // The stream is read in a fixed order, picture, size, then tilt; another draw in
            // between would change the look of the icons after it.
            const auto& art = theme.BackgroundIcons[static_cast<std::size_t>(
                scatter.Range(0, static_cast<int>(theme.BackgroundIcons.size())))];
            // Odd rows shift by half a cell like bricks: column 0 stands 135 units from the
            // screen's left edge in row 0 and 270 in row 1.
            const float x =
                (static_cast<float>(column) + 0.5f + (row % 2 == 0 ? 0.f : 0.5f)) * Cell - Theme::ScreenWidth / 2.f;
            const float y = -(static_cast<float>(row) + 0.5f) * Cell;
            const auto icon = Icon(*draft, art, scatter.Range(90.f, 140.f)).On(Anchor::Top, x, y);
            icon->SetColor(Colors::White.WithAlpha(0.28f));
            icon->Owner().SetLocalEulerAngles({0.f, 0.f, scatter.Range(-25.f, 25.f)});
        }
    }
    return draft.Wake(view);
}

} // namespace Corvel
