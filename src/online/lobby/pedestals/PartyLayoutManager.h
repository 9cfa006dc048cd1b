#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Corvel {

class PartyPedestal;
class RectTransform;
class ScrollView;

/// A backdrop layer that slides with the row of pedestals, slower or faster.
struct ParallaxLayer {
    Handle<RectTransform> Rect;
    float ParallaxFactor = 0.f;
};

/// The row of six pedestals behind the lobby, which the player scrolls sideways. Pedestal 0 is the local player's.
class PartyLayoutManager final : public Component {
public:
    Event<Handle<PartyPedestal>> OnPedestalStateChanged;

    Handle<ScrollView> ScrollRect;
    std::vector<ParallaxLayer> Layers;

    const std::vector<Handle<PartyPedestal>>& Pedestals() const { return _pedestals; }
    void SetPedestals(std::vector<Handle<PartyPedestal>> pedestals) { _pedestals = std::move(pedestals); }

    /// Resets every pedestal, and hears each one's state changes once.
    void Initialize();
    Handle<PartyPedestal> GetMainPedestal() const;
    /// The first free one, the main pedestal included.
    Handle<PartyPedestal> GetAvailablePedestal() const;
    Handle<PartyPedestal> GetPedestalByUserId(const std::string& userId) const;
    /// The first pedestal after the main one without a user, whatever it shows.
    Handle<PartyPedestal> GetPedestalForBot() const;
    /// Free pedestals after the main one start looking for players.
    void SetSearchState();

    void OnPointerDown() { _isPointerDown = true; }
    void OnPointerUp() { _isPointerDown = false; }

private:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    void OnScrolled(Vector2 offset);
    /// In a window wider than the row's own width, a phone's, a pedestal shrinks away as it leaves that width and
    /// grows back as it comes in: the row's mask cuts its slab, but neither the character nor the name above it.
    void KeepPedestalsWithinTheRow();
    /// The keys' ring scrolls the row to the pedestal that it stands on. Once it goes elsewhere, by a key or a click,
    /// or comes to the local player's own, the row glides back to rest with that pedestal in the middle.
    void FollowTheRing();
    /// The pedestal that `node` belongs to, or null.
    const PartyPedestal* PedestalAround(const Node& node) const;
    void RaiseStateChanged(Handle<PartyPedestal> pedestal);

    std::vector<Handle<PartyPedestal>> _pedestals;
    Vector2 _initialPosition{0.f};
    bool _isPointerDown = false;
    /// What the keys' ring stood on at the last look, and whether that was a pedestal of the row.
    Handle<Node> _ringOn;
    bool _wasRingInRow = false;
};

/// Six small marks that count the joined and ready players, ready ones first.
class PartyPlayersStatusView final : public Component {
public:
    static constexpr const char* ReadyState = "Base Layer.PlayerStatusReady";
    static constexpr const char* JoinedState = "Base Layer.PlayerStatusJoined";
    static constexpr const char* DefaultState = "Base Layer.PlayerStatusDefault";

    static Ref<PartyPlayersStatusView> Build(Node& parent);

    void Initialize(const Handle<PartyLayoutManager>& pedestalLayout);
    void UpdateView();
    /// The state that each mark plays, for tests.
    const std::vector<std::string>& MarkStates() const { return _markStates; }

private:
    void OnDestroy() override;
    void OnPedestalStateChanged(Handle<PartyPedestal> /*pedestal*/) { UpdateView(); }
    void Play(std::size_t index, const char* state);

    Handle<Node> _statusContainer;
    std::vector<Handle<Node>> _statusItems;
    std::vector<std::string> _markStates;
    Handle<PartyLayoutManager> _layoutManager;
    bool _isInitialized = false;
};

/// A figure of the crowd behind the pedestals, which sways a little out of step with its neighbours.
class PartyCrowd final : public Component {
public:
    float Offset() const { return _offset; }

private:
    void OnStart() override;

    float _offset = 0.f;
};

} // namespace Corvel
