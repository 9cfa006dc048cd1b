/*
 * Draws skins, outfits and icons into pages and checks them by draw counts, triangle counts,
 * angles and single pixels. The fixture registers the shipped assets, so that Show can load a view
 * configuration by the key of its look. A test places its nodes on the stage and calls Shoot; the
 * rendering statistics and pixels read after that belong to the page just drawn.
 */
#include "engine/assets/Assets.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "skins/catalogue/SkinAssets.h"
#include "skins/catalogue/SkinCatalogue.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"
#include "support/Gallery.h"

namespace Corvel {

namespace {

constexpr Color Land = Color::Hex(0xFBF6EA);

class SkinsGallery : public Gallery {
protected:
    SkinsGallery() {
        SkinAssets::Register(SkinCatalogue::Shipped());
        View().SetBackgroundColor(Land);
    }

    static Ref<SkinView> Show(const SkinLook& look, Node& parent) {
        return Assets::Load<SkinViewConfig>(look.ViewConfigKey()).Result()->Instantiate(parent);
    }

    /// Shows the looks in a grid, each in a square of its own.
    void ShootSheet(std::string_view page, std::span<const SkinLook> looks) {
        constexpr int Columns = 9;
        constexpr int CellPixels = 210;
        constexpr float Cell = 2.7f;
        // Rounds up, so a last row that is only partly filled still counts: ten looks give (10 +
        // 8) / 9 = 2 rows.
        const int rows = (std::ssize(looks) + Columns - 1) / Columns;
        Screen::SetSize(Columns * CellPixels, rows * CellPixels);
        // The orthographic size is half the visible height, so two rows need 2.7. With square
        // cells in pixels too, the width then fits by itself.
        View().SetOrthographicSize(rows * Cell / 2.f);
        Node& sheet = Stage().CreateChild("Sheet");
        for (int index = 0; const SkinLook& look : looks) {
            Node& cell = sheet.CreateChild(look.Style.Name);
            // Columns run from -4 to 4 cells around the middle. With two rows, the first row's
            // origin is 1 - 0.86 = 0.14 cells above the centre, which is 0.14 above the lower edge
            // of its cell.
            cell.SetLocalPosition(
                Vector3(index % Columns - (Columns - 1) / 2.f, rows / 2.f - index / Columns - 0.86f, 0.f) * Cell);
            Show(look, cell)
                ->Owner()
                .SetLocalRotation(Euler(-12.f, 0.f, 0.f) * Euler(0.f, 14.f, 0.f) * SkinView::UprightRotation());
            ++index;
        }
        Shoot(page);
        EXPECT_EQ(Rendering::Stats().draws, std::ssize(looks)) << "one draw each";
        // Removed at once, or the next page of the same test would still show these looks.
        DestroyImmediate(sheet);
    }
};

// tools/contact-sheet saves these pages. Generating every look in full detail is too slow for each run of the suite.
TEST_F(SkinsGallery, DISABLED_ContactSheet) {
    std::vector<SkinLook> skins = SkinCatalogue::Shipped().Looks();
    // Looks with a one-line recipe move to the front and the rest is returned as `outfits`, both
    // in catalogue order. The pages are spans into `skins`, which must not change while they are
    // in use.
    const auto outfits =
        std::ranges::stable_partition(skins, [](const auto& look) { return look.Style.Recipe.size() == 1; });
    ShootSheet("skins", {skins.begin(), outfits.begin()});
    ShootSheet("outfits", outfits);
}

TEST_F(SkinsGallery, FacesShowFromTheMatchCameraAtEveryHeading) {
    View().SetOrthographic(false);
    View().SetFieldOfView(40.f);
    View().Owner().SetRotation(Euler(-28.f, 0.f, 0.f));
    // Steps back 30 along the view direction, so the camera looks at the origin. It has to be
    // turned first, since Forward depends on the rotation.
    View().Owner().SetPosition(View().Owner().Forward() * -30.f);
    const std::vector<SkinLook> looks = SkinCatalogue::Shipped().Looks();
    std::vector<Handle<SkinView>> views;
    for (int index = 0; index < 15; ++index) {
        Node& player = Stage().CreateChild("Player");
        player.SetLocalPosition({3.2f * (index % 3 - 1), 3.6f * (2 - index / 3), 0.f});
        player.SetLocalEulerAngles({0.f, 0.f, 45.f * index});
        // The first three players wear the same look, one at each level of detail. The others take
        // every sixth, up to index 14 * 6 = 84, so the catalogue needs at least 85 looks.
        views.emplace_back(Show(looks[index < 3 ? 0 : index * 6], player));
        views.back()->SetSkinLOD(static_cast<SkinLODType>(index % 3));
        views.back()->SetIsInGameplay(true);
    }
    RunFrames(20);
    Shoot("skins-in-a-match");
    for (const Handle<SkinView>& view : views) {
        const Node& body = view->SkinRenderer()->Owner();
        EXPECT_LT(Angle(body.Forward(), View().Owner().Forward()), 45.f) << body.Path();
        EXPECT_LT(Angle(view->CrownContainer()->Forward(), -body.Up()), 1.f);
    }
    // A budget for the whole page, 90000 triangles, so one player may exceed 6000 if others stay
    // below.
    EXPECT_LT(Rendering::Stats().triangles, 15 * 6000);
}

TEST_F(SkinsGallery, IconsArePortraitsOnNothing) {
    const SkinLook drop = SkinCatalogue::Shipped().Looks().front();
    View().SetBackgroundColor(Backdrop);
    for (float y = 1.5f; const AssetReference& key : {drop.IconKey(), drop.OutlinedIconKey()}) {
        auto& picture = Stage().CreateChild("Icon").Add<SpriteRenderer>();
        picture.SetSprite(Assets::Load<Sprite>(key).Result());
        // The exchange yields 1.5 for the first icon and leaves -1.5 for the second.
        picture.Owner().SetLocalPosition({0.f, std::exchange(y, -1.5f), 0.f});
    }
    Shoot("skin-icons");
    EXPECT_TRUE(Matches(PixelAt(0.f, 2.f), drop.Zone, 40));
    // This point is 1.1 left of and above the upper icon's centre, where the backdrop must show
    // through.
    EXPECT_TRUE(Matches(PixelAt(-1.1f, 2.6f), Backdrop));
}

} // namespace

} // namespace Corvel
