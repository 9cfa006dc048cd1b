/*
 * Runs a shield's opening, standing and closing. Setup stores the owner and radius and leaves it
 * closed. Activate(true) grows the graphic, and when that ends OnOpened switches on the rim, adds
 * the obstacle shell and registers the shield. Activate(false) undoes all of that before the
 * graphic starts to shrink, so protection ends ahead of the picture.
 */
#include "powers/shield/ShieldedAreaView.h"

#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/shield/ShieldedAreaHelpers.h"
#include "skins/model/SkinModel.h"
#include "utils/geometry/VectorExtends.h"

namespace Corvel {

namespace {

/// The size of the rim's outline for a shield of that radius.
int RimPointCount(float radius) {
    // About one point for each 0.12 of radius, with at least 15: a radius of 8 gives ceil(67.67) =
    // 68 points, while a radius of 1 gives 10 and is raised to 15.
    const int count = static_cast<int>(std::ceil(radius / 0.12f + 1.f));
    return count < 16 ? 15 : count;
}

} // namespace

void ShieldedAreaView::Setup(Handle<IPlayer> owner, float radius, Handle<CircleCollider> ownerCollider) {
    _owner = std::move(owner);
    _isActive = false;
    _targetRadius = radius;
    // Copied out because the owner may be destroyed while the shield stands, and the helpers go on
    // comparing this id.
    LastOwnerId = _owner ? _owner->ID() : 0;
    // Comes after _targetRadius is set, since the call also sizes the custom trigger from it.
    SetColliderEnabled(false);
    if (_graphic) {
        _graphic->SetLocalScale(0.f);
        _graphic->SetActive(false);
    }
    if (_instanceView && _owner) {
        _instanceView->ApplyVfxColors(_owner->VfxColorProvider());
    }
    const Handle<SkinModel> skin = _owner ? _owner->GetSkinModel() : nullptr;
    const Color color = skin ? skin->ZoneTextureColor() : Colors::White;
    if (_dome) {
        _dome->Properties().SetColor(ShaderProperty::MainColor, color.WithAlpha(DomeAlpha));
    }
    if (_rim) {
        _rim->Properties().SetColor(ShaderProperty::MainColor, color);
    }
    if (_ground) {
        _ground->SetColor(color.WithAlpha(GroundAlpha));
    }
    // Fixes only the size of the outline; the points stay zero until OnOpened fills them.
    _circlePointsBuffer.assign(static_cast<std::size_t>(RimPointCount(radius)), Vector2{});
    if (ownerCollider) {
        DisablePlayerCollision(std::move(ownerCollider));
    }
}

void ShieldedAreaView::Activate(bool isActive) {
    // Both directions start from a clean state. Killing the tween keeps an interrupted opening
    // from reaching OnOpened after the shield was told to close.
    SetColliderEnabled(false);
    RemoveObstacle();
    _domeTween.Kill();
    if (isActive) {
        if (_graphic) {
            _graphic->SetActive(true);
            // The graphic is one unit across, so its scale is the diameter: radius 8 gives 16 by
            // 16, and 7.2 along the height axis.
            _domeTween =
                Tween::Scale(*_graphic,
                             Vector3(2.f * _targetRadius, 2.f * _targetRadius, 2.f * _targetRadius * DomeHeightRatio),
                             OpenSeconds)
                    .OnComplete(this, [this] { OnOpened(); });
        } else {
            OnOpened();
        }
        if (_instanceView) {
            _instanceView->Play();
        }
        return;
    }
    _isActive = false;
    ShieldedAreaHelpers::UnregisterShieldedArea(*this);
    if (_graphic) {
        _domeTween = Tween::Scale(*_graphic, 0.f, CloseSeconds).OnComplete(this, [this] { DisableVfx(); });
    } else {
        DisableVfx();
    }
}

void ShieldedAreaView::OnOpened() {
    // The points lie around zero because the collider takes them relative to its own node, which
    // sits at the shield's centre.
    VectorExtends::GetCirclePointsNonAlloc(std::span<Vector2>(_circlePointsBuffer), Vector2{}, _targetRadius);
    std::vector<Vector2> ring = _circlePointsBuffer;
    // The first point again closes the ring, which stays hollow.
    ring.push_back(ring.front());
    if (_collider) {
        _collider->SetPoints(ring);
    }
    SetColliderEnabled(true);
    if (CustomCollisionController* custom = CustomCollisionController::GetInstance()) {
        custom->AddObstacleShell(ObstacleHandle(), Center(), _targetRadius,
                                 _collider ? _collider->EdgeRadius() : RimThickness, LastOwnerId);
    }
    _isActive = true;
    ShieldedAreaHelpers::RegisterShieldedArea(*this);
}

void ShieldedAreaView::SetPosition(Vector3 origin) {
    Owner().SetPosition(origin);
}

bool ShieldedAreaView::IsPointInside(Vector3 point) const {
    if (!_isActive) {
        return false;
    }
    // Squared lengths spare a square root. At radius 8 a point exactly 8 away gives 64 < 64 and
    // counts as outside.
    return SqrMagnitude(Center() - ToVector2(point)) < _targetRadius * _targetRadius;
}

void ShieldedAreaView::SetColliderEnabled(bool enabled) {
    if (_collider) {
        _collider->SetEnabled(enabled);
    }
    if (_customTrigger) {
        // The trigger reaches the outer edge of the rim, not its middle line: radius 8 and
        // thickness 0.35 make 8.35.
        _customTrigger->Radius = _targetRadius + (_collider ? _collider->EdgeRadius() : RimThickness);
        _customTrigger->SetEnabled(enabled);
    }
}

void ShieldedAreaView::RemoveObstacle() {
    if (CustomCollisionController* custom = CustomCollisionController::GetInstance()) {
        // Runs on every Activate, even the first, when no shell has been added under this handle
        // yet.
        custom->RemoveObstacleShell(ObstacleHandle());
    }
}

void ShieldedAreaView::DisableVfx() {
    if (_instanceView) {
        _instanceView->Stop();
    }
    if (_graphic) {
        _graphic->SetActive(false);
    }
}

void ShieldedAreaView::DisablePlayerCollision(Handle<CircleCollider> ownerCollider) {
    if (_collider && ownerCollider) {
        _collider->IgnoreCollision(*ownerCollider);
    }
}

// World positions, without the closing repeat of the first point that the collider's ring has.
// They form an outline only once the shield has opened.
std::vector<Vector2> ShieldedAreaView::EdgePoints() const {
    std::vector<Vector2> points;
    const Vector2 center = Center();
    points.reserve(_circlePointsBuffer.size());
    for (const Vector2 point : _circlePointsBuffer) {
        points.push_back(center + point);
    }
    return points;
}

Vector2 ShieldedAreaView::Center() const {
    return Owner().Position2D();
}

int ShieldedAreaView::ObstacleHandle() const {
    return static_cast<int>(InstanceId());
}

void ShieldedAreaView::OnDestroy() {
    // Covers a shield destroyed while it stands, when Activate(false) was not called to take it
    // out of the registry and the collision world.
    ShieldedAreaHelpers::UnregisterShieldedArea(*this);
    RemoveObstacle();
}

} // namespace Corvel
