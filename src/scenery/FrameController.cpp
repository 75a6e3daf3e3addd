/*
 * Applies the frame rate application-wide as the component wakes.
 */
#include "scenery/FrameController.h"

#include "engine/core/Application.h"

void FrameController::Awake() { engine::Application::SetTargetFrameRate(kTargetFrameRate); }
