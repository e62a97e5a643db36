#include "game/shell/app_setup.h"

#include <cmath>

#include "engine/core/app.h"
#include "engine/services/services_system.h"
#include "game/common/ui_text.h"
#include "game/controls/controls.h"
#include "game/services/analytics_controller.h"

namespace pw {

namespace {
constexpr double kLoadingStepSeconds = 0.33333334;  // a third of a second
constexpr double kLatestDoneSeconds = 10.0;
}  // namespace

AppSetup* AppSetup::Instance() { return InstanceOf<AppSetup>(); }

int64_t AppSetup::PlayTimeMs(double nowSeconds, double startSeconds) {
    double ms = (nowSeconds - startSeconds) * 1000.0;
    if (!std::isfinite(ms)) return 0;
    return static_cast<int64_t>(std::trunc(ms));
}

void AppSetup::SubmitAnalytics(int64_t playTime) {
    AnalyticsController::SendEvent("appEnded", {{"playTime", playTime}}, false);
}

void AppSetup::Awake() {
    App& app = GetApp();
    app.Instances().Set(this);
    startTime_ = app.GetTime().time;
    // The gamepad probe: a pad is in use from boot on when a connected one has a known profile.
    usingGamepad_ = GamepadHelper::GetGamepad(app) != nullptr;
    if (auto* controls = app.GetSystem<ControlsSystem>()) controls->usingGamepad = usingGamepad_;
    AnalyticsController::SendEvent(app, "appStarted", {}, false);
    app.DontDestroyOnLoad(GetTransform().Root().GetGameObject());
}

void AppSetup::Start() {
    // Start-up has nothing left to wait for once the boot scene runs its first frame.
    isInited = true;
    isDone = true;
    StartCoroutine(DoneAtTheLatest());
    // A reference to the text's object picks its first component: take its text element.
    if (loadingText && !loadingText->Type()->FindField("text")) loadingText = FindTextElement(loadingText->GetGameObject());
    // From the first frame on: the text's reference is resolved once the whole scene exists.
    StartCoroutine(LoadingTextRoutine());
}

Routine AppSetup::DoneAtTheLatest() {
    co_await WaitReal(kLatestDoneSeconds);
    isDone = true;
}

Routine AppSetup::LoadingTextRoutine() {
    int dots = 0;
    for (;;) {
        if (!loadingText) co_return;
        dots = (dots + 1) % 3;
        SetElementText(loadingText.Get(), "Loading." + std::string(size_t(dots), '.'));
        co_await Wait(kLoadingStepSeconds);
    }
}

void AppSetup::OnApplicationQuit() {
    if (quitSent_) return;
    quitSent_ = true;
    App::Scope scope(GetApp());
    SubmitAnalytics(PlayTimeMs(GetApp().GetTime().time, startTime_));
}

}  // namespace pw
