#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// A named set of nodes that are loaded and unloaded together.
class Scene final : public Object {
public:
    explicit Scene(std::string name);

    const std::string& Name() const { return _root->Name(); }
    /// The hidden parent of the scene's top nodes: build templates under it, and never move it.
    Node& Root() const { return *_root; }
    /// False while a loaded scene waits for its activation.
    bool IsActivated() const { return _root->ActiveSelf(); }
    /// Wakes the scene's nodes, in their order.
    void Activate();

private:
    void DestroyNow() override;

    Ref<Node> _root;
};

/// The loaded scenes, and the builders by which a scene is loaded from its key.
namespace Scenes {

/// Fills a scene's root. Nothing wakes until the scene is activated.
using Builder = std::function<void(Node& root)>;

enum class Activation { OnLoad, Deferred };

void Register(std::string key, Builder builder);
bool IsRegistered(std::string_view key);

/// Adds the scene to those that are loaded. An unknown key throws std::out_of_range.
Scene& Load(const std::string& key, Activation activation = Activation::OnLoad);
/// The same in the next frame.
Task<Handle<Scene>> LoadAsync(std::string key, Activation activation = Activation::OnLoad);
/// In the next frame, unloads every scene but the persistent one and makes this one the active scene.
Task<Handle<Scene>> LoadAloneAsync(std::string key);
/// Destroys the scene at the end of the frame.
Task<> UnloadAsync(Handle<Scene> scene);
Scene& CreateEmpty(std::string name);

Handle<Scene> Find(std::string_view name);
/// In order of loading, without the persistent scene.
std::vector<Handle<Scene>> Loaded();
/// Where new top nodes go: the chosen scene, else the first that is activated, else the persistent one.
Scene& Active();
void SetActive(Scene& scene);
/// The scene that is never unloaded.
Scene& Persistent();
/// Moves the node to the top of the persistent scene.
void KeepAcrossScenes(Node& node);

/// The hidden roots of all scenes, the persistent one first.
std::vector<Handle<Node>> Roots();

template <class T>
Handle<T> FindFirst(Search search = Search::ActiveOnly) {
    for (const Handle<Node>& root : Roots()) {
        if (Handle<T> found = root->GetInChildren<T>(search)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<Handle<T>> FindAll(Search search = Search::ActiveOnly) {
    std::vector<Handle<T>> all;
    for (const Handle<Node>& root : Roots()) {
        const std::vector<Handle<T>> found = root->GetAllInChildren<T>(search);
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

/// Destroys every scene, latest first, and forgets the builders.
void Reset();

} // namespace Scenes

} // namespace Corvel
