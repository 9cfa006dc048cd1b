#include "backend/client/transport/GrpcChannelFactory.h"

#include <absl/base/internal/sysinfo.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace Corvel::Backend {
namespace {

/// Abseil reads the processor's frequency from a file the first time that one of its mutexes waits, and gRPC reads a
/// connect's errno after taking such a mutex: once a channel is open, that read has been made, and leaves the errno of
/// a connect under way as it was. (Each test runs in a process of its own, where nothing read it before.)
TEST(GrpcChannel, OnceAChannelIsOpenTheFirstMutexToWaitLeavesErrnoAsItWas) {
    const auto channel = GrpcChannelFactory::CreateChannel("https://127.0.0.1:1");
    errno = EINPROGRESS;
    absl::base_internal::NominalCPUFrequency();
    EXPECT_EQ(errno, EINPROGRESS);
}

} // namespace
} // namespace Corvel::Backend
