/*
 * Each toggle stores the opposite of the saved switch and then redraws from the save manager, so
 * the pictures follow the saved state and not the press. Without a save manager, nothing is stored
 * or redrawn.
 */
#include "ui/SettingUI.h"

#include "data/SaveManager.h"
#include "engine/core/World.h"
#include "ui/UiText.h"

namespace {

void DrawToggle(const engine::NodeHandle& node, const std::vector<engine::SpritePtr>& images, bool on) {
    // With fewer than two images there is no off and on pair to index, so the picture stays as it
    // is.
    if (images.size() < 2) return;
    ui_text::SetSprite(node.get(), images[on ? 1 : 0]);
}

}   // namespace

void SettingUI::OnEnable() {
    DrawShake();
    DrawSwitches();
}

void SettingUI::ChangeShakeAction() {
    if (SaveManager* save = SaveManager::Instance) save->SaveShake(!save->disableShake);
    DrawShake();
}

void SettingUI::ChangeSoundAction() {
    if (SaveManager* save = SaveManager::Instance) save->SaveSoundOff(!save->soundOff);
    DrawSwitches();
}

void SettingUI::ChangeMusicAction() {
    if (SaveManager* save = SaveManager::Instance) save->SaveMusicOff(!save->musicOff);
    DrawSwitches();
}

void SettingUI::OnPointerDown(const engine::PointerEventData&) { world().Destroy(&node()); }

void SettingUI::DrawShake() {
    SaveManager* save = SaveManager::Instance;
    if (!save || shakeImages.size() < 2) return;
    ui_text::SetSprite(shakeNode.get(), shakeImages[save->disableShake ? 0 : 1]);
}

void SettingUI::DrawSwitches() {
    const SaveManager* save = SaveManager::Instance;
    if (!save) return;
    // The save keeps "off" flags while the images run off, then on, hence the negation: soundOff
    // true gives on = false and picks image 0.
    DrawToggle(soundNode, soundImages, !save->soundOff);
    DrawToggle(musicNode, musicImages, !save->musicOff);
}
