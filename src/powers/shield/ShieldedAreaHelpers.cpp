/*
 * Keeps one shared registry of open shields, of player colliders and of a count of powers, and
 * answers questions about them. A view enters the list once it has opened and leaves when it
 * closes or is destroyed, so the protection test, the shape cutting and the ray test work on
 * standing shields. Handles can go null when their object dies, so readers test each before use.
 * The player colliders are made on demand and outlive a single activation; they are cleared
 * together once the power count is no longer above zero.
 */
#include "powers/shield/ShieldedAreaHelpers.h"

#include "engine/math/Polygon.h"
#include "engine/physics/CircleCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Node.h"
#include "gameplay/GameLayers.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "powers/shield/ShieldedAreaView.h"

#include <fmt/format.h>

#include <bit>
#include <limits>
#include <map>
#include <optional>

namespace Corvel {

namespace {

struct Registry {
    int shieldPowersCount = 0;
    std::vector<Handle<ShieldedAreaView>> shieldedAreas;
    std::map<int, Handle<CircleCollider>> playerColliders;
    bool resetsAtShutdown = false;
};

// The shutdown hook empties the registry in place. Assigning a fresh Registry also clears
// resetsAtShutdown, so the first use after a shutdown adds the hook again.
Registry& State() {
    static Registry registry;
    if (!registry.resetsAtShutdown) {
        registry.resetsAtShutdown = true;
        Engine::AtShutdown([] { State() = Registry{}; });
    }
    return registry;
}

// Where shields overlap, the one that opened earliest answers, because the list is in order of
// opening.
Handle<ShieldedAreaView> FirstContaining(Vector3 position) {
    for (const Handle<ShieldedAreaView>& shield : State().shieldedAreas) {
        if (shield && shield->IsPointInside(position)) {
            return shield;
        }
    }
    return nullptr;
}

/// The square root by the bit trick of the shields' ray test, so that its answers stay as they were tuned.
float ApproximateSquareRoot(float value) {
    // y estimates one over the square root; the bracket refines it, and the factor value turns it
    // into the root itself. An input of 0 gives exactly 0, and the caller keeps negative ones out.
    constexpr std::int32_t Magic = 1597466888;
    const float y = std::bit_cast<float>(Magic - (std::bit_cast<std::int32_t>(value) >> 1));
    return value * y * (1.5008789f - 0.5f * value * y * y);
}

/// How far along `direction`, in its own lengths, a ray from `offset` (from the circle's centre) meets the circle:
/// the nearer of the two crossings ahead of it; none when it misses or starts on a crossing.
std::optional<float> RayCircleHit(Vector2 offset, Vector2 direction, float radius) {
    // With offset (-5, 0), direction (1, 0) and radius 3, a is 1, b is -10, the discriminant is
    // 100 - 64 = 36 and its root about 6.
    const float a = SqrMagnitude(direction);
    const float b = 2.f * Dot(direction, offset);
    const float discriminant = b * b - 4.f * a * (SqrMagnitude(offset) - radius * radius);
    // A negative discriminant is a miss. A zero direction makes a 0, which would divide by zero
    // below.
    if (discriminant < 0.f || a == 0.f) {
        return std::nullopt;
    }
    const float root = ApproximateSquareRoot(discriminant);
    constexpr float None = std::numeric_limits<float>::max();
    // far holds the smaller solution, about 2 in that example, and near the larger, about 8, so 2
    // is returned. From the centre of the circle far is about -3 and dropped, which leaves near,
    // 3, as the way out.
    const float far = (-b - root) / (2.f * a);
    const float t2 = far >= 0.f && far != 0.f ? far : None;
    const float near = (root - b) / (2.f * a);
    const float t = near >= 0.f && near != 0.f && near < t2 ? near : t2;
    return t != None ? std::optional(t) : std::nullopt;
}

} // namespace

bool ShieldedAreaHelpers::IsProtectedByShieldedArea(Vector3 targetPosition, const IPlayer& player) {
    const Handle<ShieldedAreaView> target = FirstContaining(targetPosition);
    if (!target || target->LastOwnerId == player.ID()) {
        return false;
    }
    // Owners are compared, not shields. An action of player 1 on a target in player 2's shield is
    // blocked from open ground, but not from inside another shield of player 2.
    const Handle<ShieldedAreaView> attacker = FirstContaining(player.Transform().Position());
    return !attacker || attacker->LastOwnerId != target->LastOwnerId;
}

bool ShieldedAreaHelpers::IsInShieldedArea(Vector3 position) {
    return FirstContaining(position) != nullptr;
}

bool ShieldedAreaHelpers::CutShieldedAreasFromShape(Vector3 center, float radius, const std::vector<Vector2>& shape,
                                                    int ownerId, std::vector<Vector2>& output) {
    if (State().shieldedAreas.empty()) {
        return false;
    }
    std::vector<std::vector<Vector2>> clips;
    for (const Handle<ShieldedAreaView>& shield : State().shieldedAreas) {
        // A shield around the centre is passed over, so a shape centred inside it is not cut by
        // it.
        if (!shield || shield->LastOwnerId == ownerId || shield->IsPointInside(center)) {
            continue;
        }
        // A cheap circle test before the costly clipping, so radius must bound the whole shape.
        // With a shield of 8 and a shape of 3, centres 11.5 apart are skipped.
        if (Magnitude(shield->Center() - ToVector2(center)) > shield->Radius() + radius) {
            continue;
        }
        clips.push_back(shield->EdgePoints());
    }
    if (clips.empty()) {
        return false;
    }
    const PointSpan subjects[] = {shape};
    // The spans only view the points in clips, which must therefore stay alive and unchanged until
    // the clipping is done.
    std::vector<PointSpan> clipSpans(clips.begin(), clips.end());
    VandorClipper::ClipNonAlloc(subjects, clipSpans, ClipType::Difference, output, /*simplify=*/true, FillRule::NonZero,
                                ReturnType::LargestArea);
    // Callers get the outline in the outer winding, whichever way the clipper returned it.
    if (!VandorClipper::IsOuterPath(output)) {
        std::reverse(output.begin(), output.end());
    }
    return true;
}

std::pair<Vector2, Vector2> ShieldedAreaHelpers::GetCollisionPoints(Vector2 origin, Vector2 direction, float radius) {
    // Shields are tried in order of opening, and the first one in reach that the ray meets gives
    // the answer.
    for (const Handle<ShieldedAreaView>& shield : State().shieldedAreas) {
        if (!shield) {
            continue;
        }
        const Vector2 center = shield->Center();
        const float shieldRadius = shield->Radius();
        const Vector2 offset = origin - center;
        if (SqrMagnitude(offset) > (shieldRadius + radius) * (shieldRadius + radius)) {
            continue;
        }
        if (const auto t = RayCircleHit(offset, direction, shieldRadius)) {
            const Vector2 hit = origin + direction * *t;
            return {hit, hit - center};
        }
    }
    return {Vector2{}, Vector2{}};
}

Handle<CircleCollider> ShieldedAreaHelpers::GetShieldColliderForPlayer(IPlayer& player) {
    if (CustomCollisionController::GetInstance()) {
        return nullptr;
    }
    // The lookup adds an empty entry for a new id. A null entry, new or left by a destroyed
    // collider, is filled here, so a player has one collider at a time.
    Handle<CircleCollider>& stored = State().playerColliders[player.ID()];
    if (!stored) {
        stored = CreateCollider(player);
    }
    return stored;
}

void ShieldedAreaHelpers::SetPlayerShieldColliderEnabled(IPlayer& player, bool enabled) {
    const auto found = State().playerColliders.find(player.ID());
    if (found != State().playerColliders.end() && found->second) {
        found->second->SetEnabled(enabled);
    }
}

void ShieldedAreaHelpers::TryDestroyColliderForPlayer(IPlayer& player) {
    const auto found = State().playerColliders.find(player.ID());
    if (found == State().playerColliders.end()) {
        return;
    }
    if (found->second) {
        Destroy(found->second->Owner());
    }
    State().playerColliders.erase(found);
}

void ShieldedAreaHelpers::TryDestroyAllPlayerColliders() {
    if (State().shieldPowersCount > 0) {
        return;
    }
    for (const auto& [id, collider] : State().playerColliders) {
        if (collider) {
            Destroy(collider->Owner());
        }
    }
    State().playerColliders.clear();
}

Handle<CircleCollider> ShieldedAreaHelpers::CreateCollider(IPlayer& player) {
    Node& node = player.Transform().CreateChild(fmt::format("ShieldCollider_{}", player.ID()));
    node.SetLayer(GameLayers::ShieldedAreaPlayerCollider);
    node.SetLocalPosition(Vector3(0.f));
    node.SetLocalRotation({});
    // As a child at unit scale, the collider follows the player's position and size.
    node.SetLocalScale(1.f);
    auto& collider = node.Add<CircleCollider>();
    collider.SetRadius(1.f);
    return collider;
}

void ShieldedAreaHelpers::RegisterPower() {
    ++State().shieldPowersCount;
}

void ShieldedAreaHelpers::DeregisterPower() {
    --State().shieldPowersCount;
}

void ShieldedAreaHelpers::RegisterShieldedArea(ShieldedAreaView& view) {
    State().shieldedAreas.emplace_back(view);
}

void ShieldedAreaHelpers::UnregisterShieldedArea(ShieldedAreaView& view) {
    // Dead handles are swept out in the same pass, and a view that is not listed does no harm, so
    // closing and then destroying a shield may both call this.
    std::erase_if(State().shieldedAreas,
                  [&view](const Handle<ShieldedAreaView>& shield) { return !shield || shield.Get() == &view; });
}

const std::vector<Handle<ShieldedAreaView>>& ShieldedAreaHelpers::ShieldedAreas() {
    return State().shieldedAreas;
}

} // namespace Corvel
