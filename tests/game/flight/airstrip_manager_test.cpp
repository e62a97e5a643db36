/*
 * Tests how the airstrip manager places a vehicle on a strip, moves it between take-off spots and
 * counts landings for each strip. The first part uses StripRig, a small hand-built world in which
 * strips call the manager directly without a real landing. The second part flies the shipped
 * Airfield through AirfieldRun, where landings come from the plane touching down. In both, a
 * landing runs from the strip to its counters and stored total, then to the manager's current
 * strip and button, and on to the mode root as a message with the strip's id.
 */
#include <gtest/gtest.h>

#include <vector>

#include "airfield_run.h"
#include "engine/physics/physics.h"
#include "game/flight/flight.h"
#include "support/test_app.h"

namespace pw {
namespace {

// A mode root that records the "Landed" messages it receives.
class LandedProbe : public Behaviour {
public:
    std::vector<int> ids;
    // The type must also be registered with PW_TYPE in the app at hand before a probe is added, as
    // StripRig and the Runway27 test do.
    static void Reflect(TypeBuilder<LandedProbe>& t) { PW_MESSAGE(t, Landed); }
    void Landed(int id) { ids.push_back(id); }
};

// A manager with strips of the given numbers of take-off spots (in the air, 100 m apart), a
// vehicle with a body that gravity does not move, a mode root and the runway-operations button.
struct StripRig {
    TestApp app;
    AirstripManager* manager = nullptr;
    std::vector<LandingStrip*> strips;
    GameObject* vehicle = nullptr;
    Rigidbody* body = nullptr;
    LandedProbe* probe = nullptr;
    GameObject* button = nullptr;

    // The length of the list is the number of strips, and each entry is that strip's number of
    // spots. An empty list gives a manager without strips, and a 0 gives a strip without spots.
    explicit StripRig(std::vector<int> spots) {
        PW_TYPE(app.Types(), LandedProbe);
        button = &app.CreateObject("Land_op_button");
        // The button starts hidden, so a test that finds it active knows that the manager has
        // shown it.
        button->SetActive(false);
        GameObject& m = app.CreateObject("Airstrips");
        manager = &m.AddComponent<AirstripManager>();
        manager->ops_button = button;
        for (size_t i = 0; i < spots.size(); ++i) {
            GameObject& s = app.CreateObject("Strip" + std::to_string(i));
            s.GetTransform().SetPosition({float(i) * 100, 0, 0});
            auto& strip = s.AddComponent<LandingStrip>();
            strip.strip_name = "Strip" + std::to_string(i);
            for (int k = 0; k < spots[i]; ++k) {
                GameObject& spot = app.CreateObject("Spot" + std::to_string(k), &s.GetTransform());
                // Spots lie 10 m apart along the strip and each is turned 90 degrees further than
                // the one before. Spot 1 of strip 2 is at (200, 50, 10) facing 90 degrees, so a
                // placement can be told from its position and from its heading.
                spot.GetTransform().SetLocalPosition({0, 50, float(k) * 10});
                spot.GetTransform().SetLocalRotation(Quaternion::Euler(0, float(k) * 90, 0));
                strip.start_pos.push_back(&spot.GetTransform());
            }
            manager->airstrips.push_back(&strip);
            strips.push_back(&strip);
        }
        vehicle = &app.CreateObject("Vehicle");
        // The start is far from all the spots, so a placement cannot be mistaken for a vehicle
        // that has not moved.
        vehicle->GetTransform().SetPosition({-500, 50, 0});
        // The body sits on a child of the vehicle root. Where() reads this child, so the tests see
        // whether a placement given the root really moves the body.
        GameObject& physics = app.CreateObject("Body", &vehicle->GetTransform());
        body = &physics.AddComponent<Rigidbody>();
        body->useGravity = false;
        physics.AddComponent<BoxCollider>();
        probe = &app.CreateObject("ModeRoot").AddComponent<LandedProbe>();
        manager->gameModeObj = &probe->GetGameObject();
        app.RunFrames(2);
    }
    // The indices are not checked, so callers must name a strip and a spot that the rig was built
    // with.
    Vector3 Spot(int strip, int spot) const { return strips[size_t(strip)]->start_pos[size_t(spot)]->Position(); }
    Vector3 Where() const { return body->GetTransform().Position(); }
};

TEST(AirstripManager, GivesEachStripItsIndexAsId) {
    StripRig rig({1, 2, 3});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.strips[size_t(i)]->id, i);
}

TEST(AirstripManager, APlacementTakesAStripInRangeAndFallsBackToStripZero) {
    // With three strips, 0 to 2 are taken as they are and numbers on either side fall back to
    // strip 0. That is no error: the error count must stay the same.
    struct Case { int strip, used; } cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, 0}, {-7, 0}, {3, 0}, {99, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.strip);
        StripRig rig({2, 2, 2});
        int errors = rig.app.ErrorCount();
        rig.manager->SetStartPosition(c.strip, 1, rig.vehicle, false);
        EXPECT_LT(Vector3::Distance(rig.Where(), rig.Spot(c.used, 1)), 1e-3f);
        EXPECT_LT(Quaternion::Angle(rig.body->GetTransform().Rotation(), Quaternion::Euler(0, 90, 0)), 0.1f);
        EXPECT_EQ(rig.manager->actual_runway_pos, rig.strips[size_t(c.used)]->start_pos);
        EXPECT_EQ(rig.body->Velocity(), Vector3());
        EXPECT_EQ(rig.app.ErrorCount(), errors);
        EXPECT_EQ(rig.app.LogCount("AirstripManager    >>>>> SetStartPosition() <<<<<<"), 1);
    }
}

