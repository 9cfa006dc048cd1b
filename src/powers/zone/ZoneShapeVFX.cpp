/*
 * Plays particles over a zone by giving them a private copy of the zone's mesh to emit from.
 * Initialize must come first, as it supplies the zone and the player; Play then shows the
 * container, takes the shape and follows the player's percent updates, and Stop reverses that. The
 * container's active state doubles as the playing flag.
 */
#include "powers/zone/ZoneShapeVFX.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"

namespace Corvel {

void ZoneShapeVFX::Initialize(Zone& zone) {
    _zone = zone;
    _player = zone.OwnerPlayer();
    if (_playerVfxInstanceView && _player) {
        _playerVfxInstanceView->ApplyVfxColors(_player->VfxColorProvider(), std::nullopt);
    }
}

void ZoneShapeVFX::Play() {
    _container->SetActive(true);
    // The flag lets Play be called again while running: the shape is refreshed, but the event is
    // not subscribed a second time.
    if (_player && !_isSubscribed) {
        _player->PercentUpdated.Subscribe(this, &ZoneShapeVFX::OnPlayerPercentUpdated);
        _isSubscribed = true;
    }
    SetShape();
    _playerVfxInstanceView->Play();
}

void ZoneShapeVFX::Stop() {
    _playerVfxInstanceView->Stop();
    _container->SetActive(false);
    if (_player && std::exchange(_isSubscribed, false)) {
        _player->PercentUpdated.Unsubscribe(this, &ZoneShapeVFX::OnPlayerPercentUpdated);
    }
}

bool ZoneShapeVFX::IsPlaying() const {
    return _container->ActiveSelf();
}

void ZoneShapeVFX::SetShape() {
    const Handle<MeshRenderer> zoneRenderer = _zone ? _zone->ZoneRenderer() : nullptr;
    const Ref<Mesh> zoneMesh = zoneRenderer ? zoneRenderer->GetMesh() : nullptr;
    // Without a zone, renderer or mesh the copy is null, and the surface is emptied rather than
    // left with an old shape.
    _currentMesh = zoneMesh ? zoneMesh->Clone() : nullptr;
    _surface->SetMesh(_currentMesh);
    if (zoneRenderer) {
        // The mesh copy carries no placement, so the surface takes the zone's position and
        // rotation to line up with it.
        _surface->Owner().SetPosition(zoneRenderer->Owner().Position());
        _surface->Owner().SetRotation(zoneRenderer->Owner().Rotation());
    }
    for (const Handle<ParticleSystem>& system : _zoneParticleSystems) {
        system->SetSurface(_surface);
    }
}

void ZoneShapeVFX::OnPlayerPercentUpdated(const Handle<IPlayer>& /*player*/, float /*change*/, float roundedChange,
                                          bool /*firstUpdate*/) {
    // Cloning the mesh for every small change would be wasteful: with the interval at 0.5, a
    // rounded change of 0.4 is skipped and one of 0.5 copies the mesh again.
    if (_zone && _player && roundedChange >= _zoneUpdateInterval) {
        SetShape();
    }
}

} // namespace Corvel
