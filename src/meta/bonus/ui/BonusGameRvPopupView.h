#pragma once

#include "core/services/CachedService.h"
#include "ui/framework/UIPopupView.h"
#include "ui/framework/UIViewData.h"

#include <functional>
#include <string>

namespace Corvel {

class AudioManager;
class Button;
class Label;
class NoThanksButtonView;
class UIButtonView;

struct BonusGameRvPopupData : PopupData {
    /// True when the video was watched.
    std::function<void(bool)> PopupClosed;
};

/// When the bonus round's clock runs out: more seconds for a video.
class BonusGameRvPopupView final : public UIPopupViewWith<BonusGameRvPopupData> {
public:
    static Ref<BonusGameRvPopupView> Build(Node& parent);

    void Accept();
    void Refuse();
    /// The seconds that a video adds, with a plus before them.
    static std::string FormatTime(float seconds);

private:
    void OnWake() override;
    void OnOpen() override;
    void OnClose() override;
    void OnClosed() override;
    void OnDispose() override;
    void Subscribe();
    void Unsubscribe();
    void OnVideoFinished(bool success);

    Handle<NoThanksButtonView> _noThanksView;
    Handle<Button> _acceptButton;
    Handle<Label> _timeText;
    CachedService<AudioManager> _audioManager;
    bool _accepted = false;
    bool _interacted = false;
    bool _subscribed = false;
    Handle<UIButtonView> _acceptButtonView;
};

} // namespace Corvel
