#include <memory>

#include "engine/anim/Clip.h"
#include "engine/anim/PersonClips.h"

namespace engine {
namespace {

std::vector<std::unique_ptr<Clip>>& library() {
    // Filled with the person clips on first use; clips never move, so pointers to them stay valid.
    static std::vector<std::unique_ptr<Clip>> clips = [] {
        std::vector<std::unique_ptr<Clip>> v;
        for (Clip& c : personClips()) v.push_back(std::make_unique<Clip>(std::move(c)));
        return v;
    }();
    return clips;
}

}  // namespace

const Clip* findClip(std::string_view name) {
    for (const auto& c : library())
        if (c->name == name) return c.get();
    return nullptr;
}

void registerClip(Clip clip) {
    for (auto& c : library())
        if (c->name == clip.name) {
            *c = std::move(clip);
            return;
        }
    library().push_back(std::make_unique<Clip>(std::move(clip)));
}

std::vector<std::string> clipNames() {
    std::vector<std::string> names;
    for (const auto& c : library()) names.push_back(c->name);
    return names;
}

}  // namespace engine
