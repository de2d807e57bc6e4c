#include "scenes/PermissionDialog.h"

#include <string>

#include "library/SimpleAndroidPerms.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeepCentred.h"
#include "platform/ui/Relayout.h"
#include "platform/ui/Text.h"
#include "scenes/MenuLook.h"

namespace spectrail {

namespace {

using platform::Engine;
using platform::Object;
namespace ui = platform::ui;

// Above the menu and its banner: a question the player must answer before anything else.
constexpr int DIALOG_SORT_ORDER = 100;

Object& Element(Engine& engine, Object& parent, const std::string& name, float x, float y) {
    Object& object = engine.CreateObject(name, &parent);
    object.GetTransform().localPosition = glm::vec3(x, y, 0.0f);
    return object;
}

// The dialog's parts in points from the window's middle: wide, a broad panel with the message
// on two lines at most; upright, a narrower and taller one, the message wrapped inside it.
struct DialogLook {
    glm::vec2 panel;
    float messageY, messageWidth;
    float answerX, answerY;

    static DialogLook For(const MenuLook::Frame& f) {
        if (f.Portrait()) return {{680.0f, 460.0f}, -90.0f, 620.0f, 130.0f, 140.0f};
        return {{900.0f, 360.0f}, -72.0f, 840.0f, 153.6f, 72.0f};
    }
};

Object& Centred(Engine& engine, Object& parent, const std::string& name, const MenuLook::Frame& f, float x, float y) {
    const glm::vec3 at = f.At(f.width * 0.5f + x, f.height * 0.5f + y);
    return Element(engine, parent, name, at.x, at.y);
}

ui::Button& AnswerButton(Engine& engine, Object& parent, const std::string& name, const std::string& label,
                         const MenuLook::Frame& f, const DialogLook& look, float side, ui::Color color) {
    Object& object = Centred(engine, parent, name, f, side * look.answerX, look.answerY);
    // Wide enough for a finger and for "Yes" / "No" at a readable size.
    object.AddComponent<ui::Image>().SetSize({220.0f, 72.0f});
    object.GetComponent<ui::Image>()->SetColor(color);
    auto& text = object.AddComponent<ui::Text>();
    text.SetText(label);
    text.SetFontSize(34.0f);
    return object.AddComponent<ui::Button>();
}

glm::vec3 CentredAt(const MenuLook::Frame& f, float x, float y) {
    return f.At(f.width * 0.5f + x, f.height * 0.5f + y);
}

// The dialog for the window's new shape, its question and answers kept: the panel, the message's
// width and the answers' places of that shape.
void Arrange(Object& root, const MenuLook::Frame& f) {
    const DialogLook look = DialogLook::For(f);
    for (platform::Transform* child : root.GetTransform().Children()) {
        Object& o = child->GetObject();
        if (o.Name() == "Panel") {
            if (auto* image = o.GetComponent<ui::Image>()) image->SetSize(look.panel);
        } else if (o.Name() == "Message") {
            child->localPosition = CentredAt(f, 0.0f, look.messageY);
            if (auto* text = o.GetComponent<ui::Text>()) text->SetWrapWidth(look.messageWidth);
        } else if (o.Name() == "NoButton" || o.Name() == "YesButton") {
            child->localPosition = CentredAt(f, (o.Name() == "NoButton" ? -1.0f : 1.0f) * look.answerX, look.answerY);
        }
    }
}

}  // namespace

SimpleAndroidPerms& PermissionDialog::Build(Engine& engine) {
    Object& holder = engine.CreateObject("SimpleAndroidPerms");
    auto& perms = holder.AddComponent<SimpleAndroidPerms>();

    const MenuLook::Frame f = MenuLook::FrameOf(engine);
    const DialogLook look = DialogLook::For(f);
    Object& root = engine.CreateObject("PermissionDialog", &holder);
    root.AddComponent<ui::Canvas>().SetSortOrder(DIALOG_SORT_ORDER);
    // A dark veil over the whole menu says that the menu waits for the answer.
    Object& veil = Element(engine, root, "Veil", 0.5f, 0.5f);
    auto& veilImage = veil.AddComponent<ui::Image>();
    veilImage.SetSize({4000.0f, 4000.0f});
    veilImage.SetColor({0.0f, 0.0f, 0.0f, 0.7f});
    Object& panel = Element(engine, root, "Panel", 0.5f, 0.5f);
    auto& panelImage = panel.AddComponent<ui::Image>();
    panelImage.SetSize(look.panel);
    panelImage.SetColor({0.12f, 0.13f, 0.2f, 1.0f});
    Object& message = Centred(engine, root, "Message", f, 0.0f, look.messageY);
    auto& messageText = message.AddComponent<ui::Text>();
    // Small enough that a long folder path fits the panel's width on one or two lines; a longer
    // one wraps (inside the path too) and stays inside the panel.
    messageText.SetFontSize(28.0f);
    messageText.SetWrapWidth(look.messageWidth);

    perms.dialog = &root;
    perms.messageText = &messageText;
    // Yes in the accent green on the right, as the affirmative answer sits on desktops.
    perms.noButton = &AnswerButton(engine, root, "NoButton", "No", f, look, -1.0f, {0.35f, 0.35f, 0.4f, 1.0f});
    perms.yesButton = &AnswerButton(engine, root, "YesButton", "Yes", f, look, 1.0f, {0.2f, 0.6f, 0.35f, 1.0f});
    // A phone turned while the question is up gets the dialog of its new shape, still asking.
    auto& relayout = root.AddComponent<ui::Relayout>();
    relayout.arrange = [&root](glm::vec2 screen) {
        const glm::vec2 points = ui::KeepCentred::Points(screen);
        Arrange(root, {points.x, points.y});
    };
    root.SetActive(false);
    return perms;
}

}  // namespace spectrail
