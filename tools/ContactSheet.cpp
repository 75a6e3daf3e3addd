// Draws contact sheets of the content in a window and saves them as PNG:
//   splashderby_contact_sheet arenas FILE.png   the 15 arenas with their cars
//   splashderby_contact_sheet cars FILE.png     the 23 garage cars
// Each picture is one frame: every cell is a camera with its own viewport on
// its own copy of the content, placed far from the others.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/Arenas.h"
#include "content/Content.h"
#include "content/MainScene.h"
#include "engine/core/Node.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/Lights.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Window.h"

namespace {

constexpr float kSpacing = 600.f;
constexpr float kCellFieldOfView = 50.f;

void Lights(engine::World& world) {
    engine::Node* sun = world.CreateNode("Sun");
    sun->SetLocalEulerAngles({55.f, -35.f, 0.f});
    auto* light = sun->AddComponent<engine::DirectionalLight>();
    light->castShadows = false;   // one shadow map cannot cover every cell
    light->intensity = content::kSunIntensity;
    world.CreateNode("Ambient")->AddComponent<engine::AmbientLight>()->intensity = content::kAmbientIntensity;
}

void Cell(engine::World& world, int i, int cols, int rows, glm::vec3 eye, glm::vec3 at) {
    engine::Node* n = world.CreateNode("Camera" + std::to_string(i));
    if (i == 0) n->SetTag(engine::Camera::kMainCameraTag);
    auto* cam = n->AddComponent<engine::Camera>();
    cam->normalizedViewport = {float(i % cols) / cols, float(i / cols) / rows, 1.f / cols, 1.f / rows};
    cam->clearColor = {0.55f, 0.82f, 0.95f, 1.f};
    cam->depth = i;
    cam->fieldOfView = kCellFieldOfView;
    n->SetPosition(eye);
    glm::vec3 d = glm::normalize(at - eye);
    float yaw = glm::degrees(std::atan2(d.x, d.z));
    float pitch = glm::degrees(std::asin(-d.y));
    n->SetLocalEulerAngles({pitch, yaw, 0.f});
}

// Looking down at the island from behind the player's side, as a round's
// camera does, but high enough to take the whole outline in.
const glm::vec3 kArenaViewDirection = glm::normalize(glm::vec3(0.f, -1.f, 0.62f));

// The nearest eye (relative to the island's centre, looking at it along
// `forward`) from which every edge point, and the palms and huts standing
// on it, fall inside the view with a small margin. A fixed distance per
// island size leaves the long outlines (crosses, wide rectangles) cut off
// at the near edge, where perspective makes the island widest.
glm::vec3 FitView(const std::vector<glm::vec2>& outline, glm::vec3 forward, float fieldOfView, float aspect) {
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.f, 1.f, 0.f), forward));
    const glm::vec3 up = glm::cross(forward, right);
    const float limit = 0.93f * std::tan(glm::radians(fieldOfView) / 2.f);
    auto fits = [&](float distance) {
        const glm::vec3 eye = -forward * distance;
        for (const glm::vec2& p : outline)
            for (float height : {0.f, 3.f}) {
                const glm::vec3 q = glm::vec3(p.x, height, p.y) - eye;
                const float z = glm::dot(q, forward);
                if (z <= 0.f || std::abs(glm::dot(q, right)) > limit * aspect * z ||
                    std::abs(glm::dot(q, up)) > limit * z)
                    return false;
            }
        return true;
    };
    float lo = 1.f, hi = 400.f;
    for (int k = 0; k < 40; ++k) {
        const float mid = 0.5f * (lo + hi);
        (fits(mid) ? hi : lo) = mid;
    }
    return -forward * hi;
}

void Model(engine::World& world, const std::string& path, glm::vec3 at, float heading, float scale) {
    auto t = engine::Resources::LoadTemplate(path);
    if (!t) return;
    engine::Node* m = world.Instantiate(*t);
    m->SetPosition(at);
    m->SetLocalEulerAngles({0.f, heading + 180.f, 0.f});   // the model's nose is at -z
    m->SetLocalScale(glm::vec3(scale));
}

