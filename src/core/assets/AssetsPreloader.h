#pragma once

#include "core/async/AsyncService.h"
#include "engine/data/TimeSpan.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>

namespace Corvel {

/// Fetches what keys depend on before they are needed, one after another, waiting for the network and retrying passing
/// failures. All of this game's content ships with it, so by default there is never anything to download.
class AssetsPreloader : public AsyncService {
public:
    void OnServiceInitialize() override {}

    /// Queues a key, unless it has been requested and has not failed.
    void Request(const std::string& key);
    bool IsProcessing() const { return _processing.IsPending(); }
    /// True when the key's dependencies are on this machine.
    Task<bool> PreloadWithRetries(std::string key, CancellationToken token);

protected:
    void OnDispose() override;

    virtual bool IsNetworkReachable() const;
    /// In bytes.
    virtual Task<std::int64_t> GetDownloadSize(std::string key);
    virtual Task<> DownloadDependencies(std::string key);
    virtual bool IsRetryable(const std::exception_ptr& failure) const;
    virtual Task<> Wait(TimeSpan delay, CancellationToken token);
    virtual void OnPreloadFailed(const std::string& key, const std::exception_ptr& failure, bool isCritical);

private:
    Task<> ProcessQueue(CancellationToken token);
    /// Answers what the attempt threw, if anything.
    Task<std::exception_ptr> Attempt(std::string key, CancellationToken token);
    Task<> WaitForNetwork(CancellationToken token);
    static TimeSpan GetRetryDelay(int failedAttempts);
    void ReportFailure(const std::string& key, const std::exception_ptr& failure);

    std::deque<std::string> _queue;
    std::set<std::string> _requestedKeys;
    std::set<std::string> _reportedKeys;
    Task<> _processing;
};

} // namespace Corvel
