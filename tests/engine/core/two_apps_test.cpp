// Two Apps in one process, stepped in lock-step (two players of a match): each has its own
// objects, log, time and routines, and App::Current() names the one whose frame is running.
#include <gtest/gtest.h>

#include <set>

#include "support/test_app.h"

namespace pw {
namespace {

// Steps pairs of TestApps by hand and checks that frames, logs, clocks, routines and ids do not
// leak from one to the other. Player is the probe: it counts its updates, logs its object's name,
// and clears currentWasMine for good the first time an update runs while another App is current.
// Its WaitASecond sets waited after one second of its own App's time. Maker creates objects from
// inside a frame, so ids are also drawn while the owning App is current.
struct Player : Behaviour {
    std::string who;
    int frames = 0;
    bool currentWasMine = true;
    bool waited = false;
    void Awake() override { Log::Info("awake " + GetGameObject().name); }
    void Update() override {
        ++frames;
        currentWasMine = currentWasMine && App::Current() == &GetApp();
        Log::Info("tick " + GetGameObject().name);
    }
    Routine WaitASecond() {
        co_await Wait(1.0);
        waited = true;
        Log::Info("waited " + GetGameObject().name);
    }
};

TEST(TwoApps, RunInLockStepEachWithItsOwnObjectsLogAndTime) {
    TestApp a;
    TestApp b;
    auto& pa = a.Spawn<Player>("Alice");
    auto& pb = b.Spawn<Player>("Bob");
    EXPECT_EQ(a.LogCount("awake Alice"), 1);
    EXPECT_EQ(b.LogCount("awake Alice"), 0);
    EXPECT_EQ(a.LogCount("awake Bob"), 0);
    pa.StartCoroutine(pa.WaitASecond());
    pb.StartCoroutine(pb.WaitASecond());
    // A time scale of 0 stops b's clock but not its updates: Bob still ticks 90 times while his
    // wait stays pending.
    b.SetTimeScale(0);

    // At 1/60 s a frame, 90 frames make 1.5 s, enough for Alice's wait of 1 s to end.
    for (int i = 0; i < 90; ++i) {
        App* before = App::Current();
        a.Frame();
        EXPECT_EQ(App::Current(), before) << "a frame restores the App that was current";
        b.Frame();
    }
    EXPECT_EQ(pa.frames, 90);
    EXPECT_EQ(pb.frames, 90);
    EXPECT_TRUE(pa.currentWasMine);
    EXPECT_TRUE(pb.currentWasMine);
    EXPECT_EQ(a.LogCount("tick Alice"), 90);
    EXPECT_EQ(a.LogCount("tick Bob"), 0);
    EXPECT_EQ(b.LogCount("tick Bob"), 90);
    EXPECT_EQ(b.LogCount("tick Alice"), 0);

    EXPECT_EQ(a.Find("Bob"), nullptr);
    EXPECT_EQ(b.Find("Alice"), nullptr);
    EXPECT_EQ(a.FindObjectsOfType<Player>().size(), 1u);

    EXPECT_NEAR(a.GetTime().time, 1.5, 1e-3);
    EXPECT_EQ(b.GetTime().time, 0.0) << "one App's pause is its own";
    EXPECT_TRUE(pa.waited);
    EXPECT_FALSE(pb.waited);
    EXPECT_EQ(a.Routines().Count(), 0u);
    EXPECT_EQ(b.Routines().Count(), 1u);
    EXPECT_EQ(a.LogCount("waited Alice"), 1);
}

struct Maker : Behaviour {
    std::vector<uint64_t>* ids = nullptr;
    int madePerFrame = 0;
    void Update() override {
        for (int i = 0; i < madePerFrame; ++i) {
            GameObject& g = GetApp().CreateObject("made");
            ids->push_back(g.InstanceId());
            ids->push_back(g.GetTransform().InstanceId());
            ids->push_back(g.AddComponent<Player>().InstanceId());
        }
    }
};

// Ids are drawn outside frames, while b is current, and inside a's frames, while a is. If creation
// used the current App's counter, a could be given the same id twice.
TEST(TwoApps, IdsComeFromTheOwningAppWhicheverIsCurrent) {
    TestApp a;
    TestApp b;  // b is current from here on, outside frames
    for (int i = 0; i < 50; ++i) b.Spawn<Player>("b");
    std::vector<uint64_t> ids;
    for (int i = 0; i < 50; ++i) {
        auto& p = a.Spawn<Player>("a");
        ids.push_back(p.InstanceId());
        ids.push_back(p.GetGameObject().InstanceId());
        ids.push_back(p.GetTransform().InstanceId());
    }
    auto& maker = a.Spawn<Maker>("maker");
    maker.ids = &ids;
    maker.madePerFrame = 100;
    // The spawns gave 150 ids; 2 frames of 100 objects with 3 ids each add 600, so 750 must
    // differ.
    a.RunFrames(2);
    std::set<uint64_t> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size()) << "an App's ids never repeat";
    EXPECT_EQ(unique.count(0), 0u);
}

TEST(TwoApps, DestroyingOneLeavesTheOther) {
    TestApp a;
    auto& pa = a.Spawn<Player>("Alice");
    {
        TestApp b;
        b.Spawn<Player>("Bob");
        b.RunFrames(3);
    }
    a.RunFrames(3);
    EXPECT_EQ(pa.frames, 3);
    EXPECT_EQ(a.LogCount("tick Alice"), 3);
}

}  // namespace
}  // namespace pw