void Arenas(engine::World& world) {
    const int cols = 5, rows = 3;
    for (int i = 0; i < content::kArenaCount; ++i) {
        glm::vec3 o(float(i) * kSpacing, 0.f, 0.f);
        engine::Node* arena = world.Instantiate(*content::MakeArenaScene(i));
        arena->SetPosition(o);
        // Sharks circle the world's origin, where a round's arena stands; here they would cross the sheet.
        if (engine::Node* shark = arena->Find("Shark")) world.DestroyImmediate(shark);
        const content::ArenaLayout& l = content::Arena(i);
        for (size_t k = 0; k < l.aiStarts.size(); ++k)
            Model(world, "Prefab/Game/CarModel/GTACar_q" + std::to_string(1 + int(k) % 12), o + l.aiStarts[k],
                  float(k) * 73.f, 0.5f);
        Model(world, "Prefab/Game/CarModel_1", o + l.playerStart, l.playerHeading, 0.5f);
        const glm::vec3 eye = FitView(l.outline, kArenaViewDirection, kCellFieldOfView, 1.f);
        Cell(world, i, cols, rows, o + eye, o);
    }
}

void Cars(engine::World& world) {
    const int cols = 6, rows = 4;
    for (int id = 1; id <= 23; ++id) {
        glm::vec3 o(float(id) * kSpacing / 10.f, 0.f, 0.f);
        Model(world, "Prefab/Game/CarModel_" + std::to_string(id), o, 70.f,
              1.f);   // three-quarter view of face and side (garage models face +z)
        Cell(world, id - 1, cols, rows, o + glm::vec3(-2.4f, 2.3f, -3.3f), o + glm::vec3(-0.2f, 0.5f, 0.f));
    }
    Cell(world, 23, cols, rows, glm::vec3(0.f, 50.f, 0.f), glm::vec3(0.f, 100.f, 1.f));   // the spare cell shows sky
}

}   // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[1]) != "arenas" && std::string(argv[1]) != "cars")) {
        std::fprintf(stderr, "usage: splashderby_contact_sheet arenas|cars FILE.png\n");
        return 2;
    }
    const bool arenas = std::string(argv[1]) == "arenas";
    engine::Random::Seed(1);
    // A picture tool must not touch a player's saved progress: a throwaway store.
    const std::filesystem::path store =
        std::filesystem::temp_directory_path() / ("splashderby_contact_sheet_" + std::to_string(::getpid()));
    engine::PreferenceStore::OpenShared(store);
    engine::Window::Options wo;
    wo.title = "Splash Derby contact sheet";
    wo.width = arenas ? 1500 : 1200;
    wo.height = arenas ? 900 : 800;
    wo.fitPortrait = false;   // a landscape sheet, drawn across the whole window
    std::string error;
    auto window = engine::Window::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "splashderby_contact_sheet: no window: %s\n", error.c_str());
        return 1;
    }
    int rc = 0;
    {
        engine::World world;
        world.AddSystem<engine::Renderer>(*window);
        content::RegisterAll();
        Lights(world);
        if (arenas) Arenas(world);
        else Cars(world);
        for (int f = 0; f < 30; ++f) {
            window->PumpEvents(world);
            world.Frame(engine::WorldRunner::kDefaultFrameTime);
            if (f + 1 < 30) window->Present();
        }
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        window->ReadPixels(rgba, w, h);
        rc = engine::WritePng(argv[2], rgba, w, h) ? 0 : 1;
        if (rc == 0) std::fprintf(stderr, "splashderby_contact_sheet: wrote %s (%d x %d)\n", argv[2], w, h);
    }
    engine::PreferenceStore::CloseShared();
    std::error_code ignored;
    std::filesystem::remove_all(store, ignored);
    return rc;
}
