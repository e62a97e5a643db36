// The hit convention: a "Hit" carries a Damage record or a bare amount, and on the struck object
// only the receivers of that kind run.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/combat/damage.h"
#include "game/combat/debug_weapon_collider.h"
#include "game/game_test_app.h"

namespace pw {
namespace {

// Answers the record form of the message; keeping the last value lets the test see that the fields
// arrive unchanged.
struct RecordReceiver : Behaviour {
    int records = 0;
    Damage last;
    void Hit(const Damage& d) { ++records; last = d; }
    static void Reflect(TypeBuilder<RecordReceiver>& t) { PW_MESSAGE(t, Hit); }
};

// Its counterpart for the bare amount, under the same message name.
struct AmountReceiver : Behaviour {
    int amounts = 0;
    float last = 0;
    void Hit(float d) { ++amounts; last = d; }
    static void Reflect(TypeBuilder<AmountReceiver>& t) { PW_MESSAGE(t, Hit); }
};

// Registers two methods under the one name "Hit", so the type of the value sent is all that can
// choose between them. A record must raise records and leave amounts at 0, and the reverse.
struct BothReceiver : Behaviour {
    int records = 0, amounts = 0;
    void HitRecord(const Damage&) { ++records; }
    void HitAmount(float) { ++amounts; }
    static void Reflect(TypeBuilder<BothReceiver>& t) {
        t.Message("Hit", &BothReceiver::HitRecord);
        t.Message("Hit", &BothReceiver::HitAmount);
    }
};

// One kind of value with the run counts expected from the three receivers, which all sit on the
// same object.
struct HitCase {
    const char* what;
    bool record;   // a Damage record, else a bare amount
    int recordRuns, amountRuns, bothRecordRuns, bothAmountRuns;
};

class HitConvention : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitConvention, OnlyTheReceiversOfTheValuesKindRun) {
    const HitCase& c = GetParam();
    auto app = MakeGameApp();
    GameObject& target = app->CreateObject("Struck");
    auto& rec = target.AddComponent<RecordReceiver>();
    auto& amt = target.AddComponent<AmountReceiver>();
    auto& both = target.AddComponent<BothReceiver>();
    // Has no receiver at all; hits sent to it must pass without an error being logged.
    GameObject& bare = app->CreateObject("NoReceivers");

    if (c.record) {
        SendHit(target, Damage(3, 25.5f, Vector3(0, 1, 0), Vector3(1, 2, 3)));
        SendHit(bare, Damage(7.f));
    } else {
        SendHit(target, 12.5f);
        SendHit(bare, 12.5f);
    }
    EXPECT_EQ(rec.records, c.recordRuns);
    EXPECT_EQ(amt.amounts, c.amountRuns);
    EXPECT_EQ(both.records, c.bothRecordRuns);
    EXPECT_EQ(both.amounts, c.bothAmountRuns);
    if (c.record) {
        EXPECT_EQ(rec.last.player_id, 3);
        EXPECT_FLOAT_EQ(rec.last.damage, 25.5f);
        EXPECT_EQ(rec.last.hit_point, Vector3(1, 2, 3));
    } else {
        EXPECT_FLOAT_EQ(amt.last, 12.5f);
    }
    EXPECT_EQ(app->ErrorCount(), 0) << "a hit nobody answers is dropped silently";
}

// GoogleTest builds the test names from these strings, so they must be unique and hold no spaces
// or punctuation. The record row reads 1, 0, 1, 0: the record receiver and the record half of the
// double one run, the amount sides stay still.
INSTANTIATE_TEST_SUITE_P(Kinds, HitConvention,
                         ::testing::Values(HitCase{"record", true, 1, 0, 1, 0},
                                           HitCase{"amount", false, 0, 1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(HitConvention, TheAmountOnlyRecordLeavesShooterNormalAndPointZero) {
    Damage d(40.f);
    EXPECT_EQ(d.player_id, 0);
    EXPECT_FLOAT_EQ(d.damage, 40.f);
    EXPECT_EQ(d.hit_normal, Vector3());
    EXPECT_EQ(d.hit_point, Vector3());
}

// The record has to go first: HasLog searches what was logged so far, so an earlier amount hit
// would make the absence check fail.
TEST(HitConvention, TheDebugColliderLogsAmountHitsAndIgnoresRecords) {
    auto app = MakeGameApp();
    GameObject& sink = app->CreateObject("Sink");
    sink.AddComponent<DebugWeaponCollider>();
    SendHit(sink, Damage(1, 9.f, Vector3(), Vector3()));
    EXPECT_FALSE(app->HasLog("DebugWeaponCollider.Hit"));
    SendHit(sink, 9.f);
    EXPECT_TRUE(app->HasLog("DebugWeaponCollider.Hit(dmg = 9)"));
}

}  // namespace
}  // namespace pw
