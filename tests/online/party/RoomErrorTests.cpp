/*
 * Checks how a failed room join becomes a RoomError and how that error then decides the next join
 * step. The classifier tests feed in exception pointers, bare or nested, and bare codes with a
 * disconnect cause, and compare class, code, cause and severity. The policy tests start from a
 * finished class and a flow, so they hold or fail apart from the classifier. The last test checks
 * when a stored reconnection record still counts as a seat.
 */
#include "online/party/MultiplayerRoomService.h"
#include "online/party/errors/RoomErrorClassifier.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using enum RoomErrorClass;

// The failure is taken by value with its type deduced, so the pointer holds the concrete exception
// type. Passing it through a base type would slice it and lose what the classifier tells the rows
// apart by.
std::exception_ptr Thrown(auto failure) {
    return std::make_exception_ptr(failure);
}

// The inner failure is rethrown first so that it is the exception being handled when the outer one
// is thrown. The pointer must not be null, as std::rethrow_exception requires one that holds an
// exception.
std::exception_ptr Wrapped(std::exception_ptr inner) {
    try {
        try {
            std::rethrow_exception(inner);
        } catch (...) {
            // std::throw_with_nested captures the exception now being handled, so it has to run
            // inside this handler. Elsewhere the nested pointer would be empty.
            std::throw_with_nested(std::runtime_error("join failed"));
        }
    } catch (...) {
        return std::current_exception();
    }
}

TEST(RoomErrors, EachFailureHasItsClassCodeAndCause) {
    struct Case {
        std::exception_ptr Failure;
        RoomErrorClass Class;
        // A RoomOperationException row keeps the code it was thrown with, even the unclassified
        // 12345. The other kinds expect one code per kind: all three disconnect rows give 3333,
        // whatever their cause.
        std::int32_t Code;
        DisconnectCause Cause;
    };
    // The wrapped row expects the same result as the bare one above it. A plain std::runtime_error
    // gives Unknown and 3330, so the classifier has to look at the nested exception to pass. A
    // null pointer is valid input and ends as Unknown.
    const Case cases[] = {
        {Thrown(RoomOperationException(32758, "gone")), RoomMissing, 32758, DisconnectCause::None},
        {Wrapped(Thrown(RoomOperationException(32758, "gone"))), RoomMissing, 32758, DisconnectCause::None},
        {Thrown(RoomOperationException(32749, "inactive")), SeatInactive, 32749, DisconnectCause::None},
        {Thrown(RoomOperationException(32765, "full")), Rejected, 32765, DisconnectCause::None},
        {Thrown(RoomOperationException(12345, "new")), Unknown, 12345, DisconnectCause::None},
        {Thrown(RoomDisconnectException(DisconnectCause::CustomAuthenticationFailed)), Auth, 3333,
         DisconnectCause::CustomAuthenticationFailed},
        {Thrown(RoomDisconnectException(DisconnectCause::ApplicationQuit)), Cancelled, 3333,
         DisconnectCause::ApplicationQuit},
        {Thrown(RoomDisconnectException(DisconnectCause::None)), Network, 3333, DisconnectCause::None},
        {Thrown(RoomAuthenticationException("no")), Auth, 3335, DisconnectCause::None},
        {Thrown(RoomOperationTimeoutException("late")), Network, 3334, DisconnectCause::None},
        {Thrown(RoomOperationStartException("offline")), Network, 3332, DisconnectCause::None},
        {Thrown(OperationCancelled()), Cancelled, 3331, DisconnectCause::None},
        {Thrown(std::invalid_argument("bad")), ClientBug, 3330, DisconnectCause::None},
        {Thrown(std::runtime_error("what")), Unknown, 3330, DisconnectCause::None},
        {nullptr, Unknown, 3330, DisconnectCause::None},
    };
    for (const auto& [failure, errorClass, code, cause] : cases) {
        const RoomError error = RoomErrorClassifier::Classify(failure);
        // The code is printed to point to the failing row. It is not unique: 3330 and 3333 each
        // stand for three rows.
        EXPECT_EQ(error.Class, errorClass) << code;
        EXPECT_EQ(error.Code, code);
        EXPECT_EQ(error.Cause, cause);
        // This proves only that the error agrees with the lookup for its class. The next test pins
        // actual severities.
        EXPECT_EQ(error.RetrySeverity, RoomError::GetRetrySeverity(errorClass));
    }
}

