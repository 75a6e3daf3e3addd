#include "ads/AdClient.h"

bool IsWellFormedAppKey(const std::string& key) {
    if (key.size() != 8) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string MaskedAppKey(const std::string& key) {
    // Short keys would be nearly whole with two characters shown.
    const size_t shown = key.size() >= 6 ? 2 : 0;
    return std::string(key.size() - shown, '*') + key.substr(key.size() - shown);
}
