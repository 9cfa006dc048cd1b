#pragma once

namespace Corvel {

class Node;

/// The game's title card: its name over an island in the sea.
class LoadingScreen {
public:
    /// Fills its parent, which is on a canvas.
    static Node& Build(Node& parent);
    /// On a canvas of its own over everything else, for the first scene.
    static void BuildForBoot(Node& sceneRoot);
};

} // namespace Corvel
