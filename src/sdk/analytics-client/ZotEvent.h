#pragma once

#include "engine/data/Json.h"
#include "sdk/remoteconfig/QuorvinConfig.h"
#include "sdk/tracking/AnalyticsSessionManager.h"
#include "sdk/tracking/EventProperties.h"

#include <string>
#include <string_view>

namespace Corvel::Sdk {

/// The events that the publisher's analytics service knows. A member's name is the name on the wire.
enum class ZotEventName {
    app_install,
    app_open,
    rs_config_status,
    ab_test_assignment,
    ab_test_exit,
    fs_shown,
    fs_trigger,
    fs_watched,
    fs_click,
    fs_failed,
    rv_shown,
    rv_watched,
    rv_click,
    rv_trigger,
    rv_failed,
    banner_shown,
    banner_click,
    thumbnail_shown,
    thumbnail_click,
    native_trigger,
    native_shown,
    native_click,
    native_closed,
    native_failed,
    audio_ad_trigger,
    audio_ad_shown,
    audio_ad_clicked,
    audio_ad_watched,
    audio_ad_closed,
    audio_ad_failed,
    ad_revenue,
    ad_loaded,
    iap_initialization_started,
    iap_initialization,
    iap_started,
    iap_processing,
    iap_failed,
    iap_canceled,
    iap_validated,
    iap_rewarded,
    iap_server_error,
    game_start,
    game_finish,
    noads_click,
    cp_impression,
    cp_click,
    cp_response_status,
    performance_metrics,
    item_transaction,
    funnel,
    attribution_changed,
    loading_time,
    close_banner_click,
    close_banner_purchase,
    close_banner_cancel,
    ao_trigger,
    ao_shown,
    ao_clicked,
    ao_watched,
    ao_failed,
    close_audio_ads_click,
    close_audio_ads_purchase,
    close_audio_ads_cancel,
    ad_flagged,
    ad_blocked,
    open_qx_debugger,
    data_keyword_passing,
    fs_ad_review,
    rv_ad_review,
};

/// One event for the publisher's analytics service.
struct ZotEvent {
    std::string Name;
    EventProperties Data;
    EventProperties CustomVariables;
    EventProperties Context;
    /// When empty, the name decides.
    std::string Type;
    /// When empty, one is made.
    std::string Id;
    SessionInfo Session;

    /// "impression", "app", or "custom" for a name that the service does not know.
    static std::string TypeOf(std::string_view name);

    /// The event as it is sent: who, where and when, a signature, and then "data", "cvars" and "context".
    Json ToJson(const QuorvinConfig& assignment) const;
};

} // namespace Corvel::Sdk
