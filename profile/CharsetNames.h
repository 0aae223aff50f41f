// The table of character-set names and their Windows code pages.
#pragma once

#include <cstddef>
#include <string_view>

namespace tr60::xmlfile {

struct CharsetName {
    std::string_view name; // lower case
    int codePage;
};

// Sorted by name.
extern const CharsetName kCharsetNames[];
extern const std::size_t kCharsetNameCount;

} // namespace tr60::xmlfile
