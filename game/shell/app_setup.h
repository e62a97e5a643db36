// AppSetup: the first boot object of the boot scene, kept until the application quits. It records the start time (scaled game clock), probes for a gamepad into the shared
// usingGamepad flag of the controls, animates the "Loading." text, sends
// "appStarted", raises isDone once start-up is done (at the latest 10 s after it was created), and
// at quit sends "appEnded" with the play time in milliseconds as a 64-bit number.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class AppSetup final : public Behaviour {
public:
    bool isInited = false;
    bool isDone = false;
    Ref<GameObject> loadingTextCanvas;
    Ref<Component> loadingText;  // a text element
    std::string debug;

    static void Reflect(TypeBuilder<AppSetup>& t) {
        PW_FIELD(t, isInited);
        PW_FIELD(t, isDone);
        PW_FIELD(t, loadingTextCanvas);
        PW_FIELD(t, loadingText);
        PW_FIELD(t, debug);
    }

    static AppSetup* Instance();

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

    static void SubmitAnalytics(int64_t playTime);
    // (now - start) seconds as whole milliseconds, truncated toward zero, in 64 bits.
    static int64_t PlayTimeMs(double nowSeconds, double startSeconds);

    double StartTime() const { return startTime_; }
    bool UsingGamepad() const { return usingGamepad_; }

private:
    Routine LoadingTextRoutine();
    Routine DoneAtTheLatest();
    double startTime_ = 0;
    bool usingGamepad_ = false;
    bool quitSent_ = false;
};

}  // namespace pw
