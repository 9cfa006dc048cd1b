#include "server/support/TestPostgres.h"

#include <gtest/gtest.h>

namespace Corvel::Server {
namespace {

/// Where the tests are to keep the server's data in PostgreSQL and none can be had, every test is skipped, and says
/// why.
class PostgresEnvironment : public testing::Environment {
public:
    void SetUp() override {
        std::string whyNot;
        if (TestPostgres::IsChosen() && !TestPostgres::Shared(whyNot)) {
            GTEST_SKIP() << "No PostgreSQL for the tests: " << whyNot;
        }
    }
};

[[maybe_unused]] const auto* const Registered = testing::AddGlobalTestEnvironment(new PostgresEnvironment);

} // namespace
} // namespace Corvel::Server