TEST(AirstripManager, APlacementOnAnotherStripLetsStripZeroCountAgain) {
    StripRig rig({1, 1});
    // The flag is set by hand to stand for a landing already counted. Placing on strip 0 itself
    // keeps it, while placing on strip 1 clears it, so that a later landing on strip 0 counts.
    rig.strips[0]->landed = true;
    rig.manager->SetStartPosition(0, 0, rig.vehicle, false);
    EXPECT_TRUE(rig.strips[0]->landed);
    rig.manager->SetStartPosition(1, 0, rig.vehicle, false);
    EXPECT_FALSE(rig.strips[0]->landed);
}

TEST(AirstripManager, WithoutStripsAPlacementLogsAndMovesNothing) {
    StripRig rig({});
    Vector3 before = rig.Where();
    int errors = rig.app.ErrorCount();
    rig.manager->SetStartPosition(0, 0, rig.vehicle, true);
    rig.manager->SetStartPosition(-1, 0, rig.vehicle, true);
    // Without strips there is nothing to fall back to, so both calls log one error each, the
    // negative index included.
    EXPECT_EQ(rig.app.ErrorCount(), errors + 2);
    EXPECT_EQ(rig.Where(), before);
    EXPECT_EQ(rig.manager->GetStartPosition(0, 0), nullptr);
}

TEST(AirstripManager, ASpotOutsideTheStripOrNoVehicleIsRefusedWithTheErrorLine) {
    const char* line = "AirstripManager    >>>>> MOVE PLANE <<<<<< ERROR    wrong position id or no vehicleRoot ";
    // A spot index is neither wrapped nor cut to the range, unlike a strip index. Three spots
    // allow 0 to 2, so 3 is the first one refused. The last case has a good spot but no vehicle.
    struct Case { int spot; bool vehicle; } cases[] = {{-1, true}, {-100, true}, {3, true}, {50, true}, {0, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.spot);
        StripRig rig({3});
        Vector3 before = rig.Where();
        rig.manager->SetStartPosition(0, c.spot, c.vehicle ? rig.vehicle : nullptr, false);
        EXPECT_EQ(rig.app.LogCount(line), 1);
        EXPECT_EQ(rig.Where(), before);
    }
}

TEST(AirstripManager, RunwayOperationsStepThroughTheSpotsFromTheSecondAfterTheFirstPress) {
    // The index starts at 1 and moves on before it is used. With three spots the first press
    // therefore goes to 2 and then round to 0, 1 and 2; with two spots, 1 + 1 wraps to 0 at once;
    // with one spot it stays at 0.
    struct Case { int spots; std::vector<int> visits; } cases[] = {
        {3, {2, 0, 1, 2}}, {2, {0, 1, 0}}, {1, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spots);
        StripRig rig({c.spots});
        rig.manager->SetStartPosition(0, 0, rig.vehicle, true);
        for (int spot : c.visits) {
            rig.manager->ChangeTakeOffPos();
            EXPECT_LT(Vector3::Distance(rig.Where(), rig.Spot(0, spot)), 1e-3f) << spot;
        }
        rig.manager->TakeOff();  // a take-off starts the round again
        rig.manager->ChangeTakeOffPos();
        EXPECT_LT(Vector3::Distance(rig.Where(), rig.Spot(0, c.visits[0])), 1e-3f);
    }
}

