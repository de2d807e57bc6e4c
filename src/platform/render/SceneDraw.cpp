/*
 * Turns the live scene into one frame's draw list, working in pixels from the moment a point is
 * projected. Build resets the output, lets BuildWorld collect triangles and 3D labels through the
 * first visible camera, sorts the triangles and then appends the canvases, which need no camera.
 * Looks, entity looks and particles share one triangle list, so they are sorted against each
 * other. The output pointer, matrix, eye and focal length are members set before anything is
 * added, so the adding methods depend on that order. Project reads them too: it answers for the
 * frame last built, and that DrawList must still exist.
 */
#include "platform/render/SceneDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/RenderLink.h"
#include "platform/ecs/Rotation.h"
#include "platform/ecs/Translation.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Look.h"
#include "platform/ui/ButtonInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform::render {

namespace {

// Light falls from above, a little from the player's side: tops bright, fronts mid, sides dim.
const glm::vec3 LIGHT = glm::normalize(glm::vec3(0.35f, 1.0f, -0.6f));
// The smallest clip-space w still drawn; with a perspective matrix, w is the distance ahead of the
// eye. Staying above zero keeps ToScreen's division sound. The camera's own near and far planes
// cut nothing here, since only w is tested.
constexpr float NEAR_W = 0.05f;
constexpr int PARTICLES = 14;
// A slider with no image to size it: a thin bar.
constexpr glm::vec2 SLIDER_SIZE{300.0f, 8.0f};

ui::Color Shade(const ui::Color& c, const glm::vec3& normal, bool lit) {
    if (!lit) return c;
    // A face turned from the light keeps 0.45 of its colour. With this light an upward face has a
    // dot product of about 0.82 and gets 0.45 + 0.55 * 0.82 = 0.90, a face toward -z about 0.72.
    // Opacity is left alone.
    const float k = 0.45f + 0.55f * std::max(0.0f, glm::dot(normal, LIGHT));
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A fixed pseudo-random number in 0..1 for a particle: the same burst looks the same each frame.
float Hash(uint64_t seed, int i, int salt) {
    // The unsigned products wrap by design. Only the low 24 bits are used at the end, as a float
    // holds those exactly; both 0 and 1 can come out.
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(i) * 0xBF58476D1CE4E5B9ull +
                 static_cast<uint64_t>(salt) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    x *= 0xD6E8FEB86659FD93ull;
    x ^= x >> 29;
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

bool Visible(const Object& o) { return !o.IsDestroyed() && o.ActiveInHierarchy(); }

bool UnderCanvas(const Object& object) {
    // Starts at the object itself, so a 3D label sitting directly on a canvas object is kept out
    // of the world pass too.
    for (const Object* o = &object; o; o = o->Parent()) {
        if (o->GetComponent<ui::Canvas>()) return true;
    }
    return false;
}

}  // namespace

glm::vec2 SceneDraw::ToScreen(const glm::vec4& clip) const {
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Pixel y grows downward while clip-space y grows upward, hence the minus. On a 1280 x 720
    // screen, (0.5, 0.5) lands at (960, 180). The caller must have ruled out a w near zero.
    return {(ndc.x * 0.5f + 0.5f) * out_->screen.x, (0.5f - ndc.y * 0.5f) * out_->screen.y};
}

bool SceneDraw::Project(const glm::vec3& world, glm::vec2& pixels, float& distance) const {
    if (!haveCamera_) return false;
    const glm::vec4 clip = viewProjection_ * glm::vec4(world, 1.0f);
    if (clip.w < NEAR_W) return false;
    pixels = ToScreen(clip);
    // This is depth along the view direction, not the straight-line distance. A point beyond the
    // screen's sides still succeeds, with pixels outside the screen.
    distance = clip.w;
    return true;
}

void SceneDraw::EmitClipped(const glm::vec4* clip, int count, const ui::Color& color, bool ground) {
    // Cut the polygon at the near plane (w = NEAR_W): the track runs under the camera, and
    // a corner behind the eye would otherwise fling its triangle across the screen.
    glm::vec4 kept[8];
    // Each edge adds at most two points, so eight slots hold the result for polygons of up to four
    // corners. Raise this before passing larger ones.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const glm::vec4& a = clip[i];
        const glm::vec4& b = clip[(i + 1) % count];
        const bool ain = a.w >= NEAR_W, bin = b.w >= NEAR_W;
        if (ain) kept[n++] = a;
        // The edge crosses the plane, so the two w values differ and the division is sound. From w
        // = 1 to w = -1 the factor is (0.05 - 1) / -2 = 0.475, a little short of halfway.
        if (ain != bin) kept[n++] = a + (b - a) * ((NEAR_W - a.w) / (b.w - a.w));
    }
    if (n < 3) return;
    float depth = 0.0f;
    for (int i = 0; i < n; ++i) depth += kept[i].w;
    // The whole polygon gets one mean depth, and its triangles get consecutive order numbers, so
    // sorting cannot put another polygon between them.
    depth /= static_cast<float>(n);
    const glm::vec2 first = ToScreen(kept[0]);
    // A fan from the first corner is enough because a convex polygon stays convex when cut by a
    // plane. A quad with one corner cut off has five corners and gives three triangles.
    for (int i = 1; i + 1 < n; ++i) {
        tris_.push_back(
            {{{first, color}, {ToScreen(kept[i]), color}, {ToScreen(kept[i + 1]), color}}, depth, ground, order_++});
    }
}

void SceneDraw::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const ui::Color& color,
                            bool ground) {
    const glm::vec4 clip[3] = {viewProjection_ * glm::vec4(a, 1.0f), viewProjection_ * glm::vec4(b, 1.0f),
                               viewProjection_ * glm::vec4(c, 1.0f)};
    EmitClipped(clip, 3, color, ground);
}

