/*
 * Runs the countdown as one coroutine, started each time the panel is enabled: it holds the first
 * word, bursts it out, then swaps in the second with its sound. The tweens run beside the
 * coroutine, so their lengths have to agree with its waits.
 */
#include "ui/ReadyingUI.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/gui/Outline.h"
#include "engine/gui/Text.h"

namespace {

void FadeText(engine::Text& text, float to, float duration) {
    // The tween runs on after this call returns, so it holds a handle and skips the write once the
    // text is gone.
    engine::Handle<engine::Text> handle(&text);
    engine::tween::Float(text.node(), text.alpha(), to, duration, [handle](float a) {
        if (handle) handle->SetAlpha(a);
    });
}

}   // namespace

void ReadyingUI::OnEnable() {
    if (auto* text = textObj ? textObj->GetComponent<engine::Text>() : nullptr) text->SetText("READY?");
    engine::AudioSystem::Of(world()).Play("Sound/Ready");
    StartRoutine(TextEffect());
}

engine::Routine ReadyingUI::TextEffect() {
    co_await engine::Wait(2.0);
    engine::Node* node = textObj.get();
    if (!node) co_return;
    auto* text = node->GetComponent<engine::Text>();
    auto* outline = node->GetComponent<engine::Outline>();

    // Burst out.
    if (outline) outline->SetEnabled(false);
    // Fade and growth last as long as the wait below, so the word changes once it has faded out.
    if (text) FadeText(*text, 0.f, 0.1f);
    engine::tween::Scale(*node, glm::vec3(6.f), 0.1f);
    co_await engine::Wait(0.1);

    // Come in; the outline returns while the fade is still running.
    if (!textObj) co_return;
    if (text) {
        text->SetText("GO!");
        engine::AudioSystem::Of(world()).Play("Sound/Go");
        FadeText(*text, 1.f, 0.4f);
    }
    engine::tween::Scale(*node, glm::vec3(1.f), 0.4f);
    co_await engine::NextFrame();
    // A frame has passed since the last test of textObj, so it is tested again before the raw
    // outline pointer is used.
    if (outline && textObj) outline->SetEnabled(true);
}
