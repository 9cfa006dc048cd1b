#pragma once

#include "engine/canvas/CanvasElement.h"

namespace Corvel {

/// Fades, greys or mutes its node and everything under it.
class CanvasGroup final : public ContextElement {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);

    void SetGreyness(float greyness) { _greyness = greyness; }

    /// When false, controls below still stop the pointer but do not react.
    bool IsInteractable() const { return _isInteractable; }
    void SetInteractable(bool isInteractable) { _isInteractable = isInteractable; }

    /// When false, the pointer passes through.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    void SetIgnoreParentGroups(bool ignore);

    /// Whether some enabled group ignores the groups above it, which may let the pointer stop below one that passes it
    /// through.
    static bool AnyIgnoresParentGroups() { return ignoringGroups > 0; }

    /// Whether every enabled group at or above `node` is interactable.
    static bool AllowsInteraction(const Node& node);

    void Affect(CanvasContext& context) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline int ignoringGroups = 0;

    float _alpha = 1.f;
    float _greyness = 0.f;
    bool _isInteractable = true;
    bool _blocksRaycasts = true;
    bool _ignoresParentGroups = false;
};

} // namespace Corvel
