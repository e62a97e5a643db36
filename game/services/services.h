// The game's services: analytics events with the common values (AnalyticsController), the
// interstitial-ad controller (AdController), the rate-the-app prompt of the menu (EnjoyingVandrel),
// the local score tables of a scene (SubmitLocalScore) and the online score board client
// (ScoreBoardController, with its signature digest Md5 and the score line's name fitting
// FitScoreName), on the engine's analytics sink, ad service, HTTP client and leaderboards.
//
// Owns: what the game sends out of the process and the scores it keeps.
// May call: the engine; common (the build number every event carries, the VR switch).
// Registers: SubmitLocalScore, AdController, EnjoyingVandrel, ScoreBoardController, through
// RegisterGameServices (module "services").
// Content: Shell/AdController, Shell/ScoreBoard and Shell/RatePrompt (their settings: ad ids, the
// score service's address and key, the store page and the feedback mail) and the "LoadingAdBG"
// backdrop; the menu scene holds one instance of each template.
#pragma once

namespace pw {

class App;

void RegisterGameServices(App& app);

}  // namespace pw
