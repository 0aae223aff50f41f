#include "catalog/Layout.h"

namespace tr60 {

std::span<const KeyLayout, kKeyCount> keyLayouts()
{
    return kKeyTable;
}

const KeyLayout* layoutOf(int key)
{
    if (key < 1 || key > kKeyCount)
        return nullptr;
    return &kKeyTable[static_cast<std::size_t>(key - 1)];
}

int keyAt(int x, int y)
{
    for (const KeyLayout& entry : kKeyTable) {
        if (entry.rect.contains(x, y))
            return entry.key;
    }
    return 0;
}

} // namespace tr60
