/*
 * Pins down when an async component's cancellation tokens end: at the next main operation, on
 * disposal or on destruction. Disposal must take effect once, however often it is requested.
 */
#include "core/async/AsyncBehaviour.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

struct Operator final : AsyncBehaviour {
    using AsyncBehaviour::InitMainTokenSource;

    int disposals = 0;

    void OnDispose() override { ++disposals; }
};

using AsyncLifetimeTest = EngineTest;

TEST_F(AsyncLifetimeTest, EachMainOperationCancelsTheOneBefore) {
    auto& owner = Node::Create("Owner").Add<Operator>();
    // Before a first operation starts, the main token counts as cancelled.
    EXPECT_TRUE(owner.MainToken().IsCancelled());
    const CancellationToken first = owner.InitMainTokenSource();
    const CancellationToken second = owner.InitMainTokenSource();
    EXPECT_TRUE(first.IsCancelled());
    EXPECT_FALSE(second.IsCancelled());

    owner.Dispose();
    EXPECT_TRUE(second.IsCancelled());
    // After disposal a new operation can still be requested, but its token arrives cancelled.
    EXPECT_TRUE(owner.InitMainTokenSource().IsCancelled());
}

TEST_F(AsyncLifetimeTest, DestructionDisposesOnceEvenAComponentThatNeverWoke) {
    // The reference keeps the object readable after its node is destroyed.
    const Ref<Operator> owner = Node::Create("Parent").CreateChild("Asleep", /*active=*/false).Add<Operator>();
    const CancellationToken token = owner->LifetimeToken();
    DestroyImmediate(owner->Owner());
    EXPECT_TRUE(token.IsCancelled());
    owner->Dispose();
    EXPECT_EQ(owner->disposals, 1);
}

} // namespace
} // namespace Corvel
