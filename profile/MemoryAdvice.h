// Large buffers of the engine ask the kernel for huge pages: a 40 MB
// profile's text and index otherwise cost tens of thousands of page faults,
// most of a cold load's time.
#pragma once

#include <cstddef>

namespace tr60 {

// Advises huge pages for the 2 MB-aligned part of [data, data + bytes);
// small or unaligned ranges are left alone. Only advice: never fails.
void adviseHugePages(void* data, std::size_t bytes);

} // namespace tr60
