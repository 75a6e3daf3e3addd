#pragma once
// Small helpers the screens share for writing to the texts and images that
// their templates hand them; a missing node or component is skipped.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"

namespace engine {
class Text;
}

namespace ui_text {

engine::Text* TextOf(engine::Node* node);
void Set(const engine::NodeHandle& node, const std::string& text);
void Set(engine::Node* node, const std::string& text);
void SetColor(engine::Node* node, const glm::vec4& color);
void SetSprite(engine::Node* node, engine::SpritePtr sprite);
void SetActive(const engine::NodeHandle& node, bool active);
glm::vec4 Rgb255(int r, int g, int b);
// A tween sequence on a node's scale: grows to peak and settles back to 1
// with a quartic ease-out.
void Pulse(engine::Node& node, const glm::vec3& peak, float growSeconds, float settleSeconds);

}   // namespace ui_text
