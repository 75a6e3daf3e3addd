#pragma once
// The GL back end of the UI: uploads the UI font atlas and the sprites the
// canvases show, and draws the models shown in panels and the bridge's
// immediate-mode frame, over whatever was drawn before. Needs
// a current GL 3.3 core (or GLES 3.0) context; the window owns that context.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Mesh.h"

#include "engine/core/Resources.h"

struct ImDrawData;

namespace engine {

class World;

class GuiRendererGL {
public:
    // Installs the back end into the world's bridge (adding the bridge). Call
    // it once the window and its renderer exist.
    static GuiRendererGL& Install(World& world);
    // Frees the GL objects; call while the GL context and the world still exist.
    static void Uninstall(World& world);
    ~GuiRendererGL();

private:
    struct MeshBuffers;
    explicit GuiRendererGL(World& world);
    void* TextureFor(const Sprite& s);
    void UploadFonts();   // the UI atlas, into a texture of our own
    void DrawModels(const class UIModelView& view, const glm::vec4& clip);
    static void DrawModelsHook(const UIModelView& view, const glm::vec4& clip);
    const MeshBuffers* BuffersFor(const struct Mesh& mesh, const std::shared_ptr<const Mesh>& owner);
    void DrawLists(ImDrawData* data);   // the immediate-mode pass
    void SetListState(const ImDrawData& data);

    struct Texture {
        unsigned id = 0;
        int width = 0, height = 0;
    };
    World& world_;
    std::unordered_map<const Sprite*, Texture> textures_;
    std::unordered_map<const Mesh*, std::unique_ptr<MeshBuffers>> meshes_;
    unsigned modelProgram_ = 0;
    unsigned fontTexture_ = 0;
    unsigned listProgram_ = 0, listVao_ = 0, listBuffers_[2] = {0, 0};
    int listProjection_ = -1;
};

}   // namespace engine
