/*
 * Registers a template for each of two modes' backdrops. Both come from BuildBackdrop and differ
 * in the colours and the sign of their Look. The content is laid out at one fixed reference size,
 * which the envelope on the root is given to fit it to its parent.
 */
#include "online/lobby/PartyLobbyBackgroundController.h"

#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "ui/effects/UIGradient.h"
#include "ui/kit/Kit.h"
#include "ui/layout/LayoutHelpers.h"
#include "ui/motion/Rotators.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr Vector2 ReferenceSize{1080.f, 2400.f};

struct Look {
    Color top;
    Color bottom;
    Color blob;
    // A bare pointer that owns nothing; the string literals passed below outlive any Look.
    const char* mark;
};

/// A sky-to-sea gradient with soft paint blobs drifting in it and a faint pattern of the mode's sign.
Ref<Object> BuildBackdrop(Node& parent, const Look& look) {
    Draft root(parent, "Backdrop");
    Place(*root).Fill();
    auto& envelope = root->Add<EnvelopeScaleToParent>();
    const auto content = Group(root, "Content").Size(ReferenceSize.x, ReferenceSize.y).On(Anchor::Center);
    // Both are set before the root is woken at the end.
    envelope.Content = content.GetRect();
    envelope.ReferenceSize = ReferenceSize;
    Box(content, Colors::White, 0.f).Fill().Add<UIGradient>(look.top, look.bottom, 0.f);
    const Vector2 blobs[] = {{-360.f, 760.f}, {380.f, 420.f}, {-300.f, -520.f}, {420.f, -860.f}, {60.f, 40.f}};
    for (std::size_t i = 0; i < std::size(blobs); ++i) {
        // The sizes repeat after three blobs: 420, 560, 700, 420, 560.
        const float size = 420.f + 140.f * static_cast<float>(i % 3);
        Disc(content, look.blob.WithAlpha(0.22f), size).On(Anchor::Center, blobs[i].x, blobs[i].y);
    }
    const auto pattern = Group(content, "Pattern").Fill();
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Odd rows shift by half a column. Even rows stand at -405, -135, 135 and 405, odd
            // ones at -270, 0, 270 and 540, so the last sign of an odd row is centred on the right
            // edge of the 1080 wide content. Downwards the eight rows run from 1050 to -1050.
            const float x = -405.f + 270.f * static_cast<float>(column) + (row % 2 ? 135.f : 0.f);
            const float y = 1050.f - 300.f * static_cast<float>(row);
            Icon(pattern, look.mark, 110.f).On(Anchor::Center, x, y).Tint(Colors::White.WithAlpha(0.1f)).Tilt(-14.f);
        }
    }
    Icon(content, "particles/rays", 1900.f)
        .On(Anchor::Center, 0.f, 200.f)
        .Tint(Colors::White.WithAlpha(0.12f))
        .GetNode()
        .Add<RotateView>(3.f);
    return root.Wake(envelope);
}

} // namespace

void PartyLobbyBackgroundController::RegisterBackdrops() {
    Assets::RegisterTemplate("Party/Backdrop/PaintBrawl", [](Node& parent) {
        return BuildBackdrop(parent, {Theme::SeaTop, Theme::SeaBottom, Tones::Pink.face, "brush"});
    });
    Assets::RegisterTemplate("Party/Backdrop/TeamBattle", [](Node& parent) {
        return BuildBackdrop(parent, {Color::Hex(0xFF8A8A), Color::Hex(0x5B6BEA), Tones::Reward.face, "swords"});
    });
}

} // namespace Corvel
