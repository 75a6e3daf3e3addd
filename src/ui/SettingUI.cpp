#include "ui/SettingUI.h"

#include "data/SaveManager.h"
#include "engine/core/World.h"
#include "ui/UiText.h"

void SettingUI::OnEnable() { DrawShake(); }

void SettingUI::ChangeShakeAction() {
    if (SaveManager* save = SaveManager::Instance) save->SaveShake(!save->disableShake);
    DrawShake();
}

void SettingUI::OnPointerDown(const engine::PointerEventData&) { world().Destroy(&node()); }

void SettingUI::DrawShake() {
    SaveManager* save = SaveManager::Instance;
    if (!save || shakeImages.size() < 2) return;
    ui_text::SetSprite(shakeNode.get(), shakeImages[save->disableShake ? 0 : 1]);
}
