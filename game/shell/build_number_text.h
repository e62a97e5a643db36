// BuildNumberText: the build number (the whole text of the resource "BuildNumber"), appended to a
// text element at creation; also the "build" value of every analytics event.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class App;

class BuildNumberText final : public Behaviour {
public:
    Ref<Component> buildNumberText;  // a text element (a component with a "text" field)

    static void Reflect(TypeBuilder<BuildNumberText>& t) { PW_FIELD(t, buildNumberText); }

    // The build number of the current App ("" with an error line when the resource is missing).
    static std::string GetBuildNumber();
    static std::string GetBuildNumber(App& app);

    void Awake() override;
};

}  // namespace pw
