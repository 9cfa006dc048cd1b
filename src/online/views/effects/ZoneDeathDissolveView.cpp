/*
 * Keeps a copy of a player's zone outline and colours so that the zone can still be drawn
 * dissolving after the simulation has dropped it. The outline is copied on activation, on spawn
 * and whenever the zone changes, and is handed to the destruction effect when the player dies by
 * its own hand. The local view target is left out throughout. Nothing plays until both an outline
 * and the skin's zone material are present.
 */
#include "online/views/effects/ZoneDeathDissolveView.h"

#include "engine/scene/Node.h"
#include "online/lobby/PartyPlayground.h"
#include "online/simulation/Frame.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/views/common/TeamColors.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/zones/ZoneView.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinViewConfig.h"

namespace Corvel::Online {

using namespace Simulation;

namespace {

constexpr std::size_t ContourCapacity = 64;

} // namespace

void ZoneDeathDissolveView::OnActivate(const Frame& frame) {
    // Set before CacheColors, which reads it to choose the skin variant.
    _isLocalViewTarget = LocalPlayerViewUtils::IsLocalViewTarget(&frame, Entity());
    _hasContour = false;
    _cachedContour.reserve(ContourCapacity);
    CacheColors(frame);
    Subscribe<EventOnZoneChanged>([this](const EventOnZoneChanged& change) {
        const Frame* verified = VerifiedFrame();
        if (verified && !_isLocalViewTarget && change.ZoneEntity == EntityHelpers::ZoneOf(*verified, Entity())) {
            CacheContour(*verified);
        }
    });
    Subscribe<EventOnPlayerSpawn>([this](const EventOnPlayerSpawn& spawn) {
        const Frame* verified = VerifiedFrame();
        if (verified && spawn.Player == Entity() && !_isLocalViewTarget) {
            // The old outline is dropped first because CacheContour returns early on a zone of two
            // points or fewer, which would leave the outline of the previous life marked as valid.
            _hasContour = false;
            CacheContour(*verified);
        }
    });
    Subscribe<EventOnPlayerDeath>([this](const EventOnPlayerDeath& death) {
        const Frame* verified = VerifiedFrame();
        // A kill by someone else is not handled here, and a zone that is still live in the
        // verified frame must not dissolve while it is also on the field.
        if (!verified || death.Player != Entity() || _isLocalViewTarget || death.Killer != Entity() || !_hasContour ||
            !_zoneMaterial || EntityHelpers::IsLive(*verified, _cachedZoneEntity)) {
            return;
        }
        // Read again at the moment of death, so a team or variant that changed since the last
        // caching is taken in.
        CacheColors(*verified);
        if (const auto destruction = ServiceController::TryGet<ZoneDestructionVfxController>()) {
            destruction->PlayDissolveFromContour(_cachedContour, _zoneMaterial, _hueShift, _zoneColor, _shadowColor,
                                                 Owner().Position2D());
        }
    });
    if (!_isLocalViewTarget) {
        CacheContour(frame);
    }
}

void ZoneDeathDissolveView::OnSkinLoaded(const SkinViewConfig& config) {
    _zoneMaterial = config.GetZoneMaterial();
    if (const Frame* verified = VerifiedFrame()) {
        // The fill colour is worked out from the material, so it has to be computed again once the
        // material is known. Without a verified frame this is left to the death handler.
        CacheColors(*verified);
    }
}

void ZoneDeathDissolveView::CacheColors(const Frame& frame) {
    const auto* skin = frame.TryGet<Simulation::Skin>(Entity());
    const auto skins = ServiceController::TryGet<SkinController>();
    if (!skin || !skins) {
        return;
    }
    const Handle<SkinModel> model = skins->GetSkinById(skin->SkinId.View());
    // Variant 0 is the skin's own look; above 0, the shadow comes from the twin colours and the
    // hue shift is switched on.
    const int variant = _isLocalViewTarget ? 0 : EntityHelpers::SkinVariantOf(frame, Entity());
    const bool alternative = variant > 0;
    _zoneColor = ZoneView::GetFillColor(_zoneMaterial.Get(), *model, variant);
    _shadowColor = alternative ? model->TwinColors(variant).ZoneShadow : model->ZoneShadowColor();
    _hueShift = alternative ? ZoneHueShift{true, model->HueOffset(), model->SaturationOffset(), model->ValueOffset()}
                            : ZoneHueShift{};
    // A team colour wins over the skin. The hue shift is cleared with it, or it would tint the
    // team colour.
    if (Color team; TeamColors::TryGetForEntity(frame, Entity(), team)) {
        _hueShift = {};
        _zoneColor = team;
        _shadowColor = TeamColors::GetShadow(team);
    }
}

void ZoneDeathDissolveView::CacheContour(const Frame& frame) {
    const Simulation::Entity zone = EntityHelpers::ZoneOf(frame, Entity());
    const Simulation::PointSpan points = frame.ZonesGrid().GetPoints(zone);
    // Two points enclose no area, so such a zone leaves the last usable outline in place.
    if (points.size() <= 2) {
        return;
    }
    const auto playground = ServiceController::TryGet<PartyPlayground>();
    _cachedContour.clear();
    for (const FixedVector2 point : points) {
        _cachedContour.push_back(playground ? playground->ToVisual(point) : ViewUtils::ToView(point));
    }
    // Stored together with the points, so the liveness test at death asks about the zone that the
    // outline came from.
    _cachedZoneEntity = zone;
    _hasContour = true;
}

void ZoneDeathDissolveView::OnDeactivate() {
    _zoneMaterial = nullptr;
    _cachedContour.clear();
    _hasContour = false;
    _cachedZoneEntity = {};
}

} // namespace Corvel::Online
