/*
 * Checks the two info panels of the HUD, the in-game one and the lesson one: paging through their
 * next buttons, and how text and pictures are filled in by UpdatePanel and removed by ClearPanel.
 * The paging test sends taps through the input system and counts the NextInfo messages on a probe
 * object set as the panel's control_obj. The text tests work on a scene loaded up to start0 and
 * compute the expected line breaks from each panel's own width, so they follow the scene's
 * settings.
 */
#include "game/hud/in_game_info_window.h"

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/render/text_mesh.h"
#include "game/common/text_handler.h"
#include "game/hud/info_window.h"
#include "hud_rig.h"

namespace pw {
namespace {

// Stands in for the object that turns the pages, counting the NextInfo messages that arrive by
// name.
struct NextInfoProbe : Behaviour {
    int nexts = 0;
    void NextInfo() { ++nexts; }
    static void Reflect(TypeBuilder<NextInfoProbe>& t) { PW_MESSAGE(t, NextInfo); }
};

TEST(InfoWindows, TapsOnTheNextButtonsSendNextInfoAtMostOncePerCooldownAlsoWhilePaused) {
    struct Case {
        const char* button;
        bool lesson;
        double cooldown;  // seconds of real time
    } cases[] = {{"InfoNextButton", false, 0.3}, {"LessonNextButton", true, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        HudRig r;
        ASSERT_TRUE(r.Started());
        auto& control = r.app->Spawn<NextInfoProbe>("Pages");
        GameObject* window = nullptr;
        if (c.lesson) {
            r.gui->infoWindow->control_obj = &control.GetGameObject();
            window = &r.gui->infoWindow->GetGameObject();
        } else {
            r.gui->inGameInfo->control_obj = &control.GetGameObject();
            window = &r.gui->inGameInfo->GetGameObject();
        }
        window->SetActive(true);
        // With the time scale at 0, a cool-down on game time would never run out and the last tap
        // would be lost.
        r.windows->PauseGame();  // the cool-downs run on real time
        auto* input = r.app->GetSystem<InputSystem>();
        input->Tap(c.button);
        // Three frames, about 0.05 s, let the tap pass through while staying well inside even the
        // shorter cool-down of 0.3 s.
        r.app->RunFrames(3);
        EXPECT_EQ(control.nexts, 1) << "one tap (a finger end and a pointer release) is one page";
        input->Tap(c.button);
        r.app->RunFrames(3);
        EXPECT_EQ(control.nexts, 1) << "a second tap within the cool-down";
        // The frames already run come on top of this full wait, so the cool-down is surely over.
        r.app->RunFor(c.cooldown);
        input->Tap(c.button);
        r.app->RunFrames(3);
        EXPECT_EQ(control.nexts, 2);
    }
}

TEST(InGameInfoWindow, WithoutAControllingObjectNextDoesNothing) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    InGameInfoWindow* w = r.gui->inGameInfo.Get();
    ASSERT_NE(w, nullptr);
    w->control_obj = nullptr;
    w->MyNext();
    EXPECT_EQ(w->next_stop_time, 0.0f) << "no cool-down started";
}

TEST(InGameInfoWindow, WrapsALongContentAndAMissingTitleKeepsTheTitle) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    InGameInfoWindow* w = r.gui->inGameInfo.Get();
    ASSERT_TRUE(w && w->title && w->content);
    // Five characters over the width with a single space at index 10, so the text has to be
    // broken.
    std::string longText(size_t(w->content_length) + 5, 'a');
    longText[10] = ' ';
    w->UpdatePanel(SimpleInfo{"TRACK 1", longText});
    EXPECT_EQ(w->title->text, "TRACK 1");
    EXPECT_EQ(w->content->text, TextHandler::Wrap(longText, w->content_length, 0));
    // An empty title leaves the old one standing; ClearPanel below does empty it.
    w->UpdatePanel("", "short");
    EXPECT_EQ(w->title->text, "TRACK 1");
    EXPECT_EQ(w->content->text, "short");
    w->ClearPanel();
    EXPECT_EQ(w->title->text, "");
    EXPECT_EQ(w->content->text, "");
}

TEST(InfoWindow, LinesFillTheSlotsInOrderExtraTextsAreDroppedAndPicturesComeAndGo) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    InfoWindow* w = r.gui->infoWindow.Get();
    ASSERT_TRUE(w && w->title);
    ASSERT_EQ(w->content_txt.size(), 4u);
    ASSERT_EQ(w->content_img.size(), 2u);
    w->GetGameObject().SetActive(true);
    GameObject& picture = r.app->CreateTemplate("Picture");
    // The numbers are zero-based slots: with two picture slots, 1 is the last one and 5 lies
    // outside.
    std::vector<ContentImage> pictures = {{1, &picture}, {5, &picture}};  // a slot that is not there is skipped

    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> shown;
    } cases[] = {
        {{"one", "two", "three", "four", "five", "six"}, {"one", "two", "three", "four"}},
        {{"one"}, {"one", "", "", ""}},
        {{}, {"", "", "", ""}},
    };
    // One panel serves the three cases in turn, so lines left over from a longer case would show
    // up in a shorter one.
    for (const Case& c : cases) {
        w->UpdatePanel("LESSON", c.lines, &pictures);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(w->content_txt[i]->text, c.shown[i]) << i;
        EXPECT_EQ(w->title->text, "LESSON");
        ASSERT_TRUE(w->content_img[1].instantiated_obj);
        GameObject* shown = w->content_img[1].instantiated_obj.Get();
        EXPECT_EQ(shown->GetTransform().Parent(), &w->GetTransform());
        EXPECT_NEAR(Vector3::Distance(shown->GetTransform().Position(), w->content_img[1].holder->Position()), 0.0f, 1e-4f);
        EXPECT_FALSE(w->content_img[0].instantiated_obj);
        w->ClearPanel();
        // The picture's removal is given a frame to take effect.
        r.app->RunFrames(1);
        EXPECT_FALSE(w->content_img[1].instantiated_obj) << "cleared pages leave no picture";
        EXPECT_EQ(w->title->text, "");
    }
    std::string longLine(size_t(w->content_length) + 10, 'b');
    longLine[20] = ' ';
    // A null picture list is accepted, and a title that is too wide is wrapped as well.
    w->UpdatePanel("A TITLE LONGER THAN THE TITLE WIDTH OF THE WINDOW", {longLine}, nullptr);
    EXPECT_EQ(w->content_txt[0]->text, TextHandler::Wrap(longLine, w->content_length, 0));
    EXPECT_NE(w->title->text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace pw
