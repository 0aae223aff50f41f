// TR60RES — the program's image library.
//
// libTR60RES.so holds the bitmaps of every window as PNG data, by the
// numeric identifiers the windows use (101..103, 107..144). It is a plain C
// interface so the program can load it at run time with dlopen/QLibrary.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Points *data/*size at the PNG bytes of bitmap `id` and returns 1, or
// returns 0 when the library has no such bitmap. The bytes stay valid for
// as long as the library is loaded.
int TR60RES_bitmap(int id, const unsigned char** data, size_t* size);

#ifdef __cplusplus
}
#endif
