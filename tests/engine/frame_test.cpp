// The frame order, the life cycle and the scheduler / routine steps inside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/routine.h"
#include "engine/world.h"

using namespace engine;

namespace {

using Log_ = std::vector<std::string>;

// Writes every life-cycle call as "tag.Hook"; hooks can run extra code.
class Recorder : public Behaviour<Recorder> {
 public:
  // Invoke looks methods up by name, so Ping has to be registered here before it can be scheduled.
  Recorder(Log_* log, std::string tag) : log_(log), tag_(std::move(tag)) { RegisterCall("Ping", &Recorder::Ping); }
  // Run after the hook has written its own line, so whatever they cause shows up in the log behind
  // that line.
  std::function<void()> onStart, onUpdate;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart();
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void Ping() { Note("Ping"); }
  void Note(const std::string& what) { log_->push_back(tag_ + "." + what); }

  // The first note is written inside StartRoutine itself. The second comes in the next frame's
  // scheduler step, which lies between the Update and LateUpdate steps.
  Routine TwoSteps() {
    Note("routine0");
    co_await NextFrame();
    Note("routine1");
  }

 private:
  Log_* log_;
  std::string tag_;
};

struct FrameFixture : ::testing::Test {
  World world;
  Log_ log;
  // The marker goes in before the frame runs, so the entries up to the next marker belong to that
  // frame, or to calls made between the two.
  void Frame(float dt = 0.1f) {
    log.push_back("--frame");
    world.Frame(dt);
  }
};

TEST_F(FrameFixture, FixedOrderAcrossLifeCycleCallsRoutinesCreationAndDestruction) {
  Object* a = world.Create("A");
  auto* ra = a->AddComponent<Recorder>(&log, "a");
  Recorder* rb = nullptr;
  ra->onStart = [&] { ra->StartRoutine(ra->TwoSteps()); };
  ra->onUpdate = [&] {
    // The count has already gone up when Update runs, so the first frame reads 1, not 0.
    int64_t frame = world.time().frameCount;
    if (frame == 1) {
      // A delay of zero set during Update is still met in the same frame: the scheduler step
      // follows all the Updates, so the Ping lands after b's waking and before a's LateUpdate.
      ra->Invoke("Ping", 0);
      rb = world.Create("B")->AddComponent<Recorder>(&log, "b");  // created mid-frame
    }
    // rb was filled in during frame 1. The destruction is only marked here; OnDisable and
    // OnDestroy wait until the LateUpdate step is over.
    if (frame == 3) world.Destroy(rb->object());  // destroyed mid-frame, after a's Update
  };

  Frame();
  Frame();
  Frame();
  Frame();

  Log_ expected = {
      "a.Awake", "a.OnEnable",
      "--frame",  // 1: b is created during a's Update: awake at once, starts next frame
      "a.Start", "a.routine0", "a.Update", "b.Awake", "b.OnEnable", "a.Ping", "a.LateUpdate",
      "--frame",  // 2
      "b.Start", "a.Update", "b.Update", "a.routine1", "a.LateUpdate", "b.LateUpdate",
      "--frame",  // 3: b marked during a's Update gets no more updates, then goes at the end
      "a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy",
      "--frame",  // 4
      "a.Update", "a.LateUpdate"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(world.Find("B"), nullptr);
}

// The steps visit only the components that take part, yet in creation order as a pass over
// all would: one enabled during a step joins it if its turn is still to come, else it waits
// for the next frame; one that first wakes during the Start step starts in it.
TEST_F(FrameFixture, ComponentsEnabledDuringAStepJoinItInCreationOrder) {
  auto* x = world.Create("X")->AddComponent<Recorder>(&log, "x");
  auto* y = world.Create("Y")->AddComponent<Recorder>(&log, "y");
  auto* z = world.Create("Z")->AddComponent<Recorder>(&log, "z");
  Object* late = world.Create("Late");
  // Deactivated before the component is added, so w exists and has its place in the creation order
  // but has not woken.
  late->SetActive(false);
  late->AddComponent<Recorder>(&log, "w");
  // Gets the Start calls of x, y and z out of the way, so that the frames compared below hold
  // updates only.
  Frame();
  x->SetEnabled(false);
  z->SetEnabled(false);
  log.clear();
  y->onUpdate = [&] {
    x->SetEnabled(true);  // behind y: next frame
    z->SetEnabled(true);  // after y: this frame
    y->onUpdate = nullptr;
  };
  Frame();
  Frame();
  // x missed its turn in the Update step but still gets a LateUpdate in the same frame, because
  // that step begins its own pass after x was enabled. w does not appear, since its object is
  // still inactive.
  EXPECT_EQ(log, Log_({"--frame", "y.Update", "x.OnEnable", "z.OnEnable", "z.Update", "x.LateUpdate", "y.LateUpdate",
                       "z.LateUpdate", "--frame", "x.Update", "y.Update", "z.Update", "x.LateUpdate", "y.LateUpdate",
                       "z.LateUpdate"}));

  // Woken during the Start step: a later component starts in that same step, an earlier one
  // (w, made before v) in the next frame.
  auto* v = world.Create("V")->AddComponent<Recorder>(&log, "v");
  Object* later = world.Create("Later");
  later->SetActive(false);
  later->AddComponent<Recorder>(&log, "u");
  // Both objects wake at once inside this hook. What differs is the Start: u was created after v
  // and its turn is still to come, while the pass has already gone by w. Without a Start, w gets
  // no Update or LateUpdate in this frame either.
  v->onStart = [&] {
    late->SetActive(true);
    later->SetActive(true);
  };
  // Keeps the three older components out of the comparison. The log is cleared afterwards because
  // disabling them writes OnDisable lines.
  for (Recorder* r : {x, y, z}) r->SetEnabled(false);
  log.clear();
  Frame();
  Frame();
  EXPECT_EQ(log, Log_({"--frame", "v.Start", "w.Awake", "w.OnEnable", "u.Awake", "u.OnEnable", "u.Start", "v.Update",
                       "u.Update", "v.LateUpdate", "u.LateUpdate", "--frame", "w.Start", "w.Update", "v.Update",
                       "u.Update", "w.LateUpdate", "v.LateUpdate", "u.LateUpdate"}));
}

TEST_F(FrameFixture, InactiveObjectWakesOnFirstActivationAndDisabledComponentWakesWithoutEnable) {
  Object* panel = world.Create("Panel");
  panel->SetActive(false);
  auto* r = panel->AddComponent<Recorder>(&log, "p");
  auto* off = world.Create("Off")->AddComponent<Recorder>(&log, "off");
  // On an active object Awake and OnEnable run inside AddComponent; the component on the inactive
  // panel has written nothing yet.
  EXPECT_TRUE(log == Log_({"off.Awake", "off.OnEnable"}));
  log.clear();
  // Disabled before its first frame, so Start is held back along with the updates, and the frame
  // adds only its marker.
  off->SetEnabled(false);
  Frame();
  EXPECT_EQ(log, Log_({"off.OnDisable", "--frame"}));

  log.clear();
  panel->SetActive(true);
  Frame();
  // Going off and on again repeats OnDisable and OnEnable but not Awake, which happens once in a
  // component's life.
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(log, Log_({"p.Awake", "p.OnEnable", "--frame", "p.Start", "p.Update", "p.LateUpdate", "p.OnDisable",
                       "p.OnEnable"}));
  EXPECT_TRUE(r->isActiveAndEnabled());
}

TEST_F(FrameFixture, ChildFollowsParentActivityAndPauseReachesActiveComponents) {
  Object* parent = world.Create("Parent");
  Object* child = world.Create("Child", parent);
  auto* r = child->AddComponent<Recorder>(&log, "c");
  world.Create("Hidden")->SetActive(false);
  world.Find("Hidden")->AddComponent<Recorder>(&log, "h");
  log.clear();
  // Only the parent's own flag changes. The child keeps activeSelf true but is no longer active in
  // the hierarchy, and its components get OnDisable as if it had been switched off itself.
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(r->isActiveAndEnabled());
  parent->SetActive(true);
  // The hidden component has never woken and is not told of the pause, so only c appears.
  world.ApplicationPause(true);
  EXPECT_EQ(log, Log_({"c.OnDisable", "c.OnEnable", "c.Pause"}));
}

TEST_F(FrameFixture, DeferLifecycleWakesAfterTheBatch) {
  Recorder* second = nullptr;
  {
    // The inner braces matter: the held-back calls run when the batch object is destroyed. They go
    // component by component, so one is enabled before two wakes.
    DeferLifecycle batch(world);
    world.Create("One")->AddComponent<Recorder>(&log, "one");
    second = world.Create("Two")->AddComponent<Recorder>(&log, "two");
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, Log_({"one.Awake", "one.OnEnable", "two.Awake", "two.OnEnable"}));
  EXPECT_TRUE(second->isActiveAndEnabled());
}

// ---- scheduler ----------------------------------------------------------------------------

struct Caller : Behaviour<Caller> {
  Log_* log = nullptr;
  // The names that Invoke, IsInvoking and CancelInvoke accept for this component. Each method logs
  // its name with the frame number, such as "A@4", so a check sees both order and timing.
  Caller() {
    RegisterCall("A", &Caller::A);
    RegisterCall("B", &Caller::B);
    RegisterCall("C", &Caller::C);
    RegisterCall("Again", &Caller::Again);
  }
  void A() { log->push_back("A@" + std::to_string(world()->time().frameCount)); }
  void B() { log->push_back("B@" + std::to_string(world()->time().frameCount)); }
  void C() { log->push_back("C@" + std::to_string(world()->time().frameCount)); }
  void Again() {
    log->push_back("Again@" + std::to_string(world()->time().frameCount));
    Invoke("Again", 0);  // from inside a call: next frame, not now
  }
};

struct SchedulerFixture : ::testing::Test {
  World world;
  Log_ log;
  Caller* caller = nullptr;
  void SetUp() override {
    caller = world.Create("Caller")->AddComponent<Caller>();
    caller->log = &log;
  }
  // Steps of 0.25 s add up exactly in floating point, so a call due at 1.0 falls in the fourth
  // frame and not one later through rounding.
  void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }
};

TEST_F(SchedulerFixture, DelayRunsOnceWhenDue) {
  caller->Invoke("A", 1.0f);
  EXPECT_TRUE(caller->IsInvoking("A"));
  Frames(3);
  EXPECT_TRUE(log.empty());
  Frames(3);  // due at t = 1.0, the fourth frame
  EXPECT_EQ(log, Log_({"A@4"}));
  EXPECT_FALSE(caller->IsInvoking("A"));
}

TEST_F(SchedulerFixture, RepeatKeepsItsRhythmUntilCancelled) {
  caller->InvokeRepeating("A", 0.5f, 1.0f);
  Frames(12);  // t = 0.25 … 3.0: calls at 0.5, 1.5, 2.5
  EXPECT_EQ(log, Log_({"A@2", "A@6", "A@10"}));
  EXPECT_TRUE(caller->IsInvoking("A"));
  caller->CancelInvoke("A");
  // Two more seconds, long enough for two further calls at this rhythm if the cancel had not
  // worked.
  Frames(8);
  EXPECT_EQ(log.size(), 3u);
  // Without a name the question covers any pending call of the component.
  EXPECT_FALSE(caller->IsInvoking());
}

TEST_F(SchedulerFixture, CancelOneOrAll) {
  caller->Invoke("A", 0.1f);
  caller->Invoke("B", 0.1f);
  caller->CancelInvoke("A");
  EXPECT_FALSE(caller->IsInvoking("A"));
  EXPECT_TRUE(caller->IsInvoking("B"));
  Frames(1);
  EXPECT_EQ(log, Log_({"B@1"}));

  caller->Invoke("A", 0.1f);
  caller->InvokeRepeating("B", 0.1f, 0.1f);
  // Without a name both kinds go, the single call and the repeating one. The log checked below
  // still holds only the entry from the first half.
  caller->CancelInvoke();
  EXPECT_FALSE(caller->IsInvoking());
  Frames(4);
  EXPECT_EQ(log, Log_({"B@1"}));
}

TEST_F(SchedulerFixture, CallScheduledInsideACallRunsNextFrame) {
  caller->Invoke("Again", 0);
  Frames(3);
  EXPECT_EQ(log, Log_({"Again@1", "Again@2", "Again@3"}));
}

TEST_F(SchedulerFixture, SameFrameCallsRunByDueTimeThenSchedulingOrder) {
  caller->Invoke("C", 0.3f);
  caller->Invoke("A", 0.1f);
  caller->Invoke("B", 0.1f);
  // One long frame makes all three due together. C was scheduled first but is due last, at 0.3; A
  // and B tie at 0.1 and keep the order in which they were scheduled.
  Frames(1, 1.0f);
  EXPECT_EQ(log, Log_({"A@1", "B@1", "C@1"}));
}

TEST_F(SchedulerFixture, UnknownNameIsLoggedDisabledStillRunsDestroyedDoesNot) {
  {
    // The error is raised by Invoke itself, not when the call would have been due, and nothing is
    // left pending.
    LogCapture capture;
    caller->Invoke("Missing", 0);
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_NE(capture.lines()[0].text.find("Missing"), std::string::npos);
  }
  EXPECT_FALSE(caller->IsInvoking());

  // Disabling stops the updates of a component but not its scheduled calls.
  caller->SetEnabled(false);
  caller->Invoke("A", 0);
  Frames(1);
  EXPECT_EQ(log, Log_({"A@1"}));

  // Scheduled and then orphaned before a frame could run it. The pending count of zero shows that
  // the entry was removed, not just passed over.
  caller->Invoke("B", 0);
  world.Destroy(caller->object());
  Frames(2);
  EXPECT_EQ(log, Log_({"A@1"}));
  EXPECT_EQ(world.scheduler().pendingCount(), 0);
}

// ---- routines -----------------------------------------------------------------------------

struct Stepper : Behaviour<Stepper> {
  Log_* log = nullptr;
  bool* frameFreed = nullptr;
  // A local of the routine, so its destructor runs when the coroutine's frame is released, whether
  // the routine ran to its end or was stopped while waiting. A null flag is allowed, for steppers
  // that do not watch this.
  struct Guard {
    bool* flag;
    ~Guard() {
      if (flag) *flag = true;
    }
  };
  std::string Now() { return std::to_string(world()->time().frameCount); }
  Routine Waits() {
    Guard guard{frameFreed};
    log->push_back("begin@" + Now());
    co_await WaitSeconds(0);  // at least one frame, even for no time
    log->push_back("zero@" + Now());
    co_await WaitSeconds(1);
    log->push_back("second@" + Now());
    co_await NextFrame();
    log->push_back("next@" + Now());
  }
  // Has no end of its own, so its guard fires only when something stops the routine.
  Routine Forever() {
    Guard guard{frameFreed};
    for (;;) {
      log->push_back("tick@" + Now());
      co_await NextFrame();
    }
  }
  bool gate = false;
  Routine Gated() {
    // The condition reads the member afresh on each check, so setting gate from outside is enough
    // to let the routine go on.
    co_await WaitUntil([this] { return gate; });
    log->push_back("open@" + Now());
  }
};

struct RoutineFixture : ::testing::Test {
  World world;
  Log_ log;
  bool freed = false;
  Stepper* s = nullptr;
  void SetUp() override {
    s = world.Create("S")->AddComponent<Stepper>();
    s->log = &log;
    s->frameFreed = &freed;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(0.25f);
  }
};

TEST_F(RoutineFixture, WaitsResumeInTheSchedulerStepOfLaterFrames) {
  RoutineId id = s->StartRoutine(s->Waits());
  EXPECT_EQ(log, Log_({"begin@0"}));  // runs at once up to the first wait
  // Two frames more than needed, so the checks below see a routine that has ended by itself and
  // been freed.
  Frames(8);
  // zero at frame 1 (t = 0.25); one second later is t = 1.25, frame 5; then the next frame.
  EXPECT_EQ(log, Log_({"begin@0", "zero@1", "second@5", "next@6"}));
  EXPECT_FALSE(world.scheduler().IsRunning(id));
  EXPECT_TRUE(freed);
}

TEST_F(RoutineFixture, StopAndStopAllEndTheRoutineAndFreeIt) {
  RoutineId id = s->StartRoutine(s->Forever());
  Frames(2);
  // Frees the routine within the call; no frame has to pass before the guard has fired.
  s->StopRoutine(id);
  EXPECT_TRUE(freed);
  Frames(2);
  EXPECT_EQ(log, Log_({"tick@0", "tick@1", "tick@2"}));

  // Both routines share this flag, so it proves only that at least one was freed; the running
  // count of zero covers the other.
  freed = false;
  s->StartRoutine(s->Forever());
  s->StartRoutine(s->Forever());
  s->StopAllRoutines();
  EXPECT_EQ(world.scheduler().runningCount(), 0);
  EXPECT_TRUE(freed);
}

TEST_F(RoutineFixture, OwnerDestroyedOrDeactivatedStopsIt) {
  s->StartRoutine(s->Forever());
  // No frame has run yet, so the tick written on starting stays the only one from this stepper.
  world.Destroy(s->object());
  Frames(2);
  EXPECT_EQ(log, Log_({"tick@0"}));
  EXPECT_TRUE(freed);

  auto* other = world.Create("Other")->AddComponent<Stepper>();
  other->log = &log;
  // Two frames have passed by now, so this one begins at tick@2. Deactivating its object ends it
  // before frame 3 could add another tick.
  other->StartRoutine(other->Forever());
  other->object()->SetActive(false);
  Frames(1);
  EXPECT_EQ(log, Log_({"tick@0", "tick@2"}));
  LogCapture capture;
  // The returned id of 0 stands for no routine.
  EXPECT_EQ(other->StartRoutine(other->Forever()), 0u);  // inactive: refused, logged
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(RoutineFixture, WaitUntilChecksEachFrame) {
  s->StartRoutine(s->Gated());
  Frames(3);
  EXPECT_TRUE(log.empty());
  // Opened between frames 3 and 4, so the check in frame 4 is the first to pass. The frame after
  // it shows that the routine does not log again.
  s->gate = true;
  Frames(2);
  EXPECT_EQ(log, Log_({"open@4"}));
}

}  // namespace