TEST(AirstripManager, OnAStripWithoutSpotsRunwayOperationsChangeNothing) {
    StripRig rig({0});
    // The root is set by hand, because a placement on a strip without spots has no valid spot to
    // accept.
    rig.manager->vehicleRoot = rig.vehicle;
    Vector3 before = rig.Where();
    int errors = rig.app.ErrorCount();
    rig.manager->ChangeTakeOffPos();
    EXPECT_EQ(rig.Where(), before);
    // The index keeps its starting value of 1: with no spots there is nothing to wrap around.
    EXPECT_EQ(rig.manager->actual_take_off_pos, 1);
    EXPECT_EQ(rig.app.ErrorCount(), errors);
}

TEST(AirstripManager, RunwayOperationsOnlyBelowFifteenMetresASecond) {
    // The limit itself is excluded: 14.9 still moves and 15 does not.
    struct Case { float speed; bool moves; } cases[] = {{0, true}, {14.9f, true}, {15, false}, {40, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.speed);
        StripRig rig({3});
        rig.manager->SetStartPosition(0, 0, rig.vehicle, true);
        // The speed is set after the placement, because a placement brings the body to rest.
        rig.body->SetVelocity({0, 0, c.speed});
        EXPECT_EQ(rig.manager->RunwayOpsButtonEnabled(), c.moves);
        rig.manager->ChangeTakeOffPos();
        // No frame runs in between, so the body is either on spot 2 or still on spot 0, 20 m away.
        // Its own speed has not carried it anywhere.
        EXPECT_EQ(Vector3::Distance(rig.Where(), rig.Spot(0, 2)) < 1e-3f, c.moves);
    }
}

