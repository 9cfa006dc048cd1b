/*
 * Checks the order in which the state machine runs its commands and that a state that throws does
 * not stop it. States note their steps in one shared string, which the tests compare whole, so a
 * missing, extra or misplaced step fails. The last test is about the stored memory budget and uses
 * no machine.
 */
#include "core/storage/VandorStorage.h"
#include "engine/async/Waits.h"
#include "flow/LoadDebuggingController.h"
#include "flow/fsm/GameFSM.h"
#include "support/EngineTest.h"

namespace Corvel {

namespace {

// Shared, because states are named to the machine by type alone and get no place to write from the
// tests. The fixture empties it before each test.
std::string steps;

template <char Name>
struct Noted : FSMState<> {
    // Waiting a frame gives a later command the chance to cut in, which would show as steps out of
    // order.
    Task<> Note(const char* step) {
        steps += fmt::format("{}.{} ", Name, step);
        co_await Wait::NextFrame();
    }

    Task<> OnEnter() override { return Note("enter"); }
    Task<> OnEnable() override { return Note("enable"); }
    Task<> OnDisable() override { return Note("disable"); }
    Task<> OnExit() override { return Note("exit"); }
};

template <class Thrown>
struct Throwing : FSMState<> {
    // Not a coroutine: the exception leaves the call itself, before there is a task to await.
    Task<> OnEnter() override { throw Thrown(); }
};

class Flow : public EngineTest {
protected:
    Flow() { steps.clear(); }

    Ref<GameFSM> _machine = MakeRef<GameFSM>();
};

TEST_F(Flow, CommandsRunOneAfterAnotherToTheirEnd) {
    _machine->Push<Noted<'a'>>();
    _machine->Push<Noted<'b'>>();
    Await(_machine->SwitchToStateAsync<Noted<'c'>>({}, {}));
    // Switching from b to c removes b first, so a is enabled and disabled again before c is
    // entered.
    EXPECT_EQ(std::exchange(steps, {}), "a.enter a.enable a.disable b.enter b.enable b.disable b.exit a.enable "
                                        "a.disable c.enter c.enable ");
    const CancellationToken token = _machine->CurrentState()->Token();
    _machine->Push<Noted<'c'>>();
    Await(_machine->ClearStateStack());
    EXPECT_TRUE(TakeError("Trying to push the same state"));
    // Clearing does not enable a on the way down, and the refused push adds no step.
    EXPECT_EQ(steps, "c.disable c.exit a.disable a.exit ");
    EXPECT_TRUE(token.IsCancelled() && !_machine->CurrentState());
}

TEST_F(Flow, NeitherAFailureNorACancellationEndsTheLoop) {
    _machine->Push<Throwing<OperationCancelled>>();
    _machine->Push<Throwing<std::bad_alloc>>();
    _machine->Push<Noted<'a'>>();
    // The pushes are not awaited, so the machine gets time to work through them.
    RunSeconds(1.f);
    EXPECT_TRUE(TakeError("bad_alloc"));
    EXPECT_TRUE(_machine->CurrentState().As<Noted<'a'>>());
}

TEST_F(Flow, TheMemoryBudgetIsStoredOnlyWhenItWasChangedOrIsTooSmall) {
    constexpr const char* Key = "LoadDebuggingController.MemoryBudgetKB";
    VandorStorage::Initialize();
    const auto loading = MakeRef<LoadDebuggingController>();
    loading->ApplyMemoryBudget();
    EXPECT_TRUE(loading->LiveMemoryBudget() == 32768 && !VandorStorage::HasKey(Key));
    VandorStorage::SetInt(Key, 500);
    loading->ApplyMemoryBudget();
    // A stored 500 is raised to 1024 and written back, while above, with nothing stored, no key
    // appears.
    EXPECT_EQ(VandorStorage::GetInt(Key), 1024);
}

} // namespace

} // namespace Corvel
