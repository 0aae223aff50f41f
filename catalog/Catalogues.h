// The catalogue tables the configuration context holds: virtual-key value to
// action code and back, the value names, and the mode names.
//
// A fresh object is empty (zero tables, no names); fill() builds everything.
// Lookups are bounded: values and codes outside 0..1023 give 0 / no name.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "catalog/ActionCodes.h"
#include "catalog/VkNames.h"

namespace tr60 {

class Catalogues {
public:
    std::map<std::int32_t, std::string> vkNames;
    std::array<std::int32_t, kCodeTableSize> vkToCode{};
    std::array<std::int32_t, kCodeTableSize> codeToVk{};
    // Empty in both languages until fill().
    std::array<Bilingual, kModeCount> modeNames = [] {
        std::array<Bilingual, kModeCount> unnamed;
        unnamed.fill({"", ""});
        return unnamed;
    }();

    // Names, then the code tables (with the inverse), then the mode names.
    void fill();

    int codeOf(int value) const; // vkToCode[value], 0 outside the table
    int vkOf(int code) const;    // codeToVk[code], 0 outside the table

    // The name of a value, or null when it has none.
    const std::string* nameOf(int value) const;

    // The item text of an action code: the name of its value's low 9 bits,
    // or "-- --".
    std::string nameOfCode(int code) const;

    // The action code of a display name (exact match), 0 when no name
    // matches or the name's value has no code. Where several values share a
    // name, the first one that has an action code wins ("Sleep" is both a
    // Windows value without a code and the power function 76).
    int codeOfName(std::string_view name, bool* known = nullptr) const;

    // The mode's name in the language; "" for modes outside 0..8.
    std::string_view modeName(int mode, std::string_view language) const;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> codeByName_;
};

} // namespace tr60
