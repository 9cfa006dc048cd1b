#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/assets/AssetReference.h"

#include <string>
#include <vector>

namespace Corvel {

class Image;
class RectTransform;
class SkinController;
class Sprite;

/// The pictures of one skin of the season's family: unknown until it is owned, and its own face once it is.
struct IconsReferences {
    std::string SkinId;
    AssetReference EmptyIcon;
    AssetReference FilledIcon;
};

/// The strip of the season's family under a chest's new character: the skins owned show their faces, the others a
/// mark, and the one just earned is revealed in its slot with a pop, a flash and a streak of light.
class CollectionView final : public AsyncBehaviour {
public:
    static constexpr std::string_view UnknownIconKey = "ChaptersCollection/Unknown";

    CollectionView();

    /// With one slot for each skin of the shipped family.
    static Ref<CollectionView> Build(Node& parent, int slots);
    static void RegisterAssets();

    void Setup(const std::string& earnedSkinId);
    void RevealHiddenEntry(float delay);
    Task<> SetSprite(Handle<Image> image, std::string skinId, bool empty, bool keepHidden, CancellationToken token);
    Task<Ref<Sprite>> LoadSprite(std::string skinId, bool empty, CancellationToken token);
    void Flare(float delay);
    void PlayImpact();

    bool IsReady() const { return _ready; }
    const std::vector<Handle<Image>>& Slots() const { return _iconsViews; }
    const Handle<Image>& EarnedIcon() const { return _earnedIconView; }

private:
    void BuildReferences(const std::vector<std::string>& order);

    CachedService<SkinController> _skinController;
    std::vector<Handle<Image>> _iconsViews;
    Handle<Image> _earnedIconView;
    std::vector<IconsReferences> _iconsReferences;
    Handle<Image> _emission;
    Handle<RectTransform> _flare;
    bool _ready = false;
};

} // namespace Corvel
