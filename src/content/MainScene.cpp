/*
 * Assembles the main scene as one template and works out the player's calling code from the
 * environment's locale. RegisterMainScene asks MainScenePrefab for the template, which is made
 * once and then shared. Its builder lambda creates the nodes in a deliberate order, ending with
 * the round manager, which takes a pointer to the victory node made earlier and the code from
 * SystemCallingCode.
 */
#include "content/MainScene.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>

#include "ads/MyAppStart.h"
#include "content/Arenas.h"
#include "content/CarTemplates.h"
#include "content/Effects.h"
#include "content/GameAttachments.h"
#include "data/DebugerGUI.h"
#include "data/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Lights.h"
#include "game/SoundDirector.h"
#include "scenery/FrameController.h"
#include "scenery/GravityController.h"

namespace content {

// The language part plays no role: "pt_BR" gives 55 and "pt_PT" gives 351. Lower-case countries
// match too, since the letters are raised before the lookup.
int CallingCodeForLocale(std::string_view locale) {
    // "ll_CC.charset@modifier": the country is the two letters after '_'.
    static const std::map<std::string, int> codes = {
        {"US", 1},   {"CA", 1},   {"RU", 7},   {"KZ", 7},   {"GR", 30},  {"NL", 31},  {"BE", 32},
        {"FR", 33},  {"ES", 34},  {"IT", 39},  {"CH", 41},  {"GB", 44},  {"DE", 49},  {"MX", 52},
        {"AR", 54},  {"BR", 55},  {"CL", 56},  {"AU", 61},  {"JP", 81},  {"KR", 82},  {"CN", 86},
        {"IR", 98},  {"DZ", 213}, {"CI", 225}, {"BF", 226}, {"GH", 233}, {"NG", 234}, {"PT", 351},
        {"HR", 385}, {"BA", 387}, {"HN", 504}, {"CR", 506}, {"UY", 598},
    };
    size_t us = locale.find('_');
    // The npos test must come first, because npos + 3 wraps round to 2: a bare "ru" would pass the
    // length test and have its language read as a country. The length test wants two letters after
    // the underscore, so "en_GB" passes (2 + 3 = 5) and "en_G" gives 1.
    if (us == std::string_view::npos || us + 3 > locale.size()) return 1;
    std::string country{locale.substr(us + 1, 2)};
    // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (char& c : country) c = char(std::toupper(static_cast<unsigned char>(c)));
    auto it = codes.find(country);
    return it == codes.end() ? 1 : it->second;
}

int SystemCallingCode() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset. The first non-empty one decides even without a
        // country: LC_ALL=C gives 1 although LANG may be de_DE.
        if (v && *v) return CallingCodeForLocale(v);
    }
    return 1;
}

engine::TemplatePtr MainScenePrefab() {
    static const engine::TemplatePtr t = engine::MakeTemplate("Main", [](engine::Node& root) {
        // The progress store first: the others read it in their start steps.
        root.CreateChild("SaveManager")->AddComponent<SaveManager>();

        engine::Node* cameraNode = root.CreateChild("Main Camera");
        cameraNode->SetTag(engine::Camera::kMainCameraTag);
        auto* camera = cameraNode->AddComponent<engine::Camera>();
        camera->clearColor = {0.55f, 0.82f, 0.95f, 1.f};
        camera->farClip = 400.f;
        cameraNode->SetLocalPosition({0.f, 5.f, -7.5f});
        // From 5 up, a 34 degree tilt meets the ground about 7.4 ahead (5 / tan 34), close to the
        // origin, so height, distance and tilt need changing together.
        cameraNode->SetLocalEulerAngles({34.f, 0.f, 0.f});

        engine::Node* sun = root.CreateChild("Directional Light");
        sun->SetLocalEulerAngles({55.f, -35.f, 0.f});
        sun->AddComponent<engine::DirectionalLight>()->intensity = kSunIntensity;
        root.CreateChild("Ambient Light")->AddComponent<engine::AmbientLight>()->intensity = kAmbientIntensity;

        engine::Node* victory = root.CreateChild("VictoryCamera");
        engine::Node* confetti = engine::BuildChild(*victory, *VictoryPrefab());
        confetti->SetLocalPosition({0.f, 6.f, 0.f});
        // The confetti is a child of this node, so it is hidden along with it.
        victory->SetActive(false);   // switched on for the victory step only
        AttachVictoryCamera(*victory, *confetti);

        root.CreateChild("MyAppStart")->AddComponent<MyAppStart>();
        root.CreateChild("FrameController")->AddComponent<FrameController>();
        root.CreateChild("GravityController")->AddComponent<GravityController>();
        root.CreateChild("Console")->AddComponent<DebugerGUI>();
        root.CreateChild("SoundDirector")->AddComponent<SoundDirector>();
        AttachScreenManager(*root.CreateChild("UIManager"));

        // The round manager sits at the origin: its depth in the camera's view
        // is the plane the player's revive drag moves on.
        RoundManagerValues values;
        values.levelScenes = ArenaScenes();
        values.aiCarPrefab = AICarPrefab();
        values.playerCarPrefab = PlayerCarPrefab();
        values.victoryCm = victory;
        values.PlayerCountryCode = SystemCallingCode();
        // The fields are copied into the GameManager, so the local struct may go afterwards. The
        // map scale values are not set here and keep the struct's defaults.
        AttachRoundManager(*root.CreateChild("GameManager"), values);
    });
    return t;
}

void RegisterMainScene() { engine::Resources::RegisterTemplate("Scene/Main", MainScenePrefab()); }

}   // namespace content
