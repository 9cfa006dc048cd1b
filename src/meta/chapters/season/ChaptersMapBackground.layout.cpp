/*
 * Assembles the season map's background from a sea box, a faint tiled ground picture and a layer
 * for the chunks, then gives the new component the references it works with. No chunk is created
 * here, so the chunk layer starts out empty.
 */
#include "meta/chapters/season/ChaptersMapBackground.h"

#include "engine/art/Art.h"
#include "engine/canvas/RawImage.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<ChaptersMapBackground> ChaptersMapBackground::Build(Node& parent, ScrollView& scrollView, RectTransform& fullscreen,
                                                        const ChaptersChunkDB& db) {
    Draft root(parent, "MapBackground");
    RectTransform& rect = RectTransform::Of(*root);
    // Like the scroll content it follows: along the bottom, as wide as the view.
    rect.SetAnchors({0.f, 0.f}, {1.f, 0.f});
    rect.SetPivot({0.5f, 0.f});
    rect.SetSizeDelta({0.f, Theme::ScreenHeight});
    auto& background = root->Add<ChaptersMapBackground>();
    background._transform = rect;
    background._scrollRect = scrollView;
    background._fullscreenRect = fullscreen;
    // Only the address is kept, so the database passed in must outlive this background.
    background._chunksDB = &db;

    Box(*root, Theme::SeaBottom, 0.f).Fill().Named("Sea");
    const auto ground = Picture(*root).Fill().Named("Ground").Tint(Colors::White.WithAlpha(0.35f));
    ground->SetTexture(Art::Get("chapters/sea-tile")->GetTexture());
    background._groundImage = ground;
    const auto chunks = Group(*root, "Chunks").Fill();
    background._chunksLayer = chunks.GetRect();
    // Waking comes last, once the fields above are filled.
    return root.Wake(background);
}

} // namespace Corvel
