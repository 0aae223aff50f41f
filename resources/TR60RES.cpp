#include "resources/TR60RES.h"

#include "resources/EmbeddedBitmaps.h"

#include <algorithm>

extern "C" int TR60RES_bitmap(int id, const unsigned char** data, size_t* size)
{
    using tr60::res::EmbeddedBitmap;
    const EmbeddedBitmap* first = tr60::res::kEmbeddedBitmaps;
    const EmbeddedBitmap* last = first + tr60::res::kEmbeddedBitmapCount;
    const EmbeddedBitmap* hit =
        std::lower_bound(first, last, id, [](const EmbeddedBitmap& b, int wanted) { return b.id < wanted; });
    if (hit == last || hit->id != id)
        return 0;
    if (data != nullptr)
        *data = hit->begin;
    if (size != nullptr)
        *size = static_cast<size_t>(hit->end - hit->begin);
    return 1;
}

extern "C" size_t TR60RES_ids(const int** ids)
{
    if (ids != nullptr)
        *ids = tr60::res::kEmbeddedIds;
    return tr60::res::kEmbeddedBitmapCount;
}