TEST(AirstripManager, ALandingCountsOncePerStripUntilATakeOffAndReachesTheMode) {
    StripRig rig({1, 1});
    LandingStrip& a = *rig.strips[0];
    LandingStrip& b = *rig.strips[1];
    a.Landed();
    // The strip stays marked as landed until a take-off, so this second call changes no counter
    // and sends no message.
    a.Landed();  // still standing there
    EXPECT_EQ(a.runway.landing_counter, 1);
    EXPECT_TRUE(rig.button->ActiveSelf()) << "the button is shown after a counted landing";
    a.TakeOff();
    EXPECT_FALSE(rig.button->ActiveSelf()) << "and hidden at take-off";
    b.Landed();
    EXPECT_EQ(b.runway.landing_counter, 1);
    b.Landed();
    a.Landed();  // A was left by a take-off from A: it counts again
    EXPECT_EQ(a.runway.landing_counter, 2);
    // Five calls to Landed give three messages, one for each counted landing, in the order in
    // which they happened.
    EXPECT_EQ(rig.probe->ids, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(rig.manager->actual_runway_pos, a.start_pos) << "the current strip follows the last landing";
    EXPECT_EQ(rig.app.Prefs().GetInt(LandingStrip::TotalKey("", "Strip0")), 2);
    EXPECT_EQ(rig.app.Prefs().GetInt(LandingStrip::TotalKey("", "Strip1")), 1);
    // The landing line carries the counter after it was raised, and the take-off line the counter
    // as it stood then, which was 1.
    EXPECT_EQ(rig.app.LogCount("Airstrip : Strip0 >>>>> PLANE LANDED <<<<<<  landing counter : 2"), 1);
    EXPECT_EQ(rig.app.LogCount("Airstrip : Strip0 >>>>> PLANE TOOK OFF <<<<<<  landing counter : 1"), 1);
}

TEST(AirstripManager, WithoutAModeRootLandingsAreCountedAndNotReported) {
    StripRig rig({1});
    // The probe still exists but the manager no longer points to it, so its list must stay empty
    // while the strip goes on counting.
    rig.manager->gameModeObj = nullptr;
    rig.strips[0]->Landed();
    EXPECT_EQ(rig.strips[0]->runway.landing_counter, 1);
    EXPECT_TRUE(rig.probe->ids.empty());
}

TEST(AirstripManager, APlacementThatMayChangeShowsTheButton) {
    struct Case { bool canChange; bool shown; } cases[] = {{true, true}, {false, false}};
    for (auto c : cases) {
        StripRig rig({2});
        rig.manager->SetStartPosition(0, 0, rig.vehicle, c.canChange);
        EXPECT_EQ(rig.button->ActiveSelf(), c.shown);
        EXPECT_EQ(rig.manager->canChange, c.canChange);
    }
}

TEST(LandingStrip, TheStoredTotalIsReadAtSetUpPerScenarioAndStrip) {
    TestApp app;
    // The total is stored before the strip is created, because the strip reads it once its set-up
    // runs in the frames below.
    app.Prefs().SetInt(LandingStrip::TotalKey("", "North"), 7);
    auto& north = app.Spawn<LandingStrip>("North");
    north.strip_name = "North";
    auto& south = app.Spawn<LandingStrip>("South");
    south.strip_name = "South";
    app.RunFrames(2);
    EXPECT_EQ(north.save_suffix, "_/North_/");
    EXPECT_EQ(north.runway.total_landing_counter, 7);
    EXPECT_EQ(south.runway.total_landing_counter, 0);
    north.Landed();
    // The stored total goes on from 7 to 8, while the counter of this run starts at 0 and reaches
    // 1. The new total is in the preferences as soon as the landing is counted.
    EXPECT_EQ(north.runway.total_landing_counter, 8);
    EXPECT_EQ(north.runway.landing_counter, 1);
    EXPECT_EQ(app.Prefs().GetInt("_/North_/_total_landings"), 8);
    // The key joins scenario and strip name, each followed by the same separator, so strips of one
    // name in two scenarios keep separate totals.
    EXPECT_EQ(LandingStrip::TotalKey("Airfield", "Runway09"), "Airfield_/Runway09_/_total_landings");
}

TEST(LandingStrip, TheMapMarkerIsACopyUnderTheMapFacingUpAndReplacesTheOldOne) {
    StripRig rig({1});
    // Nothing hands this object to the strip or the manager, so the strip has to find it by itself
    // to make it the marker's parent.
    GameObject& map = rig.app.CreateObject("map_gui");
    GameObject& sign = rig.app.CreateObject("Sign");
    sign.SetActive(false);
    rig.manager->airstripMapSetup.runway_signs_preMade = &sign;
    rig.manager->airstripMapSetup.runway_signs_offset = {0, 0, 10};
    LandingStrip& strip = *rig.strips[0];
    strip.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    strip.SetupMapRunwayArrows();
    // The Ref turns empty once its object is destroyed, which is what the test asks at the end.
    // The plain pointer beside it must not be used after the second set-up.
    Ref<GameObject> firstRef = strip.map_runway_arrows;
    GameObject* first = firstRef.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().Parent(), &map.GetTransform());
    EXPECT_EQ(first->GetTransform().LocalScale(), (Vector3{0.45f, 0.45f, 0.45f}));
    Vector3 e = first->GetTransform().EulerAngles();
    // Euler angles may come back as 270 instead of -90. DeltaAngle treats the two as equal, where
    // a plain difference would be 360.
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, -90), 0, 0.1f);
    strip.SetupMapRunwayArrows();
    // A frame is run so that the removal of the old marker has taken effect before the Ref is
    // asked.
    rig.app.RunFrames(1);
    EXPECT_FALSE(firstRef) << "the old marker is gone";
    EXPECT_TRUE(strip.map_runway_arrows);
}

// ---- on the shipped Airfield ----

AirstripManager* Manager(AirfieldRun& run) { return run.app->FindObjectOfType<AirstripManager>(); }

