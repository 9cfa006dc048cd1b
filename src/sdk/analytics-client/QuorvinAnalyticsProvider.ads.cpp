/*
 * Turns the SDK's ad events into analytics events. SubscribeToAds attaches a handler to each ad
 * event; most handlers are made by small builders that take the event name, and sometimes a format
 * or a moment, and return a lambda that keeps them. When an ad event fires, its handler copies the
 * info into a property map and passes it to Provider::Track. The keys differ by format and moment,
 * and some are added by a shared helper and then erased, so the order of steps inside a handler
 * matters.
 */
#include "sdk/analytics-client/QuorvinAnalyticsProvider.h"

#include "sdk/analytics-client/QuorvinAnalyticsManager.h"
#include "sdk/tracking/AdAnalyticsInfo.h"
#include "sdk/tracking/AnalyticsEvents.h"

#include <array>
#include <string>

namespace Corvel::Sdk {
namespace {

using enum ZotEventName;
using Provider = QuorvinAnalyticsProvider;

// Picks the extra fields in FullScreen. Clicks use Display too, because they carry the same fields
// as the event for a shown ad.
enum class Moment { Trigger, Display, Close, Failure };

/// What begins a format's own keys, such as "fs_type" and "fs_loaded".
std::string PrefixOf(AdFormat format) {
    // Indexed by the enum's numeric value, so the order here must match AdFormat. A format added
    // there needs its prefix at the same position here.
    constexpr std::array Prefixes{"banner", "fs", "rv", "ao", "thumbnail", "native"};
    return Prefixes[static_cast<std::size_t>(format)];
}

void AddWaterfall(EventProperties& data, const AdAnalyticsInfo& ad) {
    AddIfNotNull(data, "adunit_test_name", ad.WaterfallTestName);
    AddIfNotNull(data, "ad_unit_waterfall_name", ad.WaterfallName);
    AddIfNotNull(data, "creative", ad.Creative);
    AddIfNotNull(data, "impression_id", ad.ImpressionId);
}

// Describes an interstitial shown in place of a rewarded video. FullScreen and OnImpression call
// it for interstitials only.
void AddReplacement(EventProperties& data, const AdAnalyticsInfo& ad) {
    AddIfNotNull(data, "fs_instead_rv", ad.IsFsShownInsteadOfRv);
    AddIfNotNull(data, "fs_instead_rv_reason", ad.ReasonFsShownInsteadOfRv);
    AddIfNotNull(data, "rfs_popup_type", ad.RewardFsType);
}

// Expects data that AddWaterfall and AddReplacement have already filled, since it removes some of
// their keys again. Calling it earlier would let those keys come back.
void AddFailure(EventProperties& data, AdFormat format, const AdAnalyticsInfo& ad) {
    AddIfNotNull(data, "error_code", ad.ErrorCode);
    AddIfNotNull(data, "error_message", ad.ErrorMessage);
    AddIfNotNull(data, "ad_network_error_code", ad.AdNetworkErrorCode);
    AddIfNotNull(data, "ad_network_error_message", ad.AdNetworkErrorMessage);
    // These two keys are present only for interstitials; for other formats the erase does nothing.
    // "rfs_popup_type" isn't erased, so a failed interstitial can still carry it.
    data.erase("fs_instead_rv");
    data.erase("fs_instead_rv_reason");
    // Among failed ads only native ones keep the waterfall name.
    if (format != AdFormat::Native) {
        data.erase("ad_unit_waterfall_name");
    }
    // A failed app open ad loses its creative and gets no duration. The other formats keep the
    // creative and send the duration, as they do on Close.
    if (format == AdFormat::AppOpen) {
        data.erase("creative");
    } else {
        data["ad_duration"] = ad.AdDuration;
    }
}

// Builds the handler for one event of a full screen or native ad. The lambda copies the name,
// format and moment because it runs long after this function has returned. For fs_trigger the data
// starts with "fs_type" and ends with "fs_loaded" and the two CPM values.
auto FullScreen(ZotEventName name, AdFormat format, Moment moment) {
    return [=](const AdAnalyticsInfo& ad) {
        EventProperties data{{PrefixOf(format) + "_type", ad.AdTag},
                             {"game_count", ad.GameCount},
                             {"ad_count", ad.AdCount},
                             {"network_name", ad.AdNetworkName}};
        // Native ads report their loading time only when they fail; the other formats report it at
        // each moment.
        if (format != AdFormat::Native || moment == Moment::Failure) {
            data["ad_loading_time"] = ad.AdLoadingTime;
        }
        AddWaterfall(data, ad);
        if (format == AdFormat::Interstitial) {
            AddReplacement(data, ad);
        }
        // Display has no branch here, so shown and clicked events go out with the common fields
        // alone. On Trigger both CPM values are offered whatever the format, so an rv_trigger can
        // carry "fs_cpm" as well.
        if (moment == Moment::Trigger) {
            data[PrefixOf(format) + "_loaded"] = ad.AdLoaded;
            AddIfNotNull(data, "fs_cpm", ad.InterstitialCpm);
            AddIfNotNull(data, "rv_cpm", ad.RewardedVideoCpm);
        } else if (moment == Moment::Close) {
            data["ad_duration"] = ad.AdDuration;
        } else if (moment == Moment::Failure) {
            AddFailure(data, format, ad);
        }
        Provider::Track(name, std::move(data));
    };
}

// Builds the handler for banners and MRECs. A banner sends only its network and waterfall fields,
// without a count or a tag.
auto Inline(ZotEventName name, AdFormat format) {
    return [=](const AdAnalyticsInfo& ad) {
        EventProperties data{{"network_name", ad.AdNetworkName}};
        AddWaterfall(data, ad);
        if (format == AdFormat::Mrec) {
            data["ad_count"] = ad.AdCount;
            data["thumbnail_type"] = ad.AdTag;
            // AddWaterfall adds the creative for both formats, so this has to come after it.
            data.erase("creative");
        }
        Provider::Track(name, std::move(data));
    };
}

// Reviews come with their own info type, so these events have no game count, ad count or tag.
// "creative_id" and "ad_review_creative_id" are separate values and both are passed on.
auto Review(ZotEventName name) {
    return [name](const AdReviewAnalyticsInfo& review) {
        EventProperties data;
        AddIfNotNull(data, "ad_review_creative_id", review.AdReviewCreativeId);
        AddIfNotNull(data, "network", review.Network);
        AddIfNotNull(data, "creative_id", review.CreativeId);
        AddIfNotNull(data, "impression_id", review.ImpressionId);
        Provider::Track(name, std::move(data));
    };
}

// Serves seven events, from trigger to revenue. The name it was built with decides which fields
// are added to the four common ones.
auto Audio(ZotEventName name) {
    return [name](const AudioAdAnalyticsInfo& ad) {
        EventProperties data{{"network_name", ad.NetworkName},
                             {"audio_ads_type", ad.AudioAdsType},
                             {"impression_id", ad.ImpressionId},
                             {"ad_count", ad.AdCount}};
        // Revenue events carry the amount and the ad unit's format in place of the game count,
        // which the other six events have.
        if (name == ad_revenue) {
            data["publisher_revenue"] = ad.Revenue;
            data["adunit_format"] = ad.AdUnitFormat;
        } else {
            data["game_count"] = ad.GameCount;
        }
        // Only the trigger says whether an ad was loaded, and only a failure has an error code;
        // shown, clicked, watched and closed events add nothing here.
        if (name == audio_ad_trigger) {
            data["audio_ad_loaded"] = ad.AdLoaded;
        } else if (name == audio_ad_failed) {
            AddIfNotNull(data, "error_code", ad.ErrorCode);
        }
        Provider::Track(name, std::move(data));
    };
}

// Flagged and blocked ads share one layout. Both lists of reasons are sent in either case, so a
// reader must go by the event name to tell the two apart.
auto Incident(ZotEventName name) {
    return [name](const AdIncidentAnalyticsInfo& ad) {
        Provider::Track(name, {{"sdk", ad.SdkName},
                               {"creative_id", ad.CreativeId},
                               {"ad_unit_id", ad.AdUnitId},
                               {"ad_network", ad.AdNetwork},
                               {"ad_format", ad.Format},
                               {"block_reasons", ad.BlockReasons},
                               {"report_reasons", ad.ReportReasons},
                               {"impression_id", ad.ImpressionId}});
    };
}

// The lambda keeps the bare pointer, not a copy of the text, so format must outlive the
// subscription. String literals, as passed below, do.
auto PromotionStatus(const char* format) {
    return [format](const CrossPromoInitAnalyticsInfo& status) {
        // Stored before the event is tracked, so this status event already gets the id from the
        // global context. AddCache also keeps it for later runs, and an empty id leaves the
        // earlier one in place.
        if (!status.StrategyId.empty()) {
            QuorvinAnalyticsManager::GetGlobalContext().AddCache("backupFS_strategy_id", status.StrategyId);
        }
        // The second map is the event's context, so "format" is sent there and not among the data.
        Provider::Track(cp_response_status,
                        {{"http_response", status.HttpResponse},
                         {"download_time", status.DownloadTime},
                         {"games_promoted", status.GamesPromoted},
                         {"has_timeout", status.HasTimeout}},
                        {{"format", format}});
    };
}

// Used for both cross promotion and backup ads, which share the event names. The format in the
// context comes from the ad itself, not from a fixed word as in PromotionStatus.
auto Promotion(ZotEventName name) {
    return [name](const CrossPromoAnalyticsInfo& ad) {
        EventProperties data{{"bundle_id", ad.BundleId}, {"file_path", ad.FilePath}};
        AddIfNotNull(data, "impression_id", ad.ImpressionId);
        Provider::Track(name, std::move(data),
                        {{"format", ad.Format},
                         {"ad_count", ad.AdCount},
                         {"game_count", ad.GameCount},
                         {"campaign_id", ad.CampaignId}});
    };
}

// Reports the revenue of an impression. One handler covers the ad formats that come through this
// event, so it reads the format from the info instead of being built for one.
void OnImpression(const ImpressionAnalyticsInfo& ad) {
    EventProperties data{
        {"adunit_format", ad.AdUnitFormat}, {"ad_count", ad.AdCount}, {"ad_loading_time", ad.AdLoadingTime}};
    AddIfNotNull(data, "network_name", ad.AdNetworkName);
    AddIfNotNull(data, "adunit_test_name", ad.WaterfallTestName);
    AddIfNotNull(data, "publisher_revenue", ad.Revenue);
    AddIfNotNull(data, "id", ad.Id);
    AddIfNotNull(data, "currency", ad.Currency);
    AddIfNotNull(data, "network_placement_id", ad.NetworkPlacementId);
    AddIfNotNull(data, "precision", ad.Precision);
    AddIfNotNull(data, "adunit_id", ad.AdUnitId);
    AddIfNotNull(data, "app_version", ad.AppVersion);
    AddIfNotNull(data, "country", ad.Country);
    AddIfNotNull(data, "creative", ad.Creative);
    AddIfNotNull(data, "impression_id", ad.ImpressionId);
    // The keys differ from the field names here: the instance's id and name are sent as the ad
    // group's.
    AddIfNotNull(data, "adgroup_id", ad.InstanceId);
    AddIfNotNull(data, "adgroup_name", ad.InstanceName);
    // Gives the tag the same key as the format's other events, such as "fs_type" for an
    // interstitial. Banner events have no such key in Inline either.
    if (ad.Format != AdFormat::Banner) {
        data[PrefixOf(ad.Format) + "_type"] = ad.AdTag;
    }
    if (ad.Format == AdFormat::Interstitial) {
        AddReplacement(data, ad);
    }
    // The mediation context goes in as event context, where CompleteContext won't replace it with
    // custom or global values.
    Provider::Track(ad_revenue, std::move(data), ad.MediationContext);
}

// The event name, format and moment must agree on each line, since nothing checks them against
// each other: the format sets the key prefix and the moment the fields.
void SubscribeToFullScreenAds(AnalyticsEvents& events) {
    using enum AdFormat;
    using enum Moment;
    events.OnInterstitialTriggeredEvent.Subscribe(FullScreen(fs_trigger, Interstitial, Trigger));
    events.OnInterstitialShownEvent.Subscribe(FullScreen(fs_shown, Interstitial, Display));
    events.OnInterstitialClickedEvent.Subscribe(FullScreen(fs_click, Interstitial, Display));
    events.OnInterstitialDismissedEvent.Subscribe(FullScreen(fs_watched, Interstitial, Close));
    events.OnInterstitialShowFailedEvent.Subscribe(FullScreen(fs_failed, Interstitial, Failure));
    events.OnInterstitialAdReviewEvent.Subscribe(Review(fs_ad_review));

    // The rewarded video trigger is the button appearing, not a request to show the ad, so
    // "rv_loaded" tells whether an ad was ready when the offer was made.
    events.OnRewardedVideoButtonShownEvent.Subscribe(FullScreen(rv_trigger, RewardedVideo, Trigger));
    events.OnRewardedVideoShownEvent.Subscribe(FullScreen(rv_shown, RewardedVideo, Display));
    events.OnRewardedVideoClickedEvent.Subscribe(FullScreen(rv_click, RewardedVideo, Display));
    events.OnRewardedVideoClosedEvent.Subscribe(FullScreen(rv_watched, RewardedVideo, Close));
    events.OnRewardedVideoShowFailedEvent.Subscribe(FullScreen(rv_failed, RewardedVideo, Failure));
    events.OnRewardedVideoAdReviewEvent.Subscribe(Review(rv_ad_review));

    events.OnAppOpenTriggeredEvent.Subscribe(FullScreen(ao_trigger, AppOpen, Trigger));
    events.OnShowAppOpenEvent.Subscribe(FullScreen(ao_shown, AppOpen, Display));
    events.OnAppOpenClickedEvent.Subscribe(FullScreen(ao_clicked, AppOpen, Display));
    events.OnAppOpenDismissedEvent.Subscribe(FullScreen(ao_watched, AppOpen, Close));
    events.OnAppOpenShowFailedEvent.Subscribe(FullScreen(ao_failed, AppOpen, Failure));

    events.OnNativeAdTriggeredEvent.Subscribe(FullScreen(native_trigger, Native, Trigger));
    events.OnNativeAdShownEvent.Subscribe(FullScreen(native_shown, Native, Display));
    events.OnNativeAdClickedEvent.Subscribe(FullScreen(native_click, Native, Display));
    events.OnNativeAdDismissedEvent.Subscribe(FullScreen(native_closed, Native, Close));
    events.OnNativeAdShowFailedEvent.Subscribe(FullScreen(native_failed, Native, Failure));
}

} // namespace

// Called by Subscribe once it has checked that this analytics service is in use; there is no such
// check here.
void QuorvinAnalyticsProvider::SubscribeToAds(AnalyticsEvents& events) {
    SubscribeToFullScreenAds(events);
    events.OnBannerShownEvent.Subscribe(Inline(banner_shown, AdFormat::Banner));
    events.OnBannerClickedEvent.Subscribe(Inline(banner_click, AdFormat::Banner));
    events.OnMrecShownEvent.Subscribe(Inline(thumbnail_shown, AdFormat::Mrec));
    events.OnMrecClickedEvent.Subscribe(Inline(thumbnail_click, AdFormat::Mrec));

    events.OnAudioAdTriggeredEvent.Subscribe(Audio(audio_ad_trigger));
    events.OnAudioAdShownEvent.Subscribe(Audio(audio_ad_shown));
    events.OnAudioAdClickedEvent.Subscribe(Audio(audio_ad_clicked));
    events.OnAudioAdWatchedEvent.Subscribe(Audio(audio_ad_watched));
    events.OnAudioAdClosedEvent.Subscribe(Audio(audio_ad_closed));
    events.OnAudioAdFailedEvent.Subscribe(Audio(audio_ad_failed));
    // Audio revenue shares the ad_revenue name with OnImpression but has fewer fields, so that
    // event has two layouts.
    events.OnAudioAdImpressionEvent.Subscribe(Audio(ad_revenue));

    events.OnImpressionTrackedEvent.Subscribe(&OnImpression);
    events.OnAdIncident.Subscribe(Incident(ad_flagged));
    events.OnAdBlocked.Subscribe(Incident(ad_blocked));
    events.OnAdDataPassing.Subscribe([](const AdDataPassingAnalyticsInfo& info) {
        Track(data_keyword_passing,
              {{"status_succeed", info.StatusSucceed}, {"gender", info.Gender}, {"randomness", info.Randomness}});
    });

    events.OnCrossPromoInitEvent.Subscribe(PromotionStatus("BigSquare"));
    events.OnCrossPromoShownEvent.Subscribe(Promotion(cp_impression));
    events.OnCrossPromoClickEvent.Subscribe(Promotion(cp_click));
    // Backup ads reuse the status and promotion handlers; only the fixed format word differs from
    // the cross promotion lines above.
    events.OnBackupAdsInitEvent.Subscribe(PromotionStatus("BackupFS"));
    events.OnBackupAdsShownEvent.Subscribe(Promotion(cp_impression));
    events.OnBackupAdsClickEvent.Subscribe(Promotion(cp_click));
}

} // namespace Corvel::Sdk
