// Image: a coloured rectangle on a canvas, optionally showing a texture, as data for the
// renderer. The texture is named by a key the renderer resolves (a loaded cover, an icon);
// fill amount 0..1 shows that share of it from the left. It loads and draws nothing itself.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Color.h"
#include "platform/ui/Texture.h"

namespace platform::ui {

class Image : public Component {
public:
    // Tints the texture, or is the whole look when there is none. Alpha fades the image.
    void SetColor(const Color& color) { color_ = color; }
    const Color& GetColor() const { return color_; }

    // Empty means no texture: a plain rectangle of the colour.
    void SetTexture(std::string key) { texture_ = std::move(key); }
    const std::string& Texture() const { return texture_; }
    // A decoded picture (a loaded cover); it wins over the key while set.
    void SetTextureData(std::shared_ptr<const ui::Texture> data) { textureData_ = std::move(data); }
    const std::shared_ptr<const ui::Texture>& TextureData() const { return textureData_; }
    bool HasTexture() const { return !texture_.empty() || textureData_ != nullptr; }

    // Clamped to 0..1; not a number is logged and the old amount kept.
    void SetFillAmount(float amount);
    float FillAmount() const { return fillAmount_; }

    // Width and height in canvas units, centred on the object's position.
    void SetSize(const glm::vec2& size) { size_ = size; }
    const glm::vec2& Size() const { return size_; }

private:
    Color color_ = Color::White();
    std::string texture_;
    std::shared_ptr<const ui::Texture> textureData_;
    float fillAmount_ = 1.0f;
    glm::vec2 size_{100.0f, 100.0f};
};

}  // namespace platform::ui
