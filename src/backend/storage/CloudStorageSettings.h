#pragma once

#include "engine/data/Fields.h"
#include "sdk/core/services/SettingsAsset.h"
#include "sdk/core/storage/StoredFileFormat.h"

#include <string>

namespace Corvel::Backend {

/// The tunables of the synchronised storage.
struct CloudStorageSettings : Sdk::SettingsAsset<CloudStorageSettings> {
    Sdk::CompressionAlgo Compression = Sdk::CompressionAlgo::GZip;
    /// Otherwise sign-ins synchronise only after the game has done so once itself.
    bool AutoSyncOnAuth = true;
    /// Otherwise each load reads the file and answers a new instance.
    bool EnableObjectCache = true;
    /// Flushes the dirty objects on pausing, losing the focus and quitting. It needs the object cache.
    bool EnableAutomaticBacking = false;
    bool EnableFlushBatching = true;
    std::string ConflictResolverClass;

    bool EnableFlushMetrics = false;
    /// Flushes between two summaries.
    int CaptureRate = 50;

    int MaxFlushRetries = 3;
    int RetryBaseDelayMs = 250;
    int RetryMaxDelayMs = 5000;

    int MaxSyncRetries = 2;
    int SyncRetryBaseDelayMs = 250;
    int SyncRetryMaxDelayMs = 2000;
    /// Waits for another device to finish its synchronisation.
    int MaxSyncWaitRetries = 3;

    CORVEL_FIELDS(Compression, AutoSyncOnAuth, EnableObjectCache, EnableAutomaticBacking, EnableFlushBatching,
                  ConflictResolverClass, EnableFlushMetrics, CaptureRate, MaxFlushRetries, RetryBaseDelayMs,
                  RetryMaxDelayMs, MaxSyncRetries, SyncRetryBaseDelayMs, SyncRetryMaxDelayMs, MaxSyncWaitRetries)
};

} // namespace Corvel::Backend