void SceneDraw::AddLook(const Look& look, const glm::mat4& model) {
    const glm::vec3 h = look.size * 0.5f;
    auto at = [&](float x, float y, float z) {
        // The offset is added before the model matrix, so it turns and scales with the object.
        return glm::vec3(model * glm::vec4(look.offset + glm::vec3(x, y, z), 1.0f));
    };
    auto normal = [&](glm::vec3 n) {
        // A w of 0 keeps the object's position out of the direction.
        const glm::vec3 w(model * glm::vec4(n, 0.0f));
        const float length = glm::length(w);
        return length > 1e-6f ? w / length : n;  // a box flattened to nothing along n keeps n
    };
    auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
        // A box's faces turned away from the eye are hidden behind its others: skipping them
        // halves the work and keeps a ground slab's underside from painting over its top.
        const glm::vec3 wn = normal(n);
        // The midpoint of opposite corners a and c is the face's centre; a positive dot product
        // means the eye is behind the face. Only the normal decides this, not the corner order, so
        // a new face needs a correct outward normal. Quads skip the test and show from both sides.
        if (look.shape == Shape::Box && glm::dot(wn, (a + c) * 0.5f - eye_) > 0.0f) return;
        const glm::vec4 clip[4] = {viewProjection_ * glm::vec4(a, 1.0f), viewProjection_ * glm::vec4(b, 1.0f),
                                   viewProjection_ * glm::vec4(c, 1.0f), viewProjection_ * glm::vec4(d, 1.0f)};
        EmitClipped(clip, 4, Shade(look.color, wn, look.lit), look.ground);
    };
    if (look.shape == Shape::Quad) {
        face(at(-h.x, 0, -h.z), at(h.x, 0, -h.z), at(h.x, 0, h.z), at(-h.x, 0, h.z), {0, 1, 0});
        return;
    }
    const glm::vec3 p[8] = {at(-h.x, -h.y, -h.z), at(h.x, -h.y, -h.z), at(h.x, h.y, -h.z), at(-h.x, h.y, -h.z),
                            at(-h.x, -h.y, h.z),  at(h.x, -h.y, h.z),  at(h.x, h.y, h.z),  at(-h.x, h.y, h.z)};
    face(p[3], p[2], p[6], p[7], {0, 1, 0});   // top
    face(p[0], p[1], p[2], p[3], {0, 0, -1});  // front, toward the player
    face(p[1], p[5], p[6], p[2], {1, 0, 0});
    face(p[4], p[0], p[3], p[7], {-1, 0, 0});
    face(p[5], p[4], p[7], p[6], {0, 0, 1});
    face(p[4], p[5], p[1], p[0], {0, -1, 0});
}

