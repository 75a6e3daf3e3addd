/*
 * Looks up the text or image component behind a node and writes to it, so that screens need no
 * null checks of their own. The handle form of Set forwards to the pointer form, and the text
 * setters go through TextOf, which turns a missing node into null.
 */
#include "ui/UiText.h"

#include "engine/core/Tween.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"

namespace ui_text {

engine::Text* TextOf(engine::Node* node) { return node ? node->GetComponent<engine::Text>() : nullptr; }

void Set(engine::Node* node, const std::string& text) {
    if (auto* t = TextOf(node)) t->SetText(text);
}

void Set(const engine::NodeHandle& node, const std::string& text) { Set(node.get(), text); }

void SetColor(engine::Node* node, const glm::vec4& color) {
    if (auto* t = TextOf(node)) t->color = color;
}

void SetSprite(engine::Node* node, engine::SpritePtr sprite) {
    if (auto* image = node ? node->GetComponent<engine::Image>() : nullptr) image->SetSprite(std::move(sprite));
}

void SetActive(const engine::NodeHandle& node, bool active) {
    if (node) node->SetActive(active);
}

glm::vec4 Rgb255(int r, int g, int b) { return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, 1.f}; }

void Pulse(engine::Node& node, const glm::vec3& peak, float growSeconds, float settleSeconds) {
    auto pulse = engine::tween::NewSequence(node);
    // Appended tweens run one after the other, so the node settles only once it has reached the
    // peak.
    pulse->Append(engine::tween::Scale(node, peak, growSeconds));
    auto settle = engine::tween::Scale(node, glm::vec3(1.f), settleSeconds);
    settle->SetEase(engine::Ease::OutQuart);
    pulse->Append(settle);
}

}   // namespace ui_text
