#pragma once
// What a world has to draw: every enabled drawable and light registers itself
// here while it is active, so a renderer walks short lists instead of every
// behaviour of the world, and headless runs keep the same bookkeeping.
#include <algorithm>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class MeshRenderer;
class SpriteRenderer;
class TextMesh3D;
class ParticleEmitter;
class SeaSurface;
class DirectionalLight;
class AmbientLight;

class RenderScene : public WorldSystem {
public:
    static RenderScene& Of(World& world);   // adds itself on first use

    const std::vector<MeshRenderer*>& meshes() const { return meshes_; }
    const std::vector<SpriteRenderer*>& sprites() const { return sprites_; }
    const std::vector<TextMesh3D*>& texts() const { return texts_; }
    const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }
    const std::vector<SeaSurface*>& seas() const { return seas_; }
    DirectionalLight* sun() const { return suns_.empty() ? nullptr : suns_.front(); }   // the first enabled one
    AmbientLight* ambient() const { return ambients_.empty() ? nullptr : ambients_.front(); }

    // Whether anything draws this scene (a window's renderer says so when it
    // joins the world). What exists only to be seen, particles, is not
    // simulated in a scene nobody draws.
    bool drawn() const { return drawn_; }
    void SetDrawn(bool drawn) { drawn_ = drawn; }

    // Drawables call these from OnEnable / OnDisable.
    void Add(MeshRenderer* m) { meshes_.push_back(m); }
    void Remove(MeshRenderer* m) { Erase(meshes_, m); }
    void Add(SpriteRenderer* s) { sprites_.push_back(s); }
    void Remove(SpriteRenderer* s) { Erase(sprites_, s); }
    void Add(TextMesh3D* t) { texts_.push_back(t); }
    void Remove(TextMesh3D* t) { Erase(texts_, t); }
    void Add(ParticleEmitter* e) { emitters_.push_back(e); }
    void Remove(ParticleEmitter* e) { Erase(emitters_, e); }
    void Add(SeaSurface* s) { seas_.push_back(s); }
    void Remove(SeaSurface* s) { Erase(seas_, s); }
    void Add(DirectionalLight* l) { suns_.push_back(l); }
    void Remove(DirectionalLight* l) { Erase(suns_, l); }
    void Add(AmbientLight* l) { ambients_.push_back(l); }
    void Remove(AmbientLight* l) { Erase(ambients_, l); }

private:
    template <class T>
    static void Erase(std::vector<T*>& v, T* x) {
        v.erase(std::remove(v.begin(), v.end(), x), v.end());
    }

    std::vector<MeshRenderer*> meshes_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<TextMesh3D*> texts_;
    std::vector<ParticleEmitter*> emitters_;
    std::vector<SeaSurface*> seas_;
    std::vector<DirectionalLight*> suns_;
    std::vector<AmbientLight*> ambients_;
    bool drawn_ = false;
};

// The usual registration of a drawable: in the scene while active and enabled.
// The scene is remembered, so a drawable torn down without OnDisable (a tree
// detached from its world) still leaves no dangling entry behind.
template <class Self>
class Drawable : public Behaviour {
public:
    ~Drawable() override { Leave(); }
    void OnEnable() override {
        Leave();
        scene_ = &RenderScene::Of(world());
        self_ = static_cast<Self*>(this);
        scene_->Add(self_);
    }
    void OnDisable() override { Leave(); }

protected:
    RenderScene* scene() const { return scene_; }   // while registered

private:
    // Leaves by the pointer it joined with: in the destructor the Self part is
    // gone already, and a cast to it then would be undefined.
    void Leave() {
        if (scene_) scene_->Remove(self_);
        scene_ = nullptr;
        self_ = nullptr;
    }
    RenderScene* scene_ = nullptr;
    Self* self_ = nullptr;
};

}   // namespace engine
