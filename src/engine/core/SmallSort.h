#pragma once
// Stable in-place sort for the short lists a frame sorts every time
// (cameras by depth, canvases by sorting order): insertion sort keeps equal
// items in the order they came, like std::stable_sort, without the buffer
// std::stable_sort may allocate.
#include <utility>
#include <vector>

namespace engine {

template <class T, class Less>
void SmallStableSort(std::vector<T>& items, Less less) {
    for (size_t i = 1; i < items.size(); ++i)
        for (size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) std::swap(items[j - 1], items[j]);
}

}   // namespace engine