// Collects the looks of a template and all its descendants once and keeps them between frames
// under the template's id. They are gathered again only when the id stands for another object, so
// the stored matrices do not follow later moves inside the template.
const std::vector<SceneDraw::LinkedLook>& SceneDraw::LooksOf(const Object& templateObject, int32_t templateId) {
    Linked& entry = linked_[templateId];
    if (!entry.source.Is(&templateObject)) {
        entry.source = &templateObject;
        entry.looks.clear();
        // Removing the template's own world transform leaves each look's place relative to it, so
        // an entity's pose can take over. The template's own looks get the identity.
        const glm::mat4 inverse = glm::inverse(templateObject.GetTransform().LocalToWorld());
        std::vector<const Object*> stack{&templateObject};
        while (!stack.empty()) {
            const Object* o = stack.back();
            stack.pop_back();
            const glm::mat4 relative = inverse * o->GetTransform().LocalToWorld();
            for (const auto& c : o->Components()) {
                if (auto* look = dynamic_cast<const Look*>(c.get())) entry.looks.push_back({look, relative});
            }
            // Visibility is not tested on this walk, so inactive template objects still supply
            // their looks.
            for (const Transform* child : o->GetTransform().Children()) stack.push_back(&child->GetObject());
        }
    }
    return entry.looks;
}

void SceneDraw::AddEntities(Engine& engine) {
    auto* world = engine.GetServices().Get<ecs::World>();
    if (!world) return;
    ecs::EntityManager& manager = world->Manager();
    manager.ForEach<const ecs::RenderLink, const ecs::Translation, const ecs::Rotation>(
        [&](const ecs::RenderLink& link, const ecs::Translation& t, const ecs::Rotation& r) {
            const Object* source = manager.TemplateObject(link.templateId);
            if (!source) return;
            // The relative matrices have the template's scale divided out, so it is put back here;
            // position and rotation come from the entity.
            const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Value) * glm::mat4_cast(r.Value) *
                                   glm::scale(glm::mat4(1.0f), source->GetTransform().localScale);
            for (const LinkedLook& l : LooksOf(*source, link.templateId)) AddLook(*l.look, pose * l.relative);
        });
}

void SceneDraw::AddBillboard(const glm::vec3& centre, float size, const ui::Color& color) {
    glm::vec2 p;
    float w;
    // The square is dropped whole when its centre is too near, so it needs no clipping.
    if (!Project(centre, p, w)) return;
    // World size becomes pixels by similar triangles: a size of 0.16 at w = 8 with a focal length
    // of 600 pixels gives a half side of 6. Building the square in pixels makes it face the
    // screen.
    const float half = 0.5f * size * focalPixels_ / w;
    const glm::vec2 a = p + glm::vec2(-half, -half), b = p + glm::vec2(half, -half), c = p + glm::vec2(half, half),
                    d = p + glm::vec2(-half, half);
    tris_.push_back({{{a, color}, {b, color}, {c, color}}, w, false, order_++});
    tris_.push_back({{{a, color}, {c, color}, {d, color}}, w, false, order_++});
}

// Nothing is stored per particle: every position follows from the play time and the seed, so the
// seed must stay the same throughout a burst.
void SceneDraw::AddParticles(const ui::ParticleEffect& effect, const glm::vec3& origin, uint64_t seed) {
    const float duration = effect.Duration();
    float u = effect.PlayTime() / duration;
    // A looping effect keeps only the fraction, so 2.3 becomes 0.3; one that does not loop draws
    // nothing once past 1.
    if (effect.Looping()) u -= std::floor(u);
    if (u < 0.0f || u > 1.0f) return;
    const ui::Color color = effect.CurrentColor();
    if (color.a <= 0.0f) return;
    const float ease = 1.0f - (1.0f - u) * (1.0f - u);  // fast out, slowing
    for (int i = 0; i < PARTICLES; ++i) {
        const float angle = 6.2831853f * Hash(seed, i, 1);
        const float rise = 0.4f + 0.6f * Hash(seed, i, 2);
        const float speed = 0.6f + 0.9f * Hash(seed, i, 3);
        // Steeper particles spread less: a rise of 0.4 leaves 0.8 for the sideways part, a rise of
        // 1 leaves 0.5.
        const glm::vec3 dir(std::cos(angle) * (1.0f - rise * 0.5f), rise, std::sin(angle) * (1.0f - rise * 0.5f));
        // The last term is a fall that grows with the square of time, reaching 0.6 units at the
        // end.
        const glm::vec3 p = origin + dir * (speed * ease) - glm::vec3(0.0f, 0.6f * u * u, 0.0f);
        AddBillboard(p, 0.16f * (1.0f - 0.7f * u), color);
    }
}

