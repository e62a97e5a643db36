// Text elements: any component whose type reflects a string field "text" (the engine's 3D text,
// the interface labels). These helpers read and write that field through the type registry, so
// the game does not depend on one text class.
#pragma once

#include <string>

namespace pw {

class Component;
class GameObject;

// True when the component has a reflected string field "text" and it was set.
bool SetElementText(Component* element, const std::string& text);
std::string GetElementText(const Component* element);
// The first component on the object with a "text" field, or null.
Component* FindTextElement(GameObject& obj);

}  // namespace pw
