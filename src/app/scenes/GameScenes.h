#pragma once

namespace Corvel {

class Node;

/// What each scene holds. Nodes wake in the order in which they are made here.
class GameScenes {
public:
    static void RegisterAll();

private:
    static void BuildPreloader(Node& root);
    static void BuildProjectScope(Node& root);
    static void BuildUI(Node& root);
    static void BuildMain(Node& root);
    static void BuildGameplay(Node& root);
    static void BuildWorld(Node& root);
    static void BuildChapter(Node& root);
    static void BuildMultiplayerGame(Node& root);
};

} // namespace Corvel
