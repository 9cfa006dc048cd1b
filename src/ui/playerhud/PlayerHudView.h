#pragma once

#include "engine/async/Waits.h"
#include "engine/math/Color.h"
#include "ui/playerhud/PlayerPooledContainer.h"
#include "utils/pooling/IPool.h"

#include <optional>
#include <string>

namespace Corvel {

class Canvas;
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

    const Handle<Label>& NameText() const { return _nameText; }
    const Handle<Node>& ProfilePictureContainer() const { return _profilePictureContainer; }
    const Handle<FollowTarget>& GetFollowTarget() const { return _followTarget; }

private:
    void OnLateUpdate() override;
    void FaceCamera() const;
    Task<> UpdateName(std::string text);

    CachedService<MainCameraController> _mainCamera;
    CachedService<LanguageManager> _languageManager;
    Handle<Canvas> _canvas;
    Handle<Label> _nameText;
    Handle<Image> _profilePictureImage;
    Handle<Node> _profilePictureContainer;
    Handle<FollowTarget> _followTarget;
    std::optional<Vector3> _baseOffset;
    Task<> _nameUpdate;
    bool _isPresented = true;
};

} // namespace Corvel
