// The visual body on screen: the shipped Airfield drawn by the desktop backend (SDL's offscreen
// driver and Mesa's software renderer; without a GL 3.3 core context the test skips).
#if PROPWASH_DESKTOP

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bench/airfield_flight.h"
#include "bench/offscreen_drivers.h"
#include "engine/render/render.h"
#include "engine/render/texture2d.h"
#include "game/flight/plane_controller.h"
#include "support/test_app.h"

namespace pw {
namespace {

// The Cub's yellow, lit or in shade, and nothing of the grass, the sky or the runway.
bool CubYellow(Color c) { return c.r > 0.35f && c.g > 0.25f && c.b < 0.5f * c.g && c.r > 1.1f * c.b + 0.2f; }

// Pixels of the saved screenshot within [x0, x1) x [y0, y1) (fractions of the picture) that pass.
int CountIn(const Texture2D& picture, float x0, float x1, float y0, float y1, bool (*pass)(Color)) {
    int n = 0;
    for (int y = int(y0 * float(picture.Height())); y < int(y1 * float(picture.Height())); ++y)
        for (int x = int(x0 * float(picture.Width())); x < int(x1 * float(picture.Width())); ++x)
            n += pass(picture.GetPixel(x, y));
    return n;
}

std::unique_ptr<Texture2D> Screenshot(DesktopBackend& desktop, const std::string& name) {
    std::string file = TempDir() + "/" + name + ".png", error;
    if (!desktop.SaveScreenshot(file)) return nullptr;
    auto picture = LoadTexture2DFile(file, name, error);
    EXPECT_TRUE(picture) << error;
    return picture;
}

TEST(PlaneVisualBody, AfterATakeOffTheFollowCameraShowsThePlane) {
    OffscreenDriversScope drivers;
    App app(BenchAppOptions());
    RegisterEngineModules(app);
    GetRenderSystem(app)->GetScreen().SetResolution(320, 240, false);
    std::string why;
    DesktopBackend* desktop = OpenOffscreenDesktop(app, why);
    if (!desktop) GTEST_SKIP() << "no GL 3.3 core context: " << why;
    RegisterGame(app);
    // From the menu onto the runway, full throttle with a little up elevator, one second on.
    ASSERT_TRUE(StartAirfieldFlight(app, why)) << why;
    auto* sc = app.FindObjectOfType<SceneController_game>();
    auto* plane = app.FindObjectOfType<PlaneController>();
    ASSERT_TRUE(sc && plane && sc->smoothedTarget);
    Transform& body = plane->GetTransform();
    float ground = body.Position().y;
    int frames = 0;
    while (body.Position().y < ground + 3 && frames++ < 60 * 30) app.Frame();
    ASSERT_GT(body.Position().y, ground + 3) << "it took off";
    app.RunFrames(30);

    auto shot = Screenshot(*desktop, "take_off");
    ASSERT_TRUE(shot);
    int centre = CountIn(*shot, 0.3f, 0.7f, 0.25f, 0.75f, CubYellow);
    int edges = CountIn(*shot, 0, 1, 0, 0.1f, CubYellow) + CountIn(*shot, 0, 1, 0.9f, 1, CubYellow) +
                CountIn(*shot, 0, 0.1f, 0, 1, CubYellow) + CountIn(*shot, 0.9f, 1, 0, 1, CubYellow);
    EXPECT_GT(centre, 150) << "the plane in the middle of the follow view";
    EXPECT_LT(edges, centre / 10) << "and not spread over the picture";

    // The same view with the visual body's meshes hidden: the yellow was the plane.
    for (Transform* child : sc->smoothedTarget->Children()) child->GetGameObject().SetActive(false);
    app.Frame();
    auto without = Screenshot(*desktop, "take_off_hidden");
    ASSERT_TRUE(without);
    EXPECT_LT(CountIn(*without, 0.3f, 0.7f, 0.25f, 0.75f, CubYellow), centre / 10);
}

}  // namespace
}  // namespace pw

#endif  // PROPWASH_DESKTOP
