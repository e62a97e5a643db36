/*
 * Checks three helpers of the HUD: text fitting in the black panel, the sharing of click sources,
 * and the swapping of view textures on pause. The panel and click tests load the HUD through
 * HudRig and read what its components hold after each call. The texture test needs no scene: it
 * builds one object with in-memory materials and its own resource loader, then drives it with
 * PauseGame and UnPauseGame messages.
 */
#include "game/hud/black_panel.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture2d.h"
#include "game/common/text_handler.h"
#include "game/hud/gui_texture_loader.h"
#include "hud_rig.h"

namespace pw {
namespace {

TEST(BlackPanel, ContentOfExactlyTheLineLengthIsNotWrappedOneMoreIs) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    BlackPanel* p = r.gui->blackPanelController.Get();
    ASSERT_NE(p, nullptr);
    // Small limits put the boundary inside short strings: 5 letters, a space and 4 letters make 10
    // and stay whole, while one letter more gets wrapped.
    p->line_length = 10;
    p->title_length = 8;
    const std::string exact = "abcde fghi";   // 10 characters
    const std::string longer = "abcde fghij"; // 11
    p->UpdatePanel("TITLE", exact);
    EXPECT_EQ(p->ContentShown(), exact);
    EXPECT_EQ(p->content->text, exact);
    EXPECT_EQ(p->Title2Shown(), "");
    // With three arguments the middle one fills the second title, which the two-argument call
    // above leaves empty.
    p->UpdatePanel("A LONG TITLE", "TRACK", longer);
    EXPECT_EQ(p->ContentShown(), TextHandler::Wrap(longer, 10, 0));
    EXPECT_NE(p->ContentShown(), longer);
    EXPECT_EQ(p->title->text, TextHandler::Wrap("A LONG TITLE", 8, 0));
    EXPECT_EQ(p->title2->text, "TRACK");
}

TEST(Gui_Audio_Controller, ClicksTakeAFreeSourceAndAThirdIsDropped) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    auto* clicks = r.app->Instances().Get<Gui_Audio_Controller>().Get();
    ASSERT_NE(clicks, nullptr);
    ASSERT_EQ(clicks->audio_sources.size(), 2u);
    AudioSource* a = clicks->audio_sources[0].Get();
    AudioSource* b = clicks->audio_sources[1].Get();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(&a->GetGameObject(), r.app->Find("AudioSource_1"));
    clicks->PlaySound(0);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    // No frame has run since the first click, so its source is still busy and this one has to go
    // to the other.
    clicks->PlaySound(0);
    EXPECT_TRUE(b->IsPlaying());
    float at = a->GetTime(), bt = b->GetTime();
    clicks->PlaySound(0);  // both busy: not heard, and neither source restarts
    EXPECT_EQ(a->GetTime(), at);
    EXPECT_EQ(b->GetTime(), bt);
    clicks->PlaySound(9);  // no such clip
}

TEST(Gui_Audio_Controller, AButtonPressClicks) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    auto* clicks = r.app->Instances().Get<Gui_Audio_Controller>().Get();
    ASSERT_NE(clicks, nullptr);
    // The message goes straight to the button, bypassing the touch input, so only the link from
    // button to sound is covered.
    r.app->Find("StartButton")->SendMessage("FingerEnd");
    EXPECT_TRUE(clicks->audio_sources[0]->IsPlaying());
}

TEST(GuiTextureLoader, OnlyTheShownViewKeepsItsTextureAndAMissingOneLeavesNone) {
    TestApp app;
    Texture2D gameTex(2, 2), pausedTex(2, 2);
    // Paths other than these two yield null, which is what makes "Gui/nothing" a failed load
    // further down.
    app.GetResources().AddLoader([&](App&, const std::string& path) -> Object* {
        if (path == "Gui/game") return &gameTex;
        if (path == "Gui/paused") return &pausedTex;
        return nullptr;
    });
    Material gameView, pausedView;
    gameView.mainTexture = &gameTex;
    GameObject& g = app.CreateObject("Vehicle");
    auto& loader = g.AddComponent<GuiTextureLoader>();
    loader.mats = {{&gameView, "Gui/game"}, {&pausedView, "Gui/paused"}};
    g.SendMessage("PauseGame");
    EXPECT_EQ(gameView.mainTexture.Get(), nullptr);
    EXPECT_EQ(pausedView.mainTexture.Get(), &pausedTex);
    g.SendMessage("UnPauseGame");
    EXPECT_EQ(gameView.mainTexture.Get(), &gameTex);
    EXPECT_EQ(pausedView.mainTexture.Get(), nullptr);
    // The game's texture is let go even when the paused one can't be loaded, so both views end up
    // empty.
    loader.mats[1].text_res = "Gui/nothing";
    g.SendMessage("PauseGame");
    EXPECT_EQ(pausedView.mainTexture.Get(), nullptr);
    EXPECT_EQ(gameView.mainTexture.Get(), nullptr);
    loader.mats.resize(1);  // a list too short: the missing entry is skipped
    g.SendMessage("UnPauseGame");
    EXPECT_EQ(gameView.mainTexture.Get(), &gameTex);
}

}  // namespace
}  // namespace pw
