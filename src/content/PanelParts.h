#pragma once
// What the screens' builders share: the panel sprites (drawn in code at the
// aspect they are shown at, since images stretch without slicing), the
// dialog card and the coin icon of the result screens, and one builder per
// screen, each in the file named after the screen's class (WaitingUIPanel.cpp
// builds WaitingUI's panel). Only src/content includes this.
#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/gui/PanelKit.h"

namespace content::panels {

// The builders speak the kit's words.
using engine::Node;
using engine::TextAnchor;
using glm::vec2;
using glm::vec4;
using namespace engine::kit;

// --- the panel sprites ----------------------------------------------------------------
inline constexpr const char* kCard = "UI/Panel/card";
inline constexpr const char* kPill = "UI/Panel/pill";
inline constexpr const char* kNight = "UI/Panel/night";
inline constexpr const char* kField = "UI/Panel/field";
inline constexpr const char* kRow = "UI/Panel/row";
inline constexpr const char* kRowSelf = "UI/Panel/row_self";
inline constexpr const char* kBanner = "UI/Panel/banner";
inline constexpr const char* kGreen = "UI/Panel/btn_green";
inline constexpr const char* kOrange = "UI/Panel/btn_orange";
inline constexpr const char* kBlue = "UI/Panel/btn_blue";
inline constexpr const char* kPink = "UI/Panel/btn_pink";
inline constexpr const char* kGrey = "UI/Panel/btn_grey";
inline constexpr const char* kRound = "UI/Panel/btn_round";
inline constexpr const char* kShakeOff = "UI/Setting/shake_off";
inline constexpr const char* kShakeOn = "UI/Setting/shake_on";
inline constexpr const char* kSpinner = "UI/Panel/spinner";
inline constexpr const char* kCheck = "UI/Panel/success";
inline constexpr const char* kCross = "UI/Panel/fail";
inline constexpr const char* kHand = "UI/Panel/hand";

void RegisterPanelSprites();   // once per run; later calls do nothing

// --- shared parts -----------------------------------------------------------------------
// A full-screen dimmed backdrop that takes every press (so nothing under a
// dialog reacts) and a white card on it.
Node* DialogCard(Node& root, vec2 size, vec2 offset = {0.f, 0.f});
// The coin and the round's pay, as a pair about the icon's middle.
Node* CoinIcon(Node& parent, vec2 anchor, vec2 offset, vec4 countColour);

// --- one builder a screen -----------------------------------------------------------------
void BuildWaiting(Node& root);
void BuildReadying(Node& root);
void BuildScore(Node& root);
void BuildArenaScore(Node& root);
void BuildVictory(Node& root);
void BuildResult(Node& root);
void BuildArenaResult(Node& root);
void BuildReportItem(Node& root);
void BuildSetting(Node& root);
void BuildArenaList(Node& root);
void BuildRewardAD(Node& root);
void BuildReviveTime(Node& root);
void BuildHud(Node& root, Node& eventSystemNode);
void BuildPause(Node& root);
void BuildSteerHint(Node& root);

}   // namespace content::panels
