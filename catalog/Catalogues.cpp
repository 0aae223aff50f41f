#include "catalog/Catalogues.h"

#include <algorithm>

namespace tr60 {
namespace {

bool inTable(int index)
{
    return index >= 0 && index < kCodeTableSize;
}

} // namespace

void Catalogues::fill()
{
    vkNames.clear();
    for (const VkNameEntry& entry : vkNameEntries())
        vkNames[entry.value] = entry.name;

    vkToCode.fill(0);
    codeToVk.fill(0);
    for (const CodePair& pair : actionCodePairs())
        vkToCode[static_cast<std::size_t>(pair.vk)] = pair.code;
    // Every value in ascending order, so the unused entry 0 ends as 1023.
    for (int value = 0; value < kCodeTableSize; ++value)
        codeToVk[static_cast<std::size_t>(vkToCode[static_cast<std::size_t>(value)])] = value;

    const auto names = modeNameTable();
    std::copy(names.begin(), names.end(), modeNames.begin());

    // Built once so item texts are turned into codes without a scan.
    codeByName_.clear();
    codeByName_.reserve(vkNames.size());
    for (const auto& [value, name] : vkNames) {
        const int c = codeOf(value);
        auto [it, inserted] = codeByName_.try_emplace(name, c);
        if (!inserted && it->second == 0)
            it->second = c;
    }
}

int Catalogues::codeOf(int value) const
{
    return inTable(value) ? vkToCode[static_cast<std::size_t>(value)] : 0;
}

int Catalogues::vkOf(int code) const
{
    return inTable(code) ? codeToVk[static_cast<std::size_t>(code)] : 0;
}

const std::string* Catalogues::nameOf(int value) const
{
    const auto it = vkNames.find(value);
    return it == vkNames.end() ? nullptr : &it->second;
}

std::string Catalogues::nameOfCode(int code) const
{
    const std::string* name = nameOf(vkOf(code) & 0x1FF);
    return name ? *name : std::string(kNoName);
}

int Catalogues::codeOfName(std::string_view name, bool* known) const
{
    const auto it = codeByName_.find(name);
    if (known)
        *known = it != codeByName_.end();
    return it == codeByName_.end() ? 0 : it->second;
}

std::string_view Catalogues::modeName(int mode, std::string_view language) const
{
    if (mode < 0 || mode >= kModeCount)
        return {};
    return modeNames[static_cast<std::size_t>(mode)].in(language);
}

} // namespace tr60