TEST(AirstripManager, TheAirfieldHasItsStripsWithSpotsTaggedSurfacesAndAWaterStripOverWater) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    AirstripManager* m = Manager(run);
    ASSERT_NE(m, nullptr);
    // This has to be a fatal check, because the lines below index the list up to 3.
    ASSERT_EQ(m->airstrips.size(), 4u);
    EXPECT_EQ(run.sc->airstripManager.Get(), m);
    const char* names[] = {"Runway09", "Runway27", "WaterStrip", "GrassStrip"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        LandingStrip* s = m->airstrips[size_t(i)].Get();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->id, i);
        EXPECT_EQ(s->strip_name, names[i]);
        EXPECT_GE(s->start_pos.size(), 2u);
        for (auto& p : s->start_pos) EXPECT_TRUE(p);
        EXPECT_TRUE(s->GetGameObject().GetComponent<Collider>());
        EXPECT_EQ(s->save_suffix, std::string("Airfield_/") + names[i] + "_/");
    }
    EXPECT_EQ(run.sc->waterAirstrip, 2);
    LandingStrip* water = m->airstrips[2].Get();
    EXPECT_TRUE(water->CompareTag("Landing_zone_water"));
    // The water strip's collider is a trigger, so it reports the plane without holding it up.
    EXPECT_TRUE(water->GetGameObject().GetComponent<Collider>()->isTrigger);
    for (int i : {0, 1, 3}) EXPECT_TRUE(m->airstrips[size_t(i)]->CompareTag("LandingZone_plane")) << i;
    // The water strip lies inside a water volume, at the same surface.
    GameObject* lake = run.app->Find("World/Lake/Water");
    ASSERT_NE(lake, nullptr);
    EXPECT_TRUE(lake->CompareTag("Water"));
    Bounds wb = lake->GetComponent<Collider>()->GetBounds(), sb = water->GetGameObject().GetComponent<Collider>()->GetBounds();
    // The corners are drawn in by 1 cm because the two boxes share their top face, where rounding
    // could put a corner just outside. The shared height is checked on its own in the next line.
    EXPECT_TRUE(wb.Contains(sb.min() + Vector3{0.01f, 0.01f, 0.01f}) && wb.Contains(sb.max() - Vector3{0.01f, 0.01f, 0.01f}));
    EXPECT_NEAR(wb.max().y, sb.max().y, 1e-3f);
}

TEST(AirstripManager, TheCubStartsOnRunway09sFirstSpotWhereItsLandingCountsOnce) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    AirstripManager* m = Manager(run);
    Vector3 spot = m->airstrips[0]->start_pos[0]->Position();
    // Height is left out, since the plane's origin need not lie at the height of the spot.
    EXPECT_LT((Vector3{run.start.x - spot.x, 0, run.start.z - spot.z}).Magnitude(), 0.5f);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.plane->landed; }, 60 * 5, "the landing at the start"));
    // Three more seconds of standing on the strip must add nothing to the counter, the log or the
    // stored total.
    run.app->RunFor(3);
    EXPECT_EQ(m->airstrips[0]->runway.landing_counter, 1);
    EXPECT_EQ(run.app->LogCount("Airstrip : Runway09 >>>>> PLANE LANDED <<<<<<"), 1);
    EXPECT_EQ(run.app->Prefs().GetInt("Airfield_/Runway09_/_total_landings"), 1);
}

TEST(AirstripManager, OnTheAirfieldRunwayOperationsMoveTheSlowCubToTheNextSpotAndAlignIt) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    AirstripManager* m = Manager(run);
    run.app->RunFor(1);
    Transform& body = run.plane->GetTransform();
    // Runway09 behaves like the three-spot strip in the rig: the plane starts on spot 0, the first
    // press goes to 2, and the round then continues from 0.
    struct Step { int spot; } steps[] = {{2}, {0}, {1}, {2}};
    for (auto s : steps) {
        SCOPED_TRACE(s.spot);
        m->ChangeTakeOffPos();
        Transform* spot = m->airstrips[0]->start_pos[size_t(s.spot)].Get();
        EXPECT_LT(Vector3::Distance(body.Position(), spot->Position()), 0.01f);
        // kinematicTime is a point in time and not a duration, so it is compared with the current
        // time plus almost three seconds.
        EXPECT_GT(run.plane->kinematicTime, float(run.app->GetTime().time) + 2.9f) << "three seconds of alignment";
        EXPECT_LT(Quaternion::Angle(run.plane->runwayRotation, spot->Rotation()), 0.1f);
        // Two seconds are less than the three of the alignment, so the plane is still being held
        // when the next press comes.
        run.app->RunFor(2);
        EXPECT_LT(Vector3::Distance(body.Position(), spot->Position()), 0.5f) << "it stays parked there";
        EXPECT_TRUE(body.Position().IsFinite());
    }
    Vector3 here = body.Position();
    // The last move left the body held in place. It has to be freed before it can take a speed,
    // here 16 m/s and so just above the limit of 15.
    run.plane->GetComponent<Rigidbody>()->isKinematic = false;
    run.plane->GetComponent<Rigidbody>()->SetVelocity(body.Forward() * 16);
    m->ChangeTakeOffPos();
    EXPECT_LT(Vector3::Distance(body.Position(), here), 0.5f) << "not at 16 m/s";
}