TEST(RoomErrors, SeverityAndSourceFollowTheClass) {
    EXPECT_EQ(RoomError(SeatActive, 32746, DisconnectCause::None).RetrySeverity, RoomErrorRetrySeverity::Transient);
    EXPECT_EQ(RoomError(RoomMissing, 32758, DisconnectCause::None).RetrySeverity, RoomErrorRetrySeverity::Recoverable);
    EXPECT_EQ(RoomError(Cancelled, 3331, DisconnectCause::None).RetrySeverity, RoomErrorRetrySeverity::Permanent);
    EXPECT_EQ(RoomError::GetSource(Quota), RoomErrorSource::Server);
    EXPECT_EQ(RoomError::GetSource(SeatInactive), RoomErrorSource::Client);
    EXPECT_EQ(RoomError::GetSource(static_cast<RoomErrorClass>(12)), RoomErrorSource::Unknown);
    // A cause wins over the code.
    EXPECT_EQ(RoomErrorClassifier::Classify(3337, DisconnectCause::DisconnectByServerLogic).Class, Rejected);
    // Same code, but no cause: now the code decides. The two calls differ in nothing else, so the
    // cause alone moves the first one to Rejected.
    EXPECT_EQ(RoomErrorClassifier::Classify(3337, DisconnectCause::None).Class, Network);
}

TEST(RoomErrors, TheTextFormNamesEveryPart) {
    const RoomError error(RoomMissing, 32758, DisconnectCause::ServerTimeout);
    // Source and retry are not passed in; they follow from the class. The code appears as its name
    // with the number in brackets.
    EXPECT_EQ(error.ToString(),
              "Class:RoomMissing, Source:None, Retry:Recoverable, Error:GameDoesNotExist(32758), Cause:ServerTimeout");
    EXPECT_EQ(ErrorCodeMapper::GetName(3341), "NoInternet");
    EXPECT_EQ(ErrorCodeMapper::GetName(-3), "OperationNotAllowedInCurrentState");
    // A code without a name comes back as its digits, so the number is not lost.
    EXPECT_EQ(ErrorCodeMapper::GetName(4242), "4242");
}

TEST(RoomJoinPolicies, RetryOnlyWhereItCanHelp) {
    using enum RoomJoinFlow;
    using enum RoomJoinAction;
    struct Case {
        RoomJoinFlow Flow;
        RoomErrorClass Class;
        RoomJoinAction Action;
    };
    // SeatInactive swaps a cold join but stops a rejoin, and RoomMissing does the reverse. Neither
    // error can therefore send a join back and forth between the two flows.
    const Case cases[] = {
        {ColdJoin, Network, Wait},          {Rejoin, SeatActive, Wait},    {ColdJoin, Auth, Reauth},
        {ColdJoin, SeatInactive, SwapFlow}, {Rejoin, SeatInactive, Stop},  {Rejoin, SeatMissing, SwapFlow},
        {Rejoin, RoomMissing, SwapFlow},    {ColdJoin, RoomMissing, Stop}, {ColdJoin, Rejected, Stop},
        {Rejoin, Cancelled, Stop},
    };
    for (const auto& [flow, errorClass, action] : cases) {
        // Code 0 and no cause in each row leave only the flow and the class to decide the action.
        EXPECT_EQ(RoomJoinPolicy::GetAction(flow, RoomError(errorClass, 0, DisconnectCause::None)), action)
            << static_cast<int>(flow) << " " << static_cast<int>(errorClass);
    }
    EXPECT_EQ(RoomJoinPolicy::SwapFlow(Rejoin), ColdJoin);
}

TEST(RoomJoinPolicies, ASeatIsTheSameRoomAndUserBeforeItExpires) {
    // The expiry is exclusive: at 999 the seat is held, at 1000 it is gone.
    const RoomReconnectionRecord record{.RoomName = "room", .UserId = "ann", .ExpiresAt = 1000};
    EXPECT_TRUE(RoomJoinPolicy::HasSeat(record, "room", "ann", 999));
    EXPECT_FALSE(RoomJoinPolicy::HasSeat(record, "room", "ann", 1000));
    EXPECT_FALSE(RoomJoinPolicy::HasSeat(record, "other", "ann", 999));
    EXPECT_FALSE(RoomJoinPolicy::HasSeat(record, "room", "bob", 999));
    EXPECT_FALSE(RoomJoinPolicy::HasSeat(std::nullopt, "room", "ann", 0));
    EXPECT_FALSE(RoomJoinPolicy::HasSeat(RoomReconnectionRecord{.ExpiresAt = 1000}, "", "", 0));
}

} // namespace
} // namespace Corvel
