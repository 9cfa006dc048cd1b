#pragma once

#include "features/devicetier/adapters/DeviceTierRuntimeView.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace Corvel {

/// The adapter of one kind of emitter. It gives the emitter on its own node the tier's settings, and mutes the other
/// emitters that the tier lists. An `Element` wraps one emitter, and takes its values as the baseline when it is made:
/// so give the emitter its values before the adapter wakes.
template <class Element>
class DeviceTierTargetView final : public DeviceTierRuntimeView {
public:
    using Settings = typename Element::Settings;
    using Emitter = typename Element::Emitter;

    explicit DeviceTierTargetView(DeviceTierMap<Settings> tierSettings = {}) : _tierSettings(std::move(tierSettings)) {}

    DeviceTierMap<Settings>& TierSettings() { return _tierSettings; }
    Handle<Component> AssignedEmitter() const override { return OwnEmitter(); }

    /// Gives the tier the emitter's present values as absolute ones, to be edited from there. Its mute list stays.
    bool FetchFromTarget(DeviceTier tier) {
        if (!OwnEmitter()) {
            return false;
        }
        Settings& settings = _tierSettings.Resolve(tier);
        auto muted = std::move(settings.MutedEmitters);
        settings = Settings::CaptureFrom(*OwnEmitter());
        settings.MutedEmitters = std::move(muted);
        return true;
    }

    bool MutesForTier(const Handle<Emitter>& emitter, DeviceTier tier) const {
        const auto& muted = _tierSettings.Resolve(tier).MutedEmitters;
        return std::ranges::find(muted, emitter) != muted.end();
    }

private:
    Handle<Emitter> OwnEmitter() const { return Owner().template Get<Emitter>(); }

    void Apply(DeviceTier tier) override {
        if (!_element && OwnEmitter()) {
            _element.emplace(*OwnEmitter());
        }
        if (_element && _element->Target()) {
            _element->Apply(_tierSettings.Resolve(tier));
        }
        CacheMuteTargets();
        for (const Element& element : _muteElements) {
            if (MutesForTier(element.Target(), tier)) {
                element.MuteEmission();
            } else {
                element.RestoreAfterUnmute();
            }
        }
    }

    /// The emitters that some tier mutes, each once, keeping the elements (and so the baselines) of those known
    /// already. Built anew at every application, so that an emitter which another adapter has since taken over is let
    /// go.
    void CacheMuteTargets() {
        std::vector<Element> muteElements;
        for (const Settings* settings : {&_tierSettings.High, &_tierSettings.Mid, &_tierSettings.Low}) {
            for (const Handle<Emitter>& emitter : settings->MutedEmitters) {
                const bool isListed = std::ranges::find(muteElements, emitter, &Element::Target) != muteElements.end();
                if (!emitter || isListed || emitter == OwnEmitter() || IsClaimedByAnother(*emitter)) {
                    continue;
                }
                const auto known = std::ranges::find(_muteElements, emitter, &Element::Target);
                if (known == _muteElements.end()) {
                    muteElements.emplace_back(*emitter);
                } else {
                    muteElements.push_back(std::move(*known));
                }
            }
        }
        _muteElements = std::move(muteElements);
    }

    DeviceTierMap<Settings> _tierSettings;
    std::optional<Element> _element;
    std::vector<Element> _muteElements;
};

} // namespace Corvel
