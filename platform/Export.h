// Marks what libTR60HWI.so exports: its public interface, nothing else.
#pragma once

#if defined(__GNUC__)
#define TR60HWI_EXPORT __attribute__((visibility("default")))
#else
#define TR60HWI_EXPORT
#endif
