#include "scenes/PermissionDialog.h"

#include <string>

#include "library/SimpleAndroidPerms.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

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

ui::Button& AnswerButton(Engine& engine, Object& parent, const std::string& name, const std::string& label, float x,
                         ui::Color color) {
    Object& object = Element(engine, parent, name, x, 0.6f);
    // Wide enough for a finger and for "Yes" / "No" at a readable size.
    object.AddComponent<ui::Image>().SetSize({220.0f, 72.0f});
    object.GetComponent<ui::Image>()->SetColor(color);
    auto& text = object.AddComponent<ui::Text>();
    text.SetText(label);
    text.SetFontSize(34.0f);
    return object.AddComponent<ui::Button>();
}

}  // namespace

SimpleAndroidPerms& PermissionDialog::Build(Engine& engine) {
    Object& holder = engine.CreateObject("SimpleAndroidPerms");
    auto& perms = holder.AddComponent<SimpleAndroidPerms>();

    Object& root = engine.CreateObject("PermissionDialog", &holder);
    root.AddComponent<ui::Canvas>().SetSortOrder(DIALOG_SORT_ORDER);
    // A dark veil over the whole menu says that the menu waits for the answer.
    Object& veil = Element(engine, root, "Veil", 0.5f, 0.5f);
    auto& veilImage = veil.AddComponent<ui::Image>();
    veilImage.SetSize({4000.0f, 4000.0f});
    veilImage.SetColor({0.0f, 0.0f, 0.0f, 0.7f});
    Object& panel = Element(engine, root, "Panel", 0.5f, 0.5f);
    auto& panelImage = panel.AddComponent<ui::Image>();
    panelImage.SetSize({900.0f, 360.0f});
    panelImage.SetColor({0.12f, 0.13f, 0.2f, 1.0f});
    Object& message = Element(engine, root, "Message", 0.5f, 0.4f);
    auto& messageText = message.AddComponent<ui::Text>();
    // Small enough that a long folder path fits the panel's width on one or two lines.
    messageText.SetFontSize(28.0f);

    perms.dialog = &root;
    perms.messageText = &messageText;
    // Yes in the accent green on the right, as the affirmative answer sits on desktops.
    perms.noButton = &AnswerButton(engine, root, "NoButton", "No", 0.38f, {0.35f, 0.35f, 0.4f, 1.0f});
    perms.yesButton = &AnswerButton(engine, root, "YesButton", "Yes", 0.62f, {0.2f, 0.6f, 0.35f, 1.0f});
    root.SetActive(false);
    return perms;
}

}  // namespace spectrail
