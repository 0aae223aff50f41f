// TR60RES — the program's image library.
//
// libTR60RES.so holds the bitmaps of every window as packed pictures
// (pixels ready to draw, resources/PackedPicture.h), by the
// numeric identifiers the windows use (101..103, 107..144), and the
// program icon as bitmap 1 (256 x 256, with alpha). It is a plain C
// interface so the program can load it at run time with dlopen/QLibrary.
// Where each window's elements lie on its pictures: resources/PictureLayout.h.
#pragma once

#include <stddef.h>

#if defined(__GNUC__)
#define TR60RES_EXPORT __attribute__((visibility("default")))
#else
#define TR60RES_EXPORT
#endif

// Bitmap TR60RES_DOUBLE_SIZE_OFFSET + id is bitmap `id` drawn at twice its
// width and height (the same places, twice the pixels), for screens with a
// device pixel ratio of 2: every bitmap has one, the window pictures, the
// program icon (512 x 512), the scroll-bar skin and the placeholders alike.
#define TR60RES_DOUBLE_SIZE_OFFSET 1000

#ifdef __cplusplus
extern "C" {
#endif

// Points *data/*size at the packed picture of bitmap `id` and returns 1, or
// returns 0 when the library has no such bitmap. The bytes stay valid for
// as long as the library is loaded.
TR60RES_EXPORT int TR60RES_bitmap(int id, const unsigned char** data, size_t* size);

// Points *ids at the identifiers of every bitmap the library holds, in
// ascending order, and returns how many there are.
TR60RES_EXPORT size_t TR60RES_ids(const int** ids);

#ifdef __cplusplus
}
#endif
