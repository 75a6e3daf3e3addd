/*
 * Each frame, measures the name plates of the other cars on screen, decides which may stay, and
 * moves their alpha a step towards full or faded. LateUpdate gathers plates, rectangles and
 * distances in three lists that share one index, and KeptPlates answers in that same order. The
 * decision is made afresh each frame; the only state carried over is the alpha stored in the
 * renderers.
 */
#include "game/NamePlateFader.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh3D.h"
#include "game/CarsController.h"
#include "game/GameManager.h"

namespace {

// The comparisons are strict, so plates that merely touch do not overlap: one ending at x = 10 and
// one starting there both stay.
bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct Plate {
    engine::TextMesh3D* name = nullptr;
    engine::SpriteRenderer* flag = nullptr;
};

// The plate's rectangle on screen: the name under the flag, about as wide as
// the longer of the two. Measured in world units at the car and projected, so
// it follows the camera's distance.
engine::ScreenRect PlateRect(const engine::Camera& cam, const Plate& p) {
    const glm::vec3 name = p.name->node().position(), flag = p.flag->node().position();
    const glm::vec3 right = cam.node().rotation() * glm::vec3(1.f, 0.f, 0.f);
    // Pixels per world unit at this plate, found by projecting a second point one unit along the
    // camera's right.
    const float unit =
        glm::length(glm::vec2(cam.WorldToScreenPoint(name + right)) - glm::vec2(cam.WorldToScreenPoint(name)));
    // Names under three letters count as three, so the width is at least 1.26 units; nine letters
    // give 3.78.
    const float letters = float(std::max<size_t>(3, p.name->text.size()));
    const glm::vec2 a = glm::vec2(cam.WorldToScreenPoint(name)), b = glm::vec2(cam.WorldToScreenPoint(flag));
    const float width = std::max(0.9f, letters * 0.42f) * unit;
    const float top = std::min(a.y, b.y) - 0.35f * unit, bottom = std::max(a.y, b.y) + 0.45f * unit;
    return {(a.x + b.x) * 0.5f - width * 0.5f, top, width, bottom - top};
}

void SetAlpha(const Plate& p, float alpha) {
    p.name->color.a = alpha;
    p.name->outlineColor.a = 0.9f * alpha;
    p.flag->color.a = alpha;
}

}   // namespace

std::vector<bool> NamePlateFader::KeptPlates(const std::vector<engine::ScreenRect>& plates,
                                             const std::vector<float>& distances) {
    std::vector<size_t> order(plates.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // A stable sort keeps plates at equal distance in input order, so a tie does not make them
    // swap from frame to frame.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return distances[a] < distances[b]; });
    std::vector<bool> kept(plates.size(), false);
    std::vector<size_t> shown;
    for (size_t i : order) {
        const bool hidden =
            std::any_of(shown.begin(), shown.end(), [&](size_t k) { return Overlap(plates[i], plates[k]); });
        kept[i] = !hidden;
        // Hidden plates block nobody. If B overlaps the nearer A, and C overlaps only B, then A
        // and C stay and B fades.
        if (!hidden) shown.push_back(i);
    }
    return kept;
}

void NamePlateFader::LateUpdate() {
    const engine::Camera* cam = engine::Camera::main();
    CarsController* controller = GameManager::Instance ? GameManager::Instance->carsControllerForTests() : nullptr;
    // Only looks: nobody reads a plate's alpha, so a scene nothing draws skips the projections.
    if (!cam || !controller || !engine::RenderScene::Of(world()).drawn()) return;
    const engine::Node* player = controller->playerCar.get();
    const glm::vec3 centre = player ? player->position() : glm::vec3(0.f);
    std::vector<Plate> plates;
    std::vector<engine::ScreenRect> rects;
    std::vector<float> distances;
    for (const engine::NodeHandle& h : controller->cars) {
        engine::Node* car = h.get();
        engine::Node* info = car && car != player ? car->Find("Info") : nullptr;
        engine::Node* name = info ? info->Find("Name") : nullptr;
        engine::Node* flag = info ? info->Find("Country") : nullptr;
        Plate p{name ? name->GetComponent<engine::TextMesh3D>() : nullptr,
                flag ? flag->GetComponent<engine::SpriteRenderer>() : nullptr};
        // A name found implies that info was found too, so the last test can use it.
        if (!p.name || !p.flag || !info->activeInHierarchy()) continue;
        plates.push_back(p);
        rects.push_back(PlateRect(*cam, p));
        distances.push_back(glm::length(car->position() - centre));
    }
    const std::vector<bool> kept = KeptPlates(rects, distances);
    const float step = fadeSpeed * world().deltaTime();
    for (size_t i = 0; i < plates.size(); ++i) {
        const float target = kept[i] ? 1.f : fadedAlpha;
        const float now = plates[i].name->color.a;
        // Clamped at the target so it cannot overshoot: at 0.02 s a frame the step is 0.1, and 0.2
        // goes to 0.15, not 0.1. The name's alpha speaks for the whole plate.
        SetAlpha(plates[i], now < target ? std::min(target, now + step) : std::max(target, now - step));
    }
}
