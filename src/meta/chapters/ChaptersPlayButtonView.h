#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class HomeScreenView;
class Node;

/// The play button of the chapters home, which also switches between the world and the chapter.
// TODO(meta/chapters): everything but what the home screen calls
class ChaptersPlayButtonView final : public Component {
public:
    static Ref<ChaptersPlayButtonView> Build(Node& parent) {
        return parent.CreateChild("ChaptersPlay").Add<ChaptersPlayButtonView>();
    }

    void Initialize(HomeScreenView&) {}
    void OnScreenOpen() {}
    Node& FtueAnchor() const { return Owner(); }
};

} // namespace Corvel
