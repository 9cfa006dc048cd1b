#pragma once

#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class IPlayer;
class Mesh;
class Node;
class VandorBehaviour;
class PlayerVfxInstanceView;
class Renderer;

/// What paint mines are made of. The solids are made once and shared by every mine: the blob that flies, the body
/// on the ground, its cap, and the ring of its timer at each of a few steps from full to empty.
class PaintMineParts {
public:
    static constexpr int TimerSteps = 24;
    static constexpr float TimerRadius = 1.05f;

    static const Ref<Mesh>& Blob();
    static const Ref<Mesh>& Body();
    static const Ref<Mesh>& Cap();
    /// The ring for a fraction from 0 (empty) to 1 (full); null when empty.
    static const Ref<Mesh>& Timer(float fraction);

    /// What an opponent that runs onto a mine suffers, in the owner's name.
    static void KillRival(IPlayer& victim, const Handle<IPlayer>& owner);
    /// The feel of a collected mine for the local player: a click and the capture sound now, a tick a moment later.
    static void PlayCollectFeedback(VandorBehaviour& mine);

    /// The burst of paint when a mine goes off; its renderers are added to `renderers`.
    static Handle<PlayerVfxInstanceView> BuildBurst(Node& parent, std::vector<Handle<Renderer>>& renderers);
};

} // namespace Corvel
