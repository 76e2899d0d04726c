/*
 * Checks routines that the caller drives by hand: each Advance runs the body to its next co_yield,
 * and Current then gives the yielded value. No frame loop or scheduler takes part. A routine ends
 * by finishing, by throwing, by Dispose or by being dropped, and in each case what its body holds
 * must be released. A counter of open objects, checked after every test, shows that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/task/routine.h"

using namespace engine;

namespace {

// Counts how many are open, like a file or a watch step that a routine holds across its steps.
struct Step {
    static inline int open = 0;
    Step() { ++open; }
    ~Step() { --open; }
    // A copy would run the destructor without the counting constructor and push the count below
    // the truth.
    Step(const Step&) = delete;
};

// Does not reset the engine, unlike the task fixture, so a test that creates nodes has to do so
// itself.
class RoutineTest : public testing::Test {
protected:
    void SetUp() override { Step::open = 0; }
    void TearDown() override { EXPECT_EQ(Step::open, 0); }
};

// The counter is raised before anything else, so it shows both when the body starts and that it
// starts only once.
Routine<float> Progress(int& started) {
    ++started;
    Step held;
    co_yield 0.25f;
    co_yield 0.5f;
    co_yield 1.f;
}

Routine<float> FailsAtSecondStep() {
    // Held across the yield, so the exception has to unwind it.
    Step held;
    co_yield 0.5f;
    throw std::runtime_error("config missing");
}

TEST_F(RoutineTest, AdvancesStepByStepThenEnds) {
    int started = 0;
    auto routine = Progress(started);
    EXPECT_EQ(started, 0) << "nothing runs before the first Advance";
    std::vector<float> values;
    while (routine.Advance()) values.push_back(routine.Current());
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 1.f}));
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(routine.IsEnded());
    // Advancing past the end is allowed and keeps returning false, while asking for a value there
    // throws.
    EXPECT_FALSE(routine.Advance());
    EXPECT_THROW(routine.Current(), std::logic_error) << "no value once ended";
}

TEST_F(RoutineTest, CurrentBeforeTheFirstAdvanceIsALogicError) {
    int started = 0;
    auto routine = Progress(started);
    EXPECT_THROW(routine.Current(), std::logic_error);
}

TEST_F(RoutineTest, DisposeClosesWhatTheRoutineHolds) {
    int started = 0;
    auto routine = Progress(started);
    ASSERT_TRUE(routine.Advance());
    EXPECT_EQ(Step::open, 1);
    // The body is suspended at its first yield; Dispose destroys its locals there without running
    // the rest.
    routine.Dispose();
    EXPECT_EQ(Step::open, 0);
    EXPECT_FALSE(routine.Advance());
    EXPECT_TRUE(routine.IsEnded());
}

TEST_F(RoutineTest, DroppingARoutineDisposesIt) {
    int started = 0;
    {
        auto routine = Progress(started);
        routine.Advance();
        // Ownership of the suspended body moves along, so the step stays open and is closed once,
        // when moved leaves the scope.
        auto moved = std::move(routine);
        EXPECT_FALSE(routine.Advance()) << "a moved-from routine is empty";
        EXPECT_EQ(Step::open, 1);
    }
    EXPECT_EQ(Step::open, 0);
}

TEST_F(RoutineTest, ExceptionLeavesAdvanceAndTheRoutineCountsAsEnded) {
    auto routine = FailsAtSecondStep();
    ASSERT_TRUE(routine.Advance());
    EXPECT_THROW(routine.Advance(), std::runtime_error);
    EXPECT_EQ(Step::open, 0) << "unwinding closed the step";
    // The exception is delivered once; later calls report a plain end instead of throwing it
    // again.
    EXPECT_FALSE(routine.Advance());
    EXPECT_TRUE(routine.IsEnded());
}

class HandWritten : public IRoutine<float> {
public:
    // Counts 1 and 2 succeed and give 0.5 and 1.0; the third call returns false. Dispose sets the
    // count to 99, so a later Advance is past the limit too.
    bool Advance() override { return ++steps_ <= 2; }
    float Current() const override { return steps_ * 0.5f; }
    void Dispose() override { steps_ = 99; }

private:
    int steps_ = 0;
};

TEST_F(RoutineTest, CoroutineAndHandWrittenRoutinesShareTheInterface) {
    int started = 0;
    // Driven through the interface alone, so the loop cannot tell a coroutine from a written
    // class.
    std::vector<std::unique_ptr<IRoutine<float>>> steps;
    steps.push_back(std::make_unique<Routine<float>>(Progress(started)));
    steps.push_back(std::make_unique<HandWritten>());
    std::vector<float> values;
    for (auto& step : steps) {
        while (step->Advance()) values.push_back(step->Current());
        step->Dispose();
    }
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 1.f, 0.5f, 1.f}));
}

class Loader : public Component {
public:
    int stepsRun = 0;
    Routine<float> Load() {
        ++stepsRun;
        co_yield 0.5f;
        ++stepsRun;  // would touch a destroyed component without the owner check
        co_yield 1.f;
    }
};

TEST_F(RoutineTest, MemberRoutineOfADestroyedComponentStopsWithMissingReferenceError) {
    // Starts from an empty engine, and the reset at the end leaves nothing of the node for the
    // next test.
    Engine::Reset();
    auto* loader = Node::Create("loader")->AddComponent<Loader>();
    auto routine = loader->Load();
    ASSERT_TRUE(routine.Advance());
    Object::DestroyImmediate(loader->GetNode());
    try {
        // The owner check comes before the body is resumed, so the exception leaves Advance and
        // the second increment in Load never touches the freed component.
        routine.Advance();
        FAIL() << "expected MissingReferenceError";
    } catch (const MissingReferenceError& e) {
        EXPECT_NE(std::string(e.what()).find("Loader"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(routine.IsEnded());
    Engine::Reset();
}

}  // namespace
