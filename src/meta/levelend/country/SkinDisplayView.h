#pragma once

#include "core/assets/AssetsProvider.h"
#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "skins/view/SkinLODController.h"

#include <optional>
#include <string>

namespace Corvel {

class ShadowsExtendedController;
class Image;
class SkinModel;
class SkinView;
class SkinViewConfig;

enum class SkinShowMode { Immediate = 0, InitialReveal = 1, CharacterSwitch = 2 };

/// A character standing on a screen, with its feet on this node.
class SkinDisplayView final : public AsyncBehaviour {
public:
    static constexpr int CelebrationState = 4;

    /// `sortingOrder` is just above the screen's own, and `height` about that of the character.
    static Ref<SkinDisplayView> Build(Node& parent, int sortingOrder, float height);

    /// Without an outfit id, the one that the player chose for the skin.
    Task<> SetSkin(Handle<SkinModel> skin, SkinShowMode mode, SkinLODType detail = SkinLODType::High,
                   std::optional<std::string> outfitId = std::nullopt);
    bool HasSkin() const { return static_cast<bool>(_skinView); }
    /// Takes the character away and lets its assets go.
    void Clear();
    /// The celebration is a jump for joy, and any other state a small hop. Ends on landing.
    Task<> SetStateAsync(int state, CancellationToken token);
    void SetScale(float scale) { _scale = scale; }

    /// How the character is turned, in degrees.
    void SetPose(Vector3 angles) const;
    void SetShadowColor(const Color& color) const;

private:
    void OnLateUpdate() override;

    Handle<Node> _figure;
    Handle<Node> _stand;
    Handle<Image> _shadow;
    Handle<SkinView> _skinView;
    AssetLease<SkinViewConfig> _lease;
    CachedService<ShadowsExtendedController> _shadows;
    int _sortingOrder = 0;
    float _height = 0.f;
    float _scale = 1.f;
};

} // namespace Corvel
