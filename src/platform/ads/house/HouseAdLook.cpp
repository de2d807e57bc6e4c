/*
 * Builds the engine objects that house ads are drawn with. A caller makes a root with Canvas, then
 * hangs panels, labels and buttons on it, and each piece comes back as an Object that can parent
 * further ones. Button is composed from the other two: a panel with a click listener, and a label
 * as its child.
 */
#include "platform/ads/house/HouseAdLook.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform::ads {

namespace {

Object& Child(Object& parent, const std::string& name, glm::vec2 position) {
    Object& o = parent.GetEngine().CreateObject(name, &parent);
    o.GetTransform().localPosition = glm::vec3(position, 0.0f);
    return o;
}

}  // namespace

// The root has no parent and is kept across scene loads, so its caller must destroy it, as
// HouseBanner and HouseInterstitial do.
Object& HouseAdLook::Canvas(Engine& engine, const std::string& name, int sortOrder) {
    Object& root = engine.CreateObject(name);
    root.AddComponent<ui::Canvas>().SetSortOrder(sortOrder);
    // An ad belongs to whoever asked for it, not to the scene it was asked for in.
    engine.DontDestroyOnLoad(root);
    return root;
}

Object& HouseAdLook::Panel(Object& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                           const ui::Color& color) {
    Object& o = Child(parent, name, position);
    auto& image = o.AddComponent<ui::Image>();
    image.SetSize(size);
    image.SetColor(color);
    return o;
}

Object& HouseAdLook::Label(Object& parent, const std::string& name, glm::vec2 position, const std::string& text,
                           float fontSize, const ui::Color& color) {
    Object& o = Child(parent, name, position);
    auto& label = o.AddComponent<ui::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    return o;
}

Object& HouseAdLook::Button(Object& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                            const ui::Color& color, const std::string& text, std::function<void()> onClick) {
    Object& o = Panel(parent, name, position, size, color);
    o.AddComponent<ui::Button>().AddListener(std::move(onClick));
    // The label sits at the panel's centre and its font follows the height: a 64-point button gets
    // 28.8-point text.
    Label(o, name + "Label", {0.0f, 0.0f}, text, size.y * 0.45f, kInk);
    return o;
}

}  // namespace platform::ads
