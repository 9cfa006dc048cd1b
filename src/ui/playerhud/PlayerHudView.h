#pragma once

#include "engine/async/Waits.h"
#include "engine/math/Color.h"
#include "ui/playerhud/NameTagStacking.h"
#include "ui/playerhud/PlayerPooledContainer.h"
#include "utils/pooling/IPool.h"

#include <optional>
#include <string>

namespace Corvel {

class Camera;
class Canvas;
class CanvasGroup;
class FollowTarget;
class Font;
class Image;
class Label;
class LanguageManager;
class MainCameraController;
class Sprite;

/// The tag above a player: a name and perhaps a picture, turned to the camera.
class PlayerHudView final : public PlayerPooledContainer, public IPoolable {
public:
    /// The tag's canvas units in one unit of the arena: at the usual zoom they are those of the screens.
    static constexpr float CanvasUnitsPerUnit = 48.f;
    /// In world units. The tilted camera makes the followed depth a height, which is more than a crown needs.
    static constexpr float TagDrop = 1.2f;

    /// Where the name stands on a camera's screen before any lift, and how many pixels one of the tag's own units takes
    /// there: a unit of the arena, unless a view has scaled the tag.
    struct ScreenPlacement {
        NameTagBox box;
        float pixelsPerUnit = 1.f;
        /// How far the tag stands across from over its player, in its own units.
        float slide = 0.f;
    };

    static Ref<PlayerHudView> Build(Node& parent);

    void Bind(const Handle<Node>& followTarget);
    void SetPresented(bool presented);
    void RefreshCanvas() const;
    void CleanUp() override;

    /// Shown as it stands: a name is never markup.
    void SetName(std::string text);
    const std::string& GetName() const;
    void SetColor(const Color& color) const;
    void SetFont(Font& font) const;
    void SetNameVisible(bool isVisible) const;

    void SetProfilePicture(Ref<Sprite> sprite);
    void SetProfilePictureEnabled(bool isEnabled) const;

    /// Turns the tag's offset with a view that is rolled. Calls do not add up.
    void SetViewRoll(Quaternion roll);
    /// Lifts the tag over a player who has grown.
    void UpdateScaleOffset(float currentScale) const;

    /// None while the name is not shown, or stands behind the camera. The box stands where the tag does across the
    /// screen, slid in from a side that would cut it.
    std::optional<ScreenPlacement> UnliftedPlacement(const Camera& camera) const;
    /// How far a tag whose middle stands at `center` and that is `width` wide moves across a screen `screenWidth` wide,
    /// in the same pixels, to stand whole and clear of its sides while its player's middle is on the screen.
    static float SlideOntoScreen(float center, float width, float screenWidth);
    /// Moves the tag `step` of the way to a lift of `lift` of its own units over its usual place.
    void ApproachLift(float lift, float step);
    float Lift() const { return _lift; }
    /// Fades the tag `step` of the way out while it would cover words that it must stand clear of, and back in after.
    void ApproachGivingWay(bool givingWay, float step);

    const Handle<Label>& NameText() const { return _nameText; }
    /// The ink pill behind the name, which keeps it readable over any ground.
    const Handle<Node>& NamePlate() const { return _namePlate; }
    const Handle<Node>& ProfilePictureContainer() const { return _profilePictureContainer; }
    const Handle<FollowTarget>& GetFollowTarget() const { return _followTarget; }

    /// After the cameras and the players have moved for the frame, so that a tag slides by where they stand now.
    int UpdateOrder() const override { return LateUpdateOrder; }

private:
    static constexpr int LateUpdateOrder = 1900;
    /// A fraction of the screen's width that a tag keeps from its sides, the screens' margin.
    static constexpr float EdgeMargin = 36.f / 1080.f;

    void OnLateUpdate() override;
    void FaceCamera() const;
    void KeepOnScreen();
    void PlaceCanvas() const;
    Task<> UpdateName(std::string text);

    CachedService<MainCameraController> _mainCamera;
    CachedService<LanguageManager> _languageManager;
    Handle<Canvas> _canvas;
    Handle<CanvasGroup> _fade;
    Handle<Label> _nameText;
    Handle<Node> _namePlate;
    Handle<Image> _profilePictureImage;
    Handle<Node> _profilePictureContainer;
    Handle<FollowTarget> _followTarget;
    std::optional<Vector3> _baseOffset;
    Task<> _nameUpdate;
    float _lift = 0.f;
    /// Across the screen, in the tag's own units.
    float _slide = 0.f;
    bool _isPresented = true;
};

} // namespace Corvel
