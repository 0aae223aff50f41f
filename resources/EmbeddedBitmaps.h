// The packed pictures that the generator drew, as the library holds them: one
// entry per bitmap, in ascending order of id. The table itself is written
// by the generator at build time (EmbeddedBitmaps.cpp in the build tree).
#pragma once

#include <cstddef>

namespace tr60::res {

struct EmbeddedBitmap {
    int id;
    const unsigned char* begin;
    const unsigned char* end;
};

extern const EmbeddedBitmap kEmbeddedBitmaps[];
extern const int kEmbeddedIds[];
extern const std::size_t kEmbeddedBitmapCount;

} // namespace tr60::res
