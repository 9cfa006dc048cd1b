#pragma once

#include "powers/core/IPowersTrigger.h"

namespace Corvel {

struct CharacterClass;

/// A gauge over a player that shows the charge of its powers.
class IPowerUIProgressView {
public:
    virtual bool IsValid() const = 0;
    virtual void Initialize(const CharacterClass* characterClass, PowersTriggerType triggerType,
                            bool isLocalPlayer) = 0;
    /// 0 is empty, 1 full.
    virtual void SetValue(float value, bool instant) = 0;
    virtual void SetEnabled(bool isEnabled) = 0;
    virtual void SetVisible(bool isVisible) = 0;
    virtual void SetSkinVisible(bool isVisible) = 0;
    virtual void SetIconHighlight(bool isHighlighted) = 0;
    virtual void SetMultiplierEnabled(bool isEnabled) = 0;
    /// Changes the charged state without showing it.
    virtual void OverrideChargedBool(bool value) = 0;
    virtual void SetCtaSuppressed(bool suppress) = 0;
    virtual void SetJumpSuppressed(bool suppress) = 0;
    virtual void SetScale(float scale) = 0;
    /// The call to action is showing.
    virtual bool VisibleCta() const = 0;

protected:
    ~IPowerUIProgressView() = default;
};

} // namespace Corvel
