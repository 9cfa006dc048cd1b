#pragma once

#include "engine/particles/ParticleEffect.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Corvel {

class IPlayer;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Player;
class PlayerVfxInstanceView;
class Zone;

/// Particles strewn over the whole of a zone, which follow its shape as it grows, while a zone power runs.
class ZoneShapeVFX final : public Component {
public:
    /// Bubbles of mud.
    static Ref<ZoneShapeVFX> BuildMud(Node& parent);
    /// Electric sparks.
    static Ref<ZoneShapeVFX> BuildSparks(Node& parent);
    /// Slow drops of syrup.
    static Ref<ZoneShapeVFX> BuildSyrup(Node& parent);

    void Initialize(Zone& zone);
    void Play();
    void Stop();
    /// Emits from a copy of the zone's mesh as it is now.
    void SetShape();

    bool IsPlaying() const;
    const Ref<Mesh>& CurrentMesh() const { return _currentMesh; }

private:
    static Ref<ZoneShapeVFX> Build(Node& parent, std::string name, std::vector<ParticleEffect> tinted,
                                   std::vector<ParticleEffect> plain);
    void OnPlayerPercentUpdated(const Handle<IPlayer>& player, float change, float roundedChange, bool firstUpdate);

    float _zoneUpdateInterval = 0.5f;
    Handle<PlayerVfxInstanceView> _playerVfxInstanceView;
    Handle<Node> _container;
    /// Holds the copy, unseen, where the particles read it.
    Handle<MeshRenderer> _surface;
    std::vector<Handle<ParticleSystem>> _zoneParticleSystems;
    Handle<Player> _player;
    Handle<Zone> _zone;
    Ref<Mesh> _currentMesh;
    bool _isSubscribed = false;
};

} // namespace Corvel
