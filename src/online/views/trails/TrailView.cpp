/*
 * Draws a player's trail by copying the predicted frame's points into the ribbon a few at a time.
 * Event handlers record what was predicted: the frame of a death, or the point count at a loop
 * closing. OnLateUpdateView compares those records with the verified frame's number, drops the
 * ones that are settled and passes the points to UpdateSmoothTrail. That method appends to the
 * ribbon or starts it over, by the start index, appended count and end points kept from the last
 * call. Wire must have set the ribbon before OnActivate runs.
 */
#include "online/views/trails/TrailView.h"

#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/vfx/colors/SolidVfxColorProvider.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"
#include "online/simulation/Frame.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/views/camera/ViewStencilIdService.h"
#include "online/views/common/TeamColors.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/kit/EntityViewUpdater.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "utils/geometry/StencilFlags.h"

namespace Corvel::Online {

using namespace Simulation;

namespace {} // namespace

void TrailView::Wire(Handle<PlayerTrailView> line) {
    _line = std::move(line);
}

int TrailView::DrawnPointCount() const {
    return _line ? _line->PointCount() : 0;
}

void TrailView::OnActivate(const Frame& frame) {
    const auto* link = frame.TryGet<PlayerEntityLink>(Entity());
    if (link) {
        const auto* id = frame.TryGet<PlayerId>(link->PlayerEntity);
        _line->Setup(id ? id->Value : 0);
        // Taken before UpdateSkin, which may put the over-zones clone on the ribbon. OnDeactivate
        // puts this material back, so the next activation finds it here again.
        _mainTrailMaterial = _line->GetTrailMaterial();
        _isLocalPlayer = frame.Context().IsLocalPlayer(link->PlayerRef);
        _applyAlternativeVisuals = frame.Has<DuplicatedSkin>(link->PlayerEntity);
        UpdateSkin(frame);
    }
    SetLineVisible(true);
    Subscribe<EventPredictedDeath>([this](const EventPredictedDeath& death) {
        const Frame* predicted = PredictedFrame();
        const auto* owner = predicted ? predicted->TryGet<PlayerEntityLink>(Entity()) : nullptr;
        if (owner && owner->PlayerEntity == death.Player) {
            _predictedDeath.IsDeathVisualsSet = true;
            // Kept so that OnLateUpdateView can tell, from the verified frame's number, whether
            // the death failed to come true.
            _predictedDeath.PredictedDeathFrame = predicted->Number();
            SetLineVisible(false);
        }
    });
    Subscribe<EventPredictedZoneClose>([this](const EventPredictedZoneClose& close) {
        const Frame* predicted = PredictedFrame();
        if (close.Trail != Entity() || !predicted || !predicted->TrailsGrid().ContainsPath(Entity())) {
            return;
        }
        // The count becomes the index at which drawing starts. If the trail has 40 points at the
        // closing, points 0 to 39 vanish and the ribbon goes on from point 40.
        _predictedZoneClosePointsCount = static_cast<int>(predicted->TrailsGrid().GetPoints(Entity()).size());
        _predictedZoneCloseFrame = predicted->Number();
    });
    Subscribe<EventOnDuplicatedSkinFound>([this](const EventOnDuplicatedSkinFound& found) {
        const Frame* predicted = PredictedFrame();
        const auto* owner = predicted ? predicted->TryGet<PlayerEntityLink>(Entity()) : nullptr;
        // The local player keeps his own colours; it is the other wearer of the skin who changes.
        if (!owner || _isLocalPlayer ||
            (owner->PlayerEntity != found.Player && owner->PlayerEntity != found.OtherPlayer)) {
            return;
        }
        _applyAlternativeVisuals = true;
        UpdateSkin(*predicted);
    });
}

void TrailView::OnLateUpdateView() {
    const Frame* verified = VerifiedFrame();
    const Frame* predicted = PredictedFrame();
    if (!verified || !predicted) {
        return;
    }
    // The verified frames have reached the closing, so the start index returns to 0 whether or not
    // it came true. UpdateSmoothTrail sees the changed index and starts the ribbon over from the
    // current points.
    if (_predictedZoneCloseFrame > 0 && verified->Number() >= _predictedZoneCloseFrame) {
        _predictedZoneClosePointsCount = 0;
        _predictedZoneCloseFrame = -1;
    }
    const auto* link = predicted->TryGet<PlayerEntityLink>(Entity());
    if (!predicted->Has<ActiveTrail>(Entity()) || !link) {
        // Comes before the death check, because ClearTrail also ends the predicted death and shows
        // the line, ready for the next trail.
        ClearTrail();
        return;
    }
    if (_predictedDeath.IsMispredicted(verified->Number())) {
        _predictedDeath.Reset();
        // Points may have changed while the line was hidden and not updated, so the ribbon is
        // drawn from scratch.
        _smoothTrailForceRebuild = true;
        SetLineVisible(true);
    }
    if (_predictedDeath.IsDeathVisualsSet) {
        return;
    }
    const PointSpan points = predicted->TrailsGrid().GetPoints(Entity());
    UpdateSmoothTrail(points, std::max(0, _predictedZoneClosePointsCount));
    // The last simulated point can lag behind the rendered player, so the head is moved to him
    // once there are two points or more.
    if (const VandorEntityView* player = Updater()->FindView(link->PlayerEntity); player && DrawnPointCount() > 1) {
        _line->UpdateLeadingPoint(player->Owner().Position());
    }
}

// Empties the ribbon and resets the counters without drawing. The appended count begins at
// startIndex so that the loop in UpdateSmoothTrail skips the hidden points.
void TrailView::Rebuild(int startIndex) {
    if (_line && _line->PointCount() > 0) {
        _line->ClearTrail();
    }
    _smoothTrailStartIndex = startIndex;
    _smoothTrailAppendedCount = startIndex;
    _smoothTrailForceRebuild = false;
    ++_rebuildCount;
}

void TrailView::UpdateSmoothTrail(PointSpan points, int startIndex) {
    const int count = static_cast<int>(points.size());
    // Past this test, count is at least the appended count, which keeps both lookups in the next
    // condition within the points.
    if (_smoothTrailForceRebuild || startIndex != _smoothTrailStartIndex || count < _smoothTrailAppendedCount) {
        Rebuild(startIndex);
    } else if (startIndex < _smoothTrailAppendedCount &&
               (points[static_cast<std::size_t>(_smoothTrailAppendedCount - 1)] != _smoothTrailLastAppendedPoint ||
                points[static_cast<std::size_t>(startIndex)] != _smoothTrailFirstAppendedPoint)) {
        // The length fits, but an end of the drawn part has moved: the prediction was corrected
        // under points already on the ribbon.
        Rebuild(startIndex);
    }
    if (_smoothTrailAppendedCount >= count) {
        return;
    }
    // With 10 points appended and 13 in the frame, indices 10 to 12 are added.
    for (int index = _smoothTrailAppendedCount; index < count; ++index) {
        _line->AppendPoint(ToVector3(ViewUtils::ToView(points[static_cast<std::size_t>(index)])));
    }
    _smoothTrailFirstAppendedPoint = points[static_cast<std::size_t>(std::min(startIndex, count - 1))];
    _smoothTrailLastAppendedPoint = points[static_cast<std::size_t>(count - 1)];
    _smoothTrailAppendedCount = count;
}

void TrailView::ClearTrail() {
    // Leaves the record of a predicted closing alone; OnLateUpdateView and OnDeactivate end that
    // one.
    _predictedDeath.Reset();
    if (_line && _line->PointCount() > 0) {
        _line->ClearTrail();
    }
    _smoothTrailStartIndex = 0;
    _smoothTrailAppendedCount = 0;
    SetLineVisible(true);
}

void TrailView::SetLineVisible(bool visible) {
    _isLineVisible = visible;
    if (_line) {
        _line->SetVisible(visible);
    }
}

// A team's colour goes before the skin's. Without a team, a twin gets at least variant 1, even
// while SkinVariantOf still reports 0, and the local player gets 0.
Ref<IVfxColorProvider> TrailView::GetVfxColorProvider(const Frame& frame, Simulation::Entity player,
                                                      const SkinModel& skin) const {
    if (Color team; TeamColors::TryGetForEntity(frame, player, team)) {
        return MakeRef<SolidVfxColorProvider>(team);
    }
    // The twin's mark may reach this frame after the event that reported it.
    const int variant =
        _applyAlternativeVisuals && !_isLocalPlayer ? std::max(1, EntityHelpers::SkinVariantOf(frame, player)) : 0;
    return skin.GetVfxColorProvider(/*multiplayer=*/true, variant);
}

void TrailView::UpdateSkin(const Frame& frame) {
    const auto* link = frame.TryGet<PlayerEntityLink>(Entity());
    const auto* skin = link ? frame.TryGet<Simulation::Skin>(link->PlayerEntity) : nullptr;
    const auto skins = ServiceController::TryGet<SkinController>();
    if (!skin || !skins) {
        return;
    }
    const Handle<SkinModel> model = skins->GetSkinById(skin->SkinId.View());
    _line->SetTrailColor(GetVfxColorProvider(frame, link->PlayerEntity, *model));
    const Frame* verified = VerifiedFrame();
    // The id is read from the verified frame where there is one, otherwise from the frame passed
    // in.
    const auto* id = (verified ? verified : &frame)->TryGet<PlayerId>(link->PlayerEntity);
    const int slot = id && _stencilIds.TryGet() ? _stencilIds->GetSlot(id->Value) : 0;
    int teamId = -1;
    const bool hasTeam = TeamColors::TryGetTeamIdForLinkedEntity(frame, Entity(), teamId);
    // Team ids are shifted by one, so team 0 writes 1 and stays apart from the fallback slot 0.
    _line->SetStencilRef(hasTeam ? teamId + 1 : slot);
    if (hasTeam) {
        ApplyOverZonesTrail(teamId + 1);
    } else if (_mainTrailMaterial) {
        _line->SetTrailMaterial(_mainTrailMaterial);
    }
}

void TrailView::ApplyOverZonesTrail(int stencilId) {
    if (!_mainTrailMaterial) {
        return;
    }
    if (!_overZonesTrailMaterial) {
        // Cloned so that the stencil and queue changes stay off the main material. The clone is
        // kept for later calls, which set its stencil again for the team at hand.
        _overZonesTrailMaterial = _mainTrailMaterial->Clone();
    }
    _overZonesTrailMaterial->SetQueue(OverZonesTrailRenderQueue);
    // Over every zone but its own team's.
    _overZonesTrailMaterial->SetStencil(StencilFlags::TagAsZone(stencilId), CompareFunction::NotEqual,
                                        StencilOperation::Keep, GroundStencil::Owner | GroundStencil::Zone, 0);
    _line->SetTrailMaterial(_overZonesTrailMaterial);
}

void TrailView::OnDeactivate() {
    ClearTrail();
    _isLocalPlayer = false;
    if (_line && _mainTrailMaterial) {
        _line->SetTrailMaterial(_mainTrailMaterial);
        _line->SetTrailColor(MakeRef<SolidVfxColorProvider>(Colors::White, Colors::White, Colors::Black));
    }
    // Must follow ClearTrail, which ends by making the line visible.
    SetLineVisible(false);
    _applyAlternativeVisuals = false;
    _predictedZoneClosePointsCount = 0;
    _predictedZoneCloseFrame = -1;
}

} // namespace Corvel::Online
