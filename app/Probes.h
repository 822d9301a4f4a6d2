#pragma once
// What --print-ui and --print-object print, for scripts that click the real window: after
// every frame, the window-pixel centre of each active button (when the set changes) and
// where each named object shows (when it appears, moves or goes).
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Options.h"

namespace eng {
class GameObject;
}

class Probes {
public:
    // toWindow turns screen (drawable) pixels into window pixels, where clicks land.
    Probes(const Options& options, std::function<glm::vec2(glm::vec2)> toWindow);
    void AfterFrame();

    // The object a PATH names in the loaded scene: "Name" or "tag:Tag", then "/N" for child N.
    static eng::GameObject* Resolve(const std::string& path);

private:
    struct Watch {
        std::string path;
        bool printed = false, shown = false;
        glm::vec2 at{0.0f};
    };
    bool printUi_;
    std::vector<Watch> watches_;
    std::function<glm::vec2(glm::vec2)> toWindow_;
    std::string lastUi_;
    int loads_ = -1;
};
