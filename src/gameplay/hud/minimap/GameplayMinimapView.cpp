/*
 * Builds the framed map with its two possible corners and connects it to the services that feed
 * it. Build only makes the nodes; Activate fetches the render texture and starts the position and
 * icon controllers, so the minimap service has to exist by then. The picture is drawn elsewhere,
 * and the icons are laid over it as its children.
 */
#include "gameplay/hud/minimap/GameplayMinimapView.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/Anchor.h"
#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Strings.h"
#include "engine/math/Color.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Template.h"
#include "gameplay/hud/config/HudConditions.h"
#include "gameplay/hud/minimap/GameplayMinimapIconsController.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/hud/minimap/MinimapRenderer.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/territory/arena/GameplayMinimapPositionController.h"
#include "gameplay/territory/zonemanager/BotSpawnSearch.h"
#include "meta/world/WorldCountryController.h"
#include "meta/world/WorldV3CountryModel.h"
#include "ui/kit/Kit.h"
#include "ui/layout/BannerFitters.h"
#include "ui/playerhud/NameTagClearance.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float Side = 290.f;
constexpr std::string_view OutlinedCountry = "sop";
constexpr Color OutlineColor{0.03f, 0.21f, 0.37f};
constexpr Color FrameColor = Colors::White.WithAlpha(0.55f);

// False when no country is being played; the code is compared without regard to case.
bool IsPlayingOutlinedCountry() {
    const auto country = ServiceController::Get<WorldCountryController>()->GetPlayerPlayingCountry();
    return country && Strings::EqualsIgnoreCase(country->code, OutlinedCountry);
}

} // namespace

Ref<GameplayMinimapView> GameplayMinimapView::Build(Node& parent) {
    Draft root(parent, "Minimap");
    auto& view = Place(root).Fill().Add<GameplayMinimapView>();
    // The map shows the arena as it lies, on the side of the screen that the settings name.
    RectTransform::Of(*root).SetKeepsLeftToRight(true);
    // The map keeps clear of the advertisement banner while one shows.
    root->Add<BannerHeightAdjuster>();
    // An empty node of the map's own size, one for the left corner and one for the right. The
    // position controller gets both along with the map's rect, so the margins are set in one
    // place.
    const auto corner = [&root](Anchor anchor) -> RectTransform& {
        return *Group(root, "Corner").Size(Side).At(anchor, Theme::Margin, Theme::Margin);
    };
    const auto map = Box(root, Theme::Dimming, Theme::LargeCorner)
                         .Named("Map")
                         .Size(Side)
                         .At(Anchor::BottomLeft, Theme::Margin, Theme::Margin);
    view._panel = map.GetNode();
    // The players under the map carry their tags over it: the map stays readable.
    map.GetNode().Add<NameTagClearance>();
    view._frame = Frame(map, FrameColor, Theme::LargeCorner, 5.f);
    const auto picture = Picture(map).Fill(4.f);
    view._picture = picture;
    // Starts hidden and is switched by Activate, in the default mode only.
    const auto outline = Box(map, Tones::Land.face, RoundedBox::Round)
                             .Size(22.f, 56.f)
                             .At(Anchor::BottomLeft, 34.f, 44.f)
                             .Tilt(-35.f)
                             .Hidden();
    Frame(outline, OutlineColor, RoundedBox::Round, 4.f);
    view._gazaParent = outline;
    // The markers are built inside the picture, because their positions are worked out from the
    // size of the area they cover.
    view._iconsController = GameplayMinimapIconsController::Build(picture);
    view._positionController = root->Add<GameplayMinimapPositionController>(map.GetRect(), corner(Anchor::BottomLeft),
                                                                            corner(Anchor::BottomRight));
    return root.Wake(view);
}

void GameplayMinimapView::Activate() {
    // In other modes the marker is left as it is, which after Build means hidden.
    if (GameManager::IsInDefaultMode()) {
        _gazaParent->SetActive(IsPlayingOutlinedCountry());
    }
    // Fetched on each activation rather than in Build, so the view shows the texture that the
    // renderer holds at that moment.
    _picture->SetTexture(ServiceController::Get<MinimapController>()->GetRenderer().GetRenderTexture());
    _positionController->Enable();
    _iconsController->Enable();
}

void GameplayMinimapView::TintFrame(const Color& color) {
    _frame->SetColor(color);
}

void GameplayMinimapView::Deactivate() {
    // Only the icons stop here. The panel, its texture and the position controller stay as they
    // are, so hiding the map is up to the caller.
    _iconsController->Disable();
}

} // namespace Corvel
