#pragma once

#include "utils/loading/LoadingViewBase.h"

namespace Corvel {

class Image;
class Sprite;

/// Dims the game behind a hopping mascot.
class DefaultLoadingView final : public LoadingViewBase {
public:
    DefaultLoadingView() : LoadingViewBase({0.2f, Ease::OutQuad}, {0.2f, Ease::OutQuad}) {}

    static Ref<DefaultLoadingView> Build(Node& parent, std::string name, std::string term);
};

/// Fades to a whole picture: at first, the game's title over the sea.
class ImageLoadingView final : public LoadingViewBase {
public:
    ImageLoadingView() : LoadingViewBase({0.6f, Ease::OutQuad}, {0.3f, Ease::OutQuad}) {}

    static Ref<ImageLoadingView> Build(Node& parent);

    /// Lays a picture over the title; none shows the title again.
    void SetImage(Ref<Sprite> sprite);

private:
    Handle<Image> _transitionImage;
};

} // namespace Corvel
