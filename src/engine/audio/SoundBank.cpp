/*
 * Keeps recipes and their finished sounds in one sorted map; Get runs a recipe once and hands out
 * the shared result afterwards.
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

struct Entry {
    SoundRecipe recipe;
    SoundPtr made;
};

// Built on the first call, so it exists whenever Register runs. The transparent comparator lets
// Get search by string_view without building a string.
std::map<std::string, Entry, std::less<>>& Bank() {
    static std::map<std::string, Entry, std::less<>> bank;
    return bank;
}

}   // namespace

void SoundBank::Register(const std::string& name, SoundRecipe recipe) {
    // Replacing an entry also drops its finished sound, so the next Get runs the new recipe.
    Bank()[name] = Entry{std::move(recipe), nullptr};
}

SoundPtr SoundBank::Get(std::string_view name) {
    auto it = Bank().find(name);
    if (it == Bank().end()) return nullptr;
    Entry& e = it->second;
    if (!e.made && e.recipe) e.made = std::make_shared<const Sound>(e.recipe());
    return e.made;
}

bool SoundBank::Has(std::string_view name) { return Bank().find(name) != Bank().end(); }

std::vector<std::string> SoundBank::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Bank()) names.push_back(name);
    return names;
}

void SoundBank::Clear() { Bank().clear(); }

}   // namespace engine
