#include "platform/ui/ButtonInput.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace platform::ui {

namespace {
// A button with no size of its own and no image: big enough for a thumb.
constexpr glm::vec2 DEFAULT_SIZE{160.0f, 60.0f};
}  // namespace

glm::vec2 ButtonInput::HitSize(const Button& button) {
    if (button.Size().x > 0.0f && button.Size().y > 0.0f) return button.Size();
    if (const Image* image = button.GetObject().GetComponent<Image>()) return image->Size();
    return DEFAULT_SIZE;
}

bool ButtonInput::CanvasOrder(const Object& object, int& order) {
    for (const Object* o = &object; o; o = o->Parent()) {
        if (const Canvas* canvas = o->GetComponent<Canvas>()) {
            order = canvas->SortOrder();
            return true;
        }
    }
    return false;
}

CanvasLayout ButtonInput::Layout() const { return CanvasLayout(engine_.GetInput().ScreenSize()); }

std::vector<ButtonInput::Candidate> ButtonInput::Candidates() const {
    const CanvasLayout layout = Layout();
    const bool paused = engine_.IsPaused();
    std::vector<Candidate> out;
    for (const auto& object : engine_.Objects()) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
        Button* button = object->GetComponent<Button>();
        int order = 0;
        if (!button || !button->Interactable() || !CanvasOrder(*object, order)) continue;
        if (paused && !button->WorksWhilePaused()) continue;
        out.push_back({button, layout.RectOf(*object, HitSize(*button)), order});
    }
    return out;
}

std::vector<ButtonInput::Candidate> ButtonInput::FocusCandidates() const {
    std::vector<Candidate> all = Candidates();
    all.erase(std::remove_if(all.begin(), all.end(), [](const Candidate& c) { return !c.button->KeyFocusable(); }),
              all.end());
    return all;
}

std::vector<Button*> ButtonInput::Reachable() const { return InReadingOrder(Candidates()); }

std::vector<Button*> ButtonInput::InReadingOrder(std::vector<Candidate> all) {
    // Rows first: buttons whose centres lie within a few pixels count as one row.
    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        const glm::vec2 ca = a.rect.Center(), cb = b.rect.Center();
        if (std::abs(ca.y - cb.y) > 2.0f) return ca.y < cb.y;
        return ca.x < cb.x;
    });
    std::vector<Button*> out;
    out.reserve(all.size());
    for (const Candidate& c : all) out.push_back(c.button);
    return out;
}

Button* ButtonInput::HitTest(glm::vec2 pixels) const {
    // The one drawn last is on top: higher canvases, then later objects within a canvas.
    Button* best = nullptr;
    int bestOrder = 0;
    for (const Candidate& c : Candidates()) {
        if (!c.rect.Contains(pixels)) continue;
        if (!best || c.order >= bestOrder) {
            best = c.button;
            bestOrder = c.order;
        }
    }
    return best;
}

void ButtonInput::RoutePointer(const PointerEvent& event) {
    const auto key = std::make_pair(event.source, event.id);
    if (event.phase == PointerPhase::Down) {
        // A pointer that went down again without an up (a lost event) lets go of what it held.
        ReleasePointer(key);
        Button* hit = HitTest(event.position);
        pressed_[key] = hit;
        if (hit) hit->Hold();
        return;
    }
    if (event.phase != PointerPhase::Up) return;
    auto it = pressed_.find(key);
    if (it == pressed_.end()) return;
    Button* down = it->second.Get();
    pressed_.erase(it);
    if (down) down->Release();
    // Sliding off a button before letting go is how a player takes a press back.
    if (down && HitTest(event.position) == down) down->Click();
}

void ButtonInput::ReleasePointer(const PointerKey& key) {
    auto it = pressed_.find(key);
    if (it == pressed_.end()) return;
    Button* held = it->second.Get();
    pressed_.erase(it);
    if (held) held->Release();
}

void ButtonInput::ReleaseAllButThePauses() {
    std::vector<PointerKey> done;
    for (const auto& [key, button] : pressed_) {
        if (!button || !button->WorksWhilePaused()) done.push_back(key);
    }
    for (const PointerKey& key : done) ReleasePointer(key);
}

void ButtonInput::StepFocus() {
    const std::vector<Button*> order = InReadingOrder(FocusCandidates());
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), focused_.Get());
    focused_ = (it == order.end() || it + 1 == order.end()) ? order.front() : *(it + 1);
}

void ButtonInput::MoveFocus(glm::vec2 direction) {
    const std::vector<Candidate> all = FocusCandidates();
    const auto current =
        std::find_if(all.begin(), all.end(), [&](const Candidate& c) { return c.button == focused_.Get(); });
    if (current == all.end()) {
        // The first press shows the focus where reading starts.
        const std::vector<Button*> order = InReadingOrder(all);
        focused_ = order.empty() ? nullptr : order.front();
        return;
    }
    const glm::vec2 from = current->rect.Center();
    Button* best = nullptr;
    float bestScore = 0.0f;
    for (const Candidate& c : all) {
        const glm::vec2 d = c.rect.Center() - from;
        const float along = glm::dot(d, direction);
        if (c.button == focused_.Get() || along <= 0.5f) continue;
        // Straight ahead beats off to the side at the same distance.
        const float score = along + 2.0f * std::abs(d.x * direction.y - d.y * direction.x);
        if (!best || score < bestScore) {
            best = c.button;
            bestScore = score;
        }
    }
    if (best) focused_ = best;
}

void ButtonInput::Route() {
    const Input& input = engine_.GetInput();
    // A paused game changes nothing, buttons included, but for the pause's own: a press begun
    // before the pause is taken back, so letting go after it clicks nothing either.
    if (engine_.IsPaused()) ReleaseAllButThePauses();
    // Most frames nobody touches anything: no walk over the scene's objects then (headless
    // games run thousands of frames a second through here).
    const bool keys = input.GetKeyDown(Key::Up) || input.GetKeyDown(Key::Down) || input.GetKeyDown(Key::Left) ||
                      input.GetKeyDown(Key::Right) || input.GetKeyDown(Key::Tab) || input.GetKeyDown(Key::Return);
    if (input.PointerEvents().empty() && !keys && !focused_) return;
    for (const PointerEvent& event : input.PointerEvents()) RoutePointer(event);
    // A focus that went out of sight (its panel closed) is dropped rather than pressed blind.
    if (Button* f = focused_.Get()) {
        const std::vector<Button*> order = Reachable();
        if (std::find(order.begin(), order.end(), f) == order.end()) focused_.Reset();
    }
    if (input.GetKeyDown(Key::Up)) MoveFocus({0.0f, -1.0f});
    if (input.GetKeyDown(Key::Down)) MoveFocus({0.0f, 1.0f});
    if (input.GetKeyDown(Key::Left)) MoveFocus({-1.0f, 0.0f});
    if (input.GetKeyDown(Key::Right)) MoveFocus({1.0f, 0.0f});
    if (input.GetKeyDown(Key::Tab)) StepFocus();
    if (input.GetKeyDown(Key::Return)) {
        if (Button* f = focused_.Get()) f->Click();
    }
}

}  // namespace platform::ui
