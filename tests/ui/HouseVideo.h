#pragma once
// The ad service on the world's local client with its house video, for the
// reward controls, and a player who watches a video to its end.
#include "ads/LocalAdClient.h"
#include "ads/MyAppStart.h"
#include "engine/core/Node.h"
#include "engine/core/WorldRunner.h"
#include "engine/gui/Finger.h"

namespace ui_test {

inline LocalAdClient& AddAdService(engine::World& world, engine::WorldRunner& runner, engine::Node& parent,
                                   bool houseVideo = true) {
    LocalAdClient& client = LocalAdClient::Of(world);
    client.options().houseVideo = houseVideo;
    parent.CreateChild("MyAppStart")->AddComponent<MyAppStart>();
    runner.RunSeconds(client.options().videoLoadSeconds + 0.1);   // started, and the first video loaded
    return client;
}

// True when a video was showing and its close mark could be pressed.
inline bool WatchToTheEnd(LocalAdClient& client, engine::WorldRunner& runner, engine::Finger& finger) {
    runner.RunFrames(2);
    if (!client.isVideoShowing()) return false;
    runner.RunSeconds(client.options().videoSeconds + 0.1);
    const bool closed = finger.Tap(LocalAdClient::kVideoCloseControlName);
    runner.RunFrames(1);
    return closed;
}

}   // namespace ui_test