void SceneDraw::BuildWorld(Engine& engine) {
    const Camera* camera = nullptr;
    for (const auto& object : engine.Objects()) {
        if (!Visible(*object)) continue;
        if (auto* c = object->GetComponent<Camera>()) {
            camera = c;
            break;
        }
    }
    haveCamera_ = camera != nullptr;
    // Without a camera no triangles or world labels are made, and the clear colour keeps its
    // earlier value because DrawList::Clear leaves it alone.
    if (!camera) return;
    out_->clear = camera->background;
    eye_ = camera->GetTransform().WorldPosition();
    const float aspect = out_->screen.x / out_->screen.y;
    viewProjection_ = camera->ViewProjection(aspect);
    // The distance in pixels at which one world unit covers one pixel per pixel of depth: 720 rows
    // at 60 degrees give 720 / (2 * 0.577), about 624. It must use the widened field of view, or
    // labels and particles would not match the projected looks.
    focalPixels_ = out_->screen.y / (2.0f * std::tan(glm::radians(camera->VerticalFovDegrees(aspect)) * 0.5f));
    for (const auto& object : engine.Objects()) {
        if (!Visible(*object)) continue;
        for (const auto& c : object->Components()) {
            if (auto* look = dynamic_cast<const Look*>(c.get())) {
                AddLook(*look, object->GetTransform().LocalToWorld());
            } else if (auto* fx = dynamic_cast<const ui::ParticleEffect*>(c.get()); fx && fx->IsPlaying()) {
                // The address tells effects apart and the restart count gives each replay a new
                // pattern, while both hold still during a burst.
                const uint64_t seed = reinterpret_cast<uintptr_t>(fx) + static_cast<uint64_t>(fx->RestartCount());
                AddParticles(*fx, object->GetTransform().WorldPosition(), seed);
            } else if (auto* label = dynamic_cast<const ui::Text3D*>(c.get()); label && !UnderCanvas(*object)) {
                glm::vec2 p;
                float w;
                const float scale = object->GetTransform().LossyScale().y;
                if (label->GetText().empty() || scale <= 0.0f || !Project(object->GetTransform().WorldPosition(), p, w))
                    continue;
                DrawItem item;
                item.kind = DrawItem::Kind::Label;
                item.rect.min = p;
                item.text = label;
                item.color = label->GetColor();
                item.alignment = label->Alignment();
                // Points become world units, then pixels: 50 points at 0.02 units each, scale 1,
                // at w = 10 with a focal length of 600 give 60 pixels.
                item.pixelHeight = label->FontSize() * label->WorldUnitsPerPoint() * scale * focalPixels_ / w;
                item.fitPixels = label->FitWidth() * label->WorldUnitsPerPoint() * scale * focalPixels_ / w;
                item.depth = w;
                out_->world.push_back(item);
            }
        }
    }
    AddEntities(engine);
    // The stable sort keeps labels of equal depth in scene order, so they do not swap between
    // frames.
    std::stable_sort(out_->world.begin(), out_->world.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

// Draws an object before its children, so children lie on top. Within one object the slider or
// image comes first, then the text, then the focus ring.
void SceneDraw::AddUiObject(const Object& object, const ui::CanvasLayout& layout, const Object* focused) {
    const ui::Image* image = object.GetComponent<ui::Image>();
    if (const ui::Slider* slider = object.GetComponent<ui::Slider>()) {
        const glm::vec2 size = image ? image->Size() : SLIDER_SIZE;
        const ui::Color tint = image ? image->GetColor() : ui::Color::White();
        DrawItem back;
        back.rect = layout.RectOf(object, size);
        // The slider's track is a dimmed, more transparent copy of its tint at full width; the
        // second item covers the same area but shows only the value's share from the left. Both
        // stay plain rectangles even if the image has a texture.
        back.color = {tint.r * 0.3f, tint.g * 0.3f, tint.b * 0.3f, tint.a * 0.6f};
        out_->items.push_back(back);
        DrawItem fill = back;
        fill.color = tint;
        fill.fill = slider->NormalizedValue();
        out_->items.push_back(fill);
    } else if (image) {
        DrawItem item;
        item.kind = image->TextureData() ? DrawItem::Kind::Picture : DrawItem::Kind::Rect;
        item.rect = layout.RectOf(object, image->Size());
        item.color = image->GetColor();
        // A plain pointer that keeps nothing alive: the image must hold its texture until the list
        // has been drawn. The same goes for the text pointers in labels.
        item.texture = image->TextureData().get();
        item.fill = image->FillAmount();
        out_->items.push_back(item);
    }
    const ui::Text* text = object.GetComponent<ui::Text>();
    const float scale = object.GetTransform().LossyScale().y;
    if (text && !text->InWorld() && !text->GetText().empty() && scale > 0.0f) {
        DrawItem item;
        item.kind = DrawItem::Kind::Label;
        item.rect.min = layout.Place(glm::vec2(object.GetTransform().WorldPosition()));
        item.text = text;
        item.color = text->GetColor();
        item.alignment = text->Alignment();
        item.pixelHeight = text->FontSize() * layout.PixelsPerPoint() * scale;
        item.fitPixels = text->FitWidth() * layout.PixelsPerPoint() * scale;
        out_->items.push_back(item);
    }
    if (&object == focused) {
        if (const auto* button = object.GetComponent<ui::Button>()) {
            DrawItem ring;
            ring.kind = DrawItem::Kind::Ring;
            ring.rect = layout.RectOf(object, ui::ButtonInput::HitSize(*button));
            // Six points of margin on each side, scaled to pixels, keep the ring clear of the
            // button's edge.
            const glm::vec2 grow(6.0f * layout.PixelsPerPoint());
            ring.rect.min -= grow;
            ring.rect.max += grow;
            ring.color = {1.0f, 1.0f, 1.0f, 0.9f};
            out_->items.push_back(ring);
        }
    }
    for (const Transform* child : object.GetTransform().Children()) {
        // A hidden child takes its whole subtree with it.
        if (Visible(child->GetObject())) AddUiObject(child->GetObject(), layout, focused);
    }
}

void SceneDraw::BuildCanvases(Engine& engine) {
    canvases_.clear();
    for (const auto& object : engine.Objects()) {
        if (!Visible(*object) || !object->GetComponent<ui::Canvas>()) continue;
        // A canvas inside another canvas is drawn with it.
        const Object* p = object->Parent();
        while (p && !p->GetComponent<ui::Canvas>()) p = p->Parent();
        // Only outermost canvases are listed, so the sort order of a nested one is not consulted.
        // Listing it too would draw it twice.
        if (!p) canvases_.push_back(object.get());
    }
    // Canvases with equal sort order keep the engine's object order.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Object* a, const Object* b) {
        return a->GetComponent<ui::Canvas>()->SortOrder() < b->GetComponent<ui::Canvas>()->SortOrder();
    });
    const ui::CanvasLayout layout(out_->screen);
    const auto* buttons = engine.GetServices().Get<ui::ButtonInput>();
    const ui::Button* focusedButton = buttons ? buttons->Focused() : nullptr;
    const Object* focused = focusedButton ? &focusedButton->GetObject() : nullptr;
    for (const Object* canvas : canvases_) AddUiObject(*canvas, layout, focused);
}

void SceneDraw::Build(Engine& engine, glm::vec2 screen, DrawList& out) {
    out_ = &out;
    out.Clear();
    // At least one pixel each way, so a window of zero height cannot cause a division by zero in
    // the aspect.
    out.screen = glm::max(screen, glm::vec2(1.0f));
    out.pixelsPerPoint = ui::CanvasLayout(out.screen).PixelsPerPoint();
    tris_.clear();
    order_ = 0;
    BuildWorld(engine);
    // Ground first in the order it was made, then everything else from far to near.
    std::sort(tris_.begin(), tris_.end(), [](const Triangle& a, const Triangle& b) {
        if (a.ground != b.ground) return a.ground;
        if (a.ground) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        // Order numbers are unique within a frame, so no two triangles tie and the unstable sort
        // still gives a repeatable result.
        return a.order < b.order;
    });
    for (const Triangle& t : tris_) out.triangles.insert(out.triangles.end(), t.v, t.v + 3);
    BuildCanvases(engine);
}

}  // namespace platform::render
