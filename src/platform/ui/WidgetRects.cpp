#include "platform/ui/WidgetRects.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonInput.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform::ui {

namespace {

// A label's box without its font at hand: lines of the font size, about half an em per
// character, or its wrap or fit width when it has one. Close enough to tap its middle.
glm::vec2 RoughTextSize(const Text& text) {
    const std::string& s = text.GetText();
    size_t lines = 1, longest = 0, run = 0;
    for (unsigned char c : s) {
        if (c == '\n') {
            ++lines;
            run = 0;
            continue;
        }
        if ((c & 0xC0) != 0x80) longest = std::max(longest, ++run);
    }
    float width = 0.55f * text.FontSize() * static_cast<float>(longest);
    if (text.WrapWidth() > 0.0f) width = std::min(width, text.WrapWidth());
    if (text.FitWidth() > 0.0f) width = std::min(width, text.FitWidth());
    return {width, text.FontSize() * 1.2f * static_cast<float>(lines)};
}

glm::vec2 SizeOf(const Object& object) {
    if (const Button* button = object.GetComponent<Button>()) return ButtonInput::HitSize(*button);
    if (const Image* image = object.GetComponent<Image>()) return image->Size();
    if (const Text* text = object.GetComponent<Text>()) return RoughTextSize(*text);
    return {0.0f, 0.0f};
}

// Every shown label under `object`, itself first, children in their order.
void CollectTexts(const Object& object, std::string& out) {
    if (!object.ActiveSelf()) return;
    if (const Text* text = object.GetComponent<Text>(); text && !text->GetText().empty()) {
        if (!out.empty()) out += " | ";
        out += text->GetText();
    }
    for (const Transform* child : object.GetTransform().Children()) CollectTexts(child->GetObject(), out);
}

float Rounded(float v) { return std::round(v * 10.0f) / 10.0f; }

}  // namespace

namespace {

// One shown object's entry, or null when it is hidden or on no canvas.
nlohmann::json Entry(const CanvasLayout& layout, const Object& object, float pixelsPerUnit) {
    int order = 0;
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return nullptr;
    if (!ButtonInput::CanvasOrder(object, order)) return nullptr;
    const PixelRect rect = layout.RectOf(object, SizeOf(object));
    std::string text;
    CollectTexts(object, text);
    return {{"x", Rounded(rect.min.x / pixelsPerUnit)},
            {"y", Rounded(rect.min.y / pixelsPerUnit)},
            {"w", Rounded(rect.Size().x / pixelsPerUnit)},
            {"h", Rounded(rect.Size().y / pixelsPerUnit)},
            {"text", text}};
}

}  // namespace

std::string WidgetRects::Json(Engine& engine, std::string_view name, float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0.0f)) pixelsPerUnit = 1.0f;
    const CanvasLayout layout(engine.GetInput().ScreenSize());
    nlohmann::json out = nlohmann::json::array();
    for (const auto& object : engine.Objects()) {
        if (object->Name() != name) continue;
        nlohmann::json entry = Entry(layout, *object, pixelsPerUnit);
        if (!entry.is_null()) out.push_back(std::move(entry));
    }
    // Text that is not UTF-8 was already replaced when it was set; replace rather than throw anyway.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string WidgetRects::AllJson(Engine& engine) {
    const glm::vec2 screen = engine.GetInput().ScreenSize();
    const CanvasLayout layout(screen);
    nlohmann::json widgets = nlohmann::json::array();
    for (const auto& object : engine.Objects()) {
        nlohmann::json entry = Entry(layout, *object, 1.0f);
        if (entry.is_null()) continue;
        entry["name"] = object->Name();
        widgets.push_back(std::move(entry));
    }
    nlohmann::json out = {{"screen", {screen.x, screen.y}}, {"widgets", std::move(widgets)}};
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform::ui
