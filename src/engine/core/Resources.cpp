/*
 * Keeps templates and sprites in two maps by path and paints a sprite's pixels on first request.
 */
#include "engine/core/Resources.h"

#include <map>

namespace engine {
namespace {
// A static inside the function exists from the first call, so registration does not depend on
// initialization order.
std::map<std::string, TemplatePtr>& Templates() {
    static std::map<std::string, TemplatePtr> m;
    return m;
}
std::map<std::string, SpritePtr>& Sprites() {
    static std::map<std::string, SpritePtr> m;
    return m;
}
template <class M>
std::vector<std::string> Keys(const M& m) {
    std::vector<std::string> out;
    for (auto& [k, v] : m) out.push_back(k);
    return out;
}
}   // namespace

const std::vector<std::uint8_t>& Sprite::Pixels() const {
    if (!paint) return rgba;
    // Concurrent first callers wait for one painting, and later calls return the same buffer.
    std::call_once(once_, [this] {
        painting_ = paint();
        painted_ = true;
    });
    return painting_;
}

void Resources::RegisterTemplate(const std::string& path, TemplatePtr t) { Templates()[path] = std::move(t); }
// Registering a path again replaces its entry; holders of the earlier sprite keep it alive.
void Resources::RegisterSprite(const std::string& path, SpritePtr s) { Sprites()[path] = std::move(s); }

TemplatePtr Resources::LoadTemplate(const std::string& path) {
    auto it = Templates().find(path);
    return it == Templates().end() ? nullptr : it->second;
}

SpritePtr Resources::LoadSprite(const std::string& path) {
    auto it = Sprites().find(path);
    return it == Sprites().end() ? nullptr : it->second;
}

// The paths come out sorted, as the map orders them.
std::vector<std::string> Resources::SpritePaths() { return Keys(Sprites()); }

void Resources::Clear() {
    Templates().clear();
    Sprites().clear();
}

}   // namespace engine
