#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Corvel {

class AsyncImage;
class Image;

/// A player's face: the skin they wear, on a round backdrop.
// TODO(online/lobby): the outfit over the skin
class PlayerAvatar final : public Component {
public:
    static Ref<PlayerAvatar> Build(Node& parent, float size);

    /// With no skin, an empty white face. It reloads only when the skin or outfit changed.
    void Initialize(const std::string& skinId, const std::string& outfitId, bool useAlternateColor = false);

private:
    Handle<Image> _backdrop;
    Handle<AsyncImage> _face;
    std::string _skinId;
    std::string _outfitId;
    bool _isInitialized = false;
};

} // namespace Corvel