// Full throttle with the stick pulled until it is 5 m up, then the stick centred.
void TakeOffAndClimb(AirfieldRun& run) {
    Transform& body = run.plane->GetTransform();
    Vector3 start = body.Position();
    run.input->thrust_input = 1;
    run.input->elevator_input = -0.5f;
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return body.Position().y > start.y + 5; }, 60 * 60, "climbing 5 m"));
    // With the stick centred the plane stops being pulled up, so the caller gets it back climbing
    // without a growing pitch.
    run.input->elevator_input = 0;
}

// Puts the plane 4 m over the first spot of strip `strip`, gliding along the strip at 12 m/s
// with the throttle closed, and runs until it has landed.
void GlideOnto(AirfieldRun& run, int strip, float height = 4) {
    Transform* spot = Manager(run)->airstrips[size_t(strip)]->start_pos[0].Get();
    Transform& body = run.plane->GetTransform();
    Rigidbody* rb = run.plane->GetComponent<Rigidbody>();
    run.input->thrust_input = 0;
    run.input->elevator_input = 0;
    // Just the spot's heading is used, so the plane starts level even if the spot itself is
    // tilted.
    Quaternion heading = Quaternion::Euler(0, spot->EulerAngles().y, 0);
    // The plane is set 30 m back from the spot along the heading. At 12 m/s it would pass over the
    // spot after 2.5 s, which leaves it room to sink from the given height and touch down on the
    // strip.
    rb->SetPosition(spot->Position() + Vector3{0, height, 0} - heading * Vector3{0, 0, 30});
    rb->SetRotation(heading);
    rb->SetVelocity(heading * Vector3{0, 0, 12});
    rb->SetAngularVelocity({});
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.plane->landed; }, 60 * 40, "the landing"));
    EXPECT_TRUE(body.Position().IsFinite());
}

TEST(AirstripManager, ALandingOnRunway27AfterATakeOffFromRunway09IsCountedThereAndReported) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    PW_TYPE(run.app->Types(), LandedProbe);
    AirstripManager* m = Manager(run);
    auto& probe = run.app->CreateObject("ModeRoot").AddComponent<LandedProbe>();
    m->gameModeObj = &probe.GetGameObject();
    ASSERT_NE(m->ops_button.Get(), nullptr) << "the HUD's runway-operations button";
    GameObject& button = *m->ops_button;
    // The landing at the start, counted during the countdown, before this mode root was set.
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.plane->landed; }, 60 * 5, "the landing at the start"));
    ASSERT_NO_FATAL_FAILURE(TakeOffAndClimb(run));
    // The strip has to see the take-off before the plane is moved to the other runway, as the
    // checks on the log line and the hidden button follow straight after.
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return !run.plane->landed; }, 60 * 5, "the take-off"));
    EXPECT_EQ(run.app->LogCount("Airstrip : Runway09 >>>>> PLANE TOOK OFF <<<<<<"), 1);
    EXPECT_FALSE(button.ActiveSelf()) << "the button is hidden at take-off";
    ASSERT_NO_FATAL_FAILURE(GlideOnto(run, 1));
    EXPECT_EQ(m->airstrips[1]->runway.landing_counter, 1);
    // Runway09 keeps the one landing from the start; touching down on Runway27 does not raise it.
    EXPECT_EQ(m->airstrips[0]->runway.landing_counter, 1);
    EXPECT_EQ(probe.ids, (std::vector<int>{1}));
    EXPECT_TRUE(button.ActiveSelf()) << "and shown after the counted landing";
    EXPECT_EQ(run.app->Prefs().GetInt("Airfield_/Runway27_/_total_landings"), 1);
    EXPECT_EQ(m->actual_runway_pos, m->airstrips[1]->start_pos);
    run.app->RunFor(3);
    EXPECT_EQ(m->airstrips[1]->runway.landing_counter, 1) << "standing there counts nothing more";
}

