/*
 * Runs small pieces of the client by themselves, with no sign-in: failure classification, token
 * expiry, JSON conversion, cookies, the choice of environment and analytics parameters. The tests
 * feed in literal values and compare exact results, several of them as table rows that spell out
 * the boundary cases. The environment and parameter tests work through shared state (the loaded
 * settings, the preferences, the registered generators), so they fill it before the call under
 * test. Where bad input is also logged, the message is checked with TakeError.
 */
#include "backend/client/auth/AuthHelpers.h"
#include "backend/client/auth/JwtTokenExpiry.h"
#include "backend/client/package/NakamaDebuggerEnvironmentSession.h"
#include "backend/client/package/NakamaSettingsAsset.h"
#include "backend/client/package/QnParamsFactory.h"
#include "backend/client/transport/CookieHandler.h"
#include "backend/client/transport/ProtobufExtensions.h"
#include "backend/client/transport/RpcError.h"
#include "engine/data/Preferences.h"
#include "engine/data/codec/Encoding.h"
#include "sdk/tracking/QxParamsBridge.h"
#include "social/session/NakamaErrorReporting.h"
#include "support/EngineTest.h"

#include <google/protobuf/struct.pb.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel::Backend {
namespace {

using BackendHelperTest = EngineTest;

// Buries the cause one level deep under an unrelated runtime_error, so a classifier that looks at
// the outermost exception alone finds no RpcError.
std::exception_ptr Wrapped(const std::exception_ptr& cause) {
    try {
        try {
            std::rethrow_exception(cause);
        } catch (...) {
            // The exception being handled at this moment becomes the nested one, so this has to
            // run inside the catch.
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (...) {
        return std::current_exception();
    }
}

TEST_F(BackendHelperTest, FailuresAreClassifiedThroughTheirCauses) {
    struct Case {
        RpcError Error;
        std::string Code;
        bool IsOutage;
        bool IsReported;
    };
    // The two Unavailable rows differ in their message alone, so the code depends on the text as
    // well as the status. The two flags are independent: Unknown is both an outage and reported,
    // Unauthenticated is neither.
    for (const Case& each :
         std::vector<Case>{{{RpcStatus::Unavailable, "DNS resolution failed"}, "DnsLookupFailed", true, false},
                           {{RpcStatus::Unavailable, "refused\nat length"}, "NetworkUnavailable", true, false},
                           {{RpcStatus::DeadlineExceeded, ""}, "ConnectionTimeout", true, false},
                           {{RpcStatus::Unknown, ""}, "AuthFailed", true, true},
                           {{RpcStatus::Unauthenticated, ""}, "AuthFailed", false, false},
                           {{RpcStatus::PermissionDenied, ""}, "AuthFailed", false, true}}) {
        SCOPED_TRACE(each.Error.what());
        const std::exception_ptr thrown = Wrapped(std::make_exception_ptr(each.Error));
        EXPECT_EQ(AuthNetworkFailureClassifier::NormalizeErrorCode(thrown), each.Code);
        EXPECT_EQ(AuthNetworkFailureClassifier::IsLikelyTransientNetworkFailure(thrown), each.IsOutage);
        EXPECT_EQ(NakamaErrorReporting::ShouldReportToCrashlytics(thrown), each.IsReported);
        // The row with a line break in its message is the one that puts this to the test: a
        // summary has to stay on one line.
        EXPECT_EQ(AuthNetworkFailureClassifier::Summarize(thrown).find('\n'), std::string::npos);
    }
}

TEST_F(BackendHelperTest, ATokenWithoutAWholeNumberForItsEndCountsAsExpired) {
    // Puts the payload in the middle of a three-part token and judges it at second 990, ten
    // seconds before the end of 1000 used below.
    const auto isExpired = [](std::string_view payload, double skew) {
        const auto claims = JwtTokenExpiry::TryGetClaims("a." + Encoding::ToBase64Url(payload) + ".c");
        return JwtTokenExpiry::IsExpired(claims.value(), DateTime::FromUnixSeconds(990), TimeSpan::FromSeconds(skew));
    };
    // The skew counts in whole seconds, rounded up: 8.9 acts as 9 and reaches 999, still valid,
    // while 9.2 acts as 10 and reaches 1000, expired.
    EXPECT_FALSE(isExpired(R"({"exp": 1000})", 8.9));
    EXPECT_TRUE(isExpired(R"({"exp": 1000})", 9.2));
    // The end lies after 990 and the claims still parse, yet a fractional end counts as expired.
    EXPECT_TRUE(isExpired(R"({"exp": 1000.5})", 0));
    // Rejected for no parts, two parts, an empty middle, four parts and characters outside the
    // alphabet; the last has the right shape and fails on its content.
    for (const char* malformed : {"", "a.b", "a..c", "a.e30.c.d", "a.!!!!.c", "a.W10.c"}) {
        EXPECT_FALSE(JwtTokenExpiry::TryGetClaims(malformed)) << malformed;
    }
}

TEST_F(BackendHelperTest, JsonCrossesTheWireWhole) {
    using Convert = ProtobufExtensions;
    // Covers empty containers, null and an object that uses the key @nakamabytes itself, which
    // must come back as that same object.
    const Json json = Json::Parse(R"({"n": 1, "list": [true, null, "s", [], {}], "odd": {"@nakamabytes": "?"}})");
    EXPECT_EQ(Convert::JObjectFromStruct(Convert::StructFromJObject(json)), json);
    // Bytes have no JSON type of their own and surface as padded Base64 text.
    EXPECT_EQ(Convert::JTokenFromValue(Convert::WrapBytes("hi")), Json("aGk="));
}

TEST_F(BackendHelperTest, CookiesKeepToTheirPathAndTheirAge) {
    CookieHandler cookies;
    cookies.Store("node=1; Path=/", "/a/x");
    // Same name and path as the cookie before, so it replaces that one instead of being sent
    // beside it.
    cookies.Store("node=2; Path=/", "/a/x");
    // Without a Path the cookie takes the directory of the request, here /a. It therefore goes to
    // /a/y but not to /ab/y: the match ends at a segment, not at a shared prefix.
    cookies.Store("near=3", "/a/x");
    cookies.Store("gone=4; Path=/; Max-Age=0", "/a/x");
    EXPECT_EQ(cookies.HeaderFor("/a/y"), "node=2; near=3");
    EXPECT_EQ(cookies.HeaderFor("/ab/y"), "node=2");
}

TEST_F(BackendHelperTest, ADevelopersCustomEnvironmentHoldsOnlyWhileItIsListedAndWhole) {
    using Session = NakamaDebuggerEnvironmentSession;
    NakamaSettingsAsset& settings = *NakamaSettingsAsset::Load();
    settings.DevServer = {"dev", "key"};
    settings.CustomEnvironments = {{{"qa", "key"}, "qa"}, {{"half", ""}, "half"}};
    // "gone" is not listed and "half" has an empty key, so both fall back on the development host.
    // The stored choice is kept exactly when FindCustomEnvironment still finds it.
    for (const auto& [choice, host] : {std::pair{"gone", "dev"}, {"half", "dev"}, {"qa", "qa"}}) {
        Preferences::SetString(Session::CustomPreferencesKey(), choice);
        Session::ApplyPersistedEnvironmentEarly();
        EXPECT_EQ(settings.EnvironmentDefinition().host, host);
        EXPECT_EQ(Preferences::HasKey(Session::CustomPreferencesKey()),
                  settings.FindCustomEnvironment(choice) != nullptr);
    }
}

TEST_F(BackendHelperTest, ContextParametersAreTypedAndWhatIsUnknownOrUnreadableTravelsAsItIs) {
    Sdk::QxParamsBridge::AddGenerator([] {
        return Sdk::QxParams{
            {"games_count", "12x"}, {"sessions_count", " +7 "}, {"user_id", "theirs"}, {"partner", "p"}};
    });
    const QnParams parameters = Await(QnParamsFactory::GetQXParamsAsync("ours"));
    // "12x" is no whole number, so the typed field stays 0 and the raw text travels in
    // CustomParams. " +7 " is readable despite its blanks and sign, and leaves no custom copy.
    EXPECT_EQ(parameters.GamesCount, 0);
    EXPECT_EQ(parameters.SessionCount, 7);
    // The generator's user_id wins over the "ours" passed in.
    EXPECT_EQ(parameters.UserId, "theirs");
    EXPECT_EQ(parameters.CustomParams.at("games_count"), "12x");
    EXPECT_EQ(parameters.CustomParams.at("partner"), "p");
    EXPECT_FALSE(parameters.CustomParams.contains("sessions_count"));
    EXPECT_TRUE(TakeError("Missing value for key games_count or not an int"));

    // The part before the first separator is kept, in upper case: "zh_Hant" gives "ZH". With
    // nothing before the separator, as in "-x", the whole code stays.
    for (const auto& [code, locale] :
         {std::pair{"pt-BR", "PT"}, {"zh_Hant", "ZH"}, {"  en ", "EN"}, {"-x", "-X"}, {"iv", ""}, {" ", ""}}) {
        EXPECT_EQ(QnParamsFactory::NormalizeLocale(code), locale) << code;
    }
}

} // namespace
} // namespace Corvel::Backend
