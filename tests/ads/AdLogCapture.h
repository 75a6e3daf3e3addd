#pragma once
// Collects what the ad service and the local client write to the platform log.
#include <string>
#include <vector>

#include "ads/MyAppStart.h"
#include "engine/core/Log.h"

struct AdLogCapture {
    std::vector<std::string> all;       // every line, any level
    std::vector<std::string> service;   // the ad service's lines, without the tag, but for the rewarded video's
    std::vector<std::string> video;     // the ad service's rewarded video lines, without the tag
    int id;

    AdLogCapture()
        : id(engine::Log::AddCallback([this](const std::string& m, const std::string&, engine::LogLevel) {
              all.push_back(m);
              const std::string tag = MyAppStart::kLogTag;
              if (m.rfind(tag, 0) != 0) return;
              const std::string line = m.substr(tag.size());
              (line.find("RewardedVideo") == std::string::npos ? service : video).push_back(line);
          })) {}
    ~AdLogCapture() { engine::Log::RemoveCallback(id); }
    void Clear() {
        all.clear();
        service.clear();
        video.clear();
    }
};