// The directly started Airfield flies its carrier's Trainer: the template is made water-capable
// (or not) before the scene controller copies it.
TEST(AirstripManager, TheSceneControllerStartsAWaterCapablePlaneOnTheWaterStripWhenAsked) {
    // The water strip is taken when the plane can land on water and is either bound to it or asked
    // to start there. Asking alone is not enough, as the second case shows. The index is then used
    // as given, so 3 leads to strip 3, while -1 and 9 match no strip and end on strip 0.
    struct Case { bool canLandOnWater, waterOnly, water_start_selected; int waterAirstrip, strip; } cases[] = {
        {false, false, false, 2, 0}, {false, false, true, 2, 0}, {true, false, false, 2, 0},
        {true, false, true, 2, 2}, {true, true, false, 2, 2}, {true, true, false, 3, 3},
        {true, true, false, -1, 0}, {true, true, false, 9, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.canLandOnWater << c.waterOnly << c.water_start_selected << " " << c.waterAirstrip);
        auto app = MakeGameApp();
        GameObject* tmpl = app->GetResources().Load<GameObject>("Vehicles/Trainer");
        ASSERT_NE(tmpl, nullptr);
        auto* templ = tmpl->GetComponentInChildren<PlaneController>(true);
        ASSERT_NE(templ, nullptr);
        templ->canLandOnWater = c.canLandOnWater;
        templ->waterOnly = c.waterOnly;
        ASSERT_TRUE(app->LoadSceneNow("Airfield"));
        auto* sc = app->FindObjectOfType<SceneController_game>();
        ASSERT_NE(sc, nullptr);
        // Both fields are set after the scene is loaded and before the plane's set-up, which is
        // when the start strip is chosen. Setting them later would leave the plane on the strip
        // already picked.
        sc->water_start_selected = c.water_start_selected;
        sc->waterAirstrip = c.waterAirstrip;
        ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->vehicle_ready && sc->start0; }, 600, "the plane's set-up"));
        app->RunFrames(2);
        auto* m = app->FindObjectOfType<AirstripManager>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->actual_runway_pos, m->airstrips[size_t(c.strip)]->start_pos);
        Vector3 spot = m->airstrips[size_t(c.strip)]->start_pos[0]->Position();
        Vector3 at = app->FindObjectOfType<PlaneController>()->GetTransform().Position();
        EXPECT_LT((Vector3{at.x - spot.x, 0, at.z - spot.z}).Magnitude(), 0.5f);
        // The flags were changed on the loaded template and not on a copy, so they are put back
        // before the next case.
        templ->canLandOnWater = templ->waterOnly = false;
    }
}

TEST(PlaneGround, ABrakedCubStopsWithinABoundedDistance) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    run.app->RunFor(1);
    Rigidbody* rb = run.plane->GetComponent<Rigidbody>();
    Transform& body = run.plane->GetTransform();
    // The plane may still be held from its placement on the strip, and a held body would not roll
    // with the speed given below.
    rb->isKinematic = false;
    run.app->RunFrames(1);
    Vector3 from = body.Position();
    rb->SetVelocity(body.Forward() * 10);
    run.input->thrust_input = 0;
    // A few frames let the wheels meet the ground and the closed throttle bring on the brake
    // before both are checked.
    run.app->RunFrames(3);
    EXPECT_TRUE(run.plane->grounded);
    EXPECT_GT(run.plane->brake, 0);
    // The wait ends below 0.1 m/s and not at exactly 0, so the parked position is taken while a
    // trace of speed may remain. The 5 cm allowed at the end leaves room for it.
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.plane->actual_speed < 0.1f; }, 60 * 10, "stopping"));
    // 10 m/s at 4.8 m/s^2 is about 10 m; rolling friction only would take far longer.
    EXPECT_LT(Vector3::Distance(body.Position(), from), 16.0f);
    Vector3 stopped = body.Position();
    run.app->RunFor(5);
    EXPECT_LT(Vector3::Distance(body.Position(), stopped), 0.05f) << "parked, it does not creep";
}

}  // namespace
}  // namespace pw
