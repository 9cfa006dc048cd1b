/*
 * Keeps the scenes in one static state: builders by key, the loaded scenes in order, the active
 * one, and a persistent one that is not on the list. Load finds the builder, lists a new scene
 * whose root is switched off, lets the builder fill that root and then switches it on unless
 * activation is deferred. A scene leaves the list and stops being the active one in its own
 * DestroyNow, so unloading means destroying. A key must be registered before it is loaded, and
 * again after Reset.
 */
#include "engine/scene/Scenes.h"

#include "engine/async/Waits.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace Corvel {
namespace {

struct State {
    std::map<std::string, Scenes::Builder, std::less<>> builders;
    std::vector<Ref<Scene>> loaded;
    Ref<Scene> persistent;
    Handle<Scene> active;
} state;

void UnloadAllNow() {
    // The loop ends because DestroyNow erases the dying scene from the list. The list is read
    // afresh each time, so a scene added meanwhile goes too.
    while (!state.loaded.empty()) {
        DestroyImmediate(state.loaded.back());
    }
}

} // namespace

Scene::Scene(std::string name) : _root(MakeRef<Node>(std::move(name))) {
    _root->_scene = this;
    _root->_activeSelf = false;
}

void Scene::Activate() {
    if (!IsActivated()) {
        _root->SetActive(true);
    }
}

void Scene::DestroyNow() {
    // Off the list first, so that nodes made by the dying components land elsewhere.
    const Ref<Scene> pinned = this;
    // The list may hold the last other reference, so pinned keeps this object alive until the
    // function ends.
    std::erase(state.loaded, pinned);
    if (state.active == pinned) {
        state.active.Reset();
    }
    DestroyImmediate(_root);
    MarkDestroyed();
}

namespace Scenes {

void Register(std::string key, Builder builder) {
    state.builders.insert_or_assign(std::move(key), std::move(builder));
}
bool IsRegistered(std::string_view key) {
    return state.builders.contains(key);
}

Scene& Load(const std::string& key, Activation activation) {
    const auto builder = state.builders.find(key);
    if (builder == state.builders.end()) {
        throw std::out_of_range(fmt::format("There is no scene with the key '{}'", key));
    }
    // A copy, not a reference into the list: a builder that loads another scene can make the
    // vector move its elements.
    const Ref<Scene> scene = state.loaded.emplace_back(MakeRef<Scene>(key));
    try {
        builder->second(scene->Root());
    } catch (...) {
        // A half-built scene must not stay listed, where Find and Roots would meet it.
        DestroyImmediate(scene);
        throw;
    }
    if (activation == Activation::OnLoad) {
        scene->Activate();
    }
    return *scene;
}

Task<Handle<Scene>> LoadAsync(std::string key, Activation activation) {
    co_await Wait::NextFrame();
    co_return Load(key, activation);
}

Task<Handle<Scene>> LoadAloneAsync(std::string key) {
    co_await Wait::NextFrame();
    UnloadAllNow();
    co_return Load(key);
}

Task<> UnloadAsync(Handle<Scene> scene) {
    Destroy(scene);
    co_await Wait::While([scene] { return static_cast<bool>(scene); });
}

Scene& CreateEmpty(std::string name) {
    Scene& scene = *state.loaded.emplace_back(MakeRef<Scene>(std::move(name)));
    scene.Root().SetActive(true);
    return scene;
}

Handle<Scene> Find(std::string_view name) {
    const auto found =
        std::ranges::find_if(state.loaded, [name](const Ref<Scene>& scene) { return scene->Name() == name; });
    return found == state.loaded.end() ? nullptr : found->Get();
}

std::vector<Handle<Scene>> Loaded() {
    return {state.loaded.begin(), state.loaded.end()};
}

Scene& Active() {
    if (state.active) {
        return *state.active;
    }
    const auto first = std::ranges::find_if(state.loaded, &Scene::IsActivated);
    return first != state.loaded.end() ? **first : Persistent();
}

void SetActive(Scene& scene) {
    state.active = scene;
}

Scene& Persistent() {
    if (!state.persistent) {
        state.persistent = MakeRef<Scene>("Persistent");
        state.persistent->Root().SetActive(true);
    }
    return *state.persistent;
}

void KeepAcrossScenes(Node& node) {
    node.SetParent(Persistent().Root());
}

std::vector<Handle<Node>> Roots() {
    std::vector<Handle<Node>> roots{Persistent().Root()};
    for (const Ref<Scene>& scene : state.loaded) {
        roots.emplace_back(scene->Root());
    }
    return roots;
}

void Reset() {
    UnloadAllNow();
    DestroyImmediate(state.persistent);
    // Comes last, because the destructions above still read and change the state.
    state = {};
}

} // namespace Scenes

} // namespace Corvel
