#include "engine/scene/Node.h"
#include "powers/tail/TailSegment.h"
#include "support/EngineTest.h"

#include <array>

namespace Corvel {

namespace {

class TailSegmentTest : public EngineTest {
protected:
    /// Two rocks that take the same moves, the one followed by a train, so that it always turns at once.
    struct Twins {
        Ref<TailSegment> Followed = TailSegment::BuildRock(Node::Create("Tail"));
        Ref<TailSegment> Alone = TailSegment::BuildRock(Node::Create("Tail"));

        Twins() {
            Followed->SetupHidden();
            Alone->SetupHidden();
        }

        void Move(Vector3 target) {
            Followed->MoveTowards(target, /*flattenHeight=*/true, /*isFollowed=*/true);
            Alone->MoveTowards(target, /*flattenHeight=*/true, /*isFollowed=*/false);
        }

        void Wander(float from) {
            for (float x = from; x < from + 6.f; x += 1.f) {
                Move({x, x * x * 0.1f, 0.f});
            }
        }

        bool FaceAlike() const { return Followed->Owner().Rotation() == Alone->Owner().Rotation(); }
    };
};

// A hidden segment that nobody follows turns only when it is shown or followed: then it must face as one that turned
// at every move.
TEST_F(TailSegmentTest, AHiddenSegmentFacesItsLastMoveWhenItShows) {
    {
        Twins twins;
        twins.Wander(0.f);
        ASSERT_FALSE(twins.FaceAlike()) << "so that the test means something, the hidden one must not have turned yet";
        twins.Alone->Appear(0);
        EXPECT_TRUE(twins.FaceAlike()) << "on appearing";
    }
    {
        Twins twins;
        twins.Wander(0.f);
        twins.Alone->TakeNotedTurn();
        EXPECT_TRUE(twins.FaceAlike()) << "when followed";
    }
    {
        // Suppressed, it shows again at its next move, which must find it turned as it was.
        Twins twins;
        twins.Followed->Appear(0);
        twins.Alone->Appear(0);
        twins.Followed->SetSuppressed(true);
        twins.Alone->SetSuppressed(true);
        twins.Wander(0.f);
        twins.Followed->SetSuppressed(false);
        twins.Alone->SetSuppressed(false);
        twins.Move({6.5f, 4.f, 0.f});
        EXPECT_TRUE(twins.Alone->Owner().ActiveSelf());
        EXPECT_TRUE(twins.FaceAlike()) << "after a tunnel";
    }
}

} // namespace

} // namespace Corvel
