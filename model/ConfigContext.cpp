#include "model/ConfigContext.h"

namespace tr60 {

ConfigContext::ConfigContext() = default;

// Members go in reverse order; the device closes its transport last of all.
ConfigContext::~ConfigContext() = default;

bool ConfigContext::setUpCatalogues()
{
    catalogues.fill();
    language = kLanguageChinese;
    return true;
}

Configuration Configuration::cleared() const
{
    Configuration fresh;
    fresh.libraries.predefinedMacros.SizeOfView = kMacroViewSize;
    fresh.libraries.predefinedCombos.SizeOfView = kComboViewSize;
    fresh.libraries.predefinedEmus.SizeOfView = kEmulationViewSize;
    fresh.colours.setDefault();
    for (int key = 0; key < kKeyRows; ++key) {
        for (int level = 0; level < kLevelCount; ++level) {
            const auto index = static_cast<std::size_t>(ConfigContext::cell(key, level));
            fresh.keys.mode[index] = kModeNone;
            fresh.keys.code[index] = key;
            fresh.keys.list[index].SizeOfView = keys.list[index].SizeOfView;
        }
    }
    return fresh;
}

void ConfigContext::reset()
{
    configuration = configuration.cleared();
}

namespace {

constexpr std::size_t kSummaryLimit = 120;
constexpr std::string_view kSummaryCut = " ... ...";

// A macro step as the summary shows it: "<100 ms>" gives "100", "A Down"
// and "A UP" give "A". A step read back from the keyboard is a name without
// a suffix, and two names end like one ("PAGE UP", "Mouse Down"): a whole
// name stays whole.
std::string_view shortenMacroItem(const Catalogues& catalogues, std::string_view item)
{
    if (isDelayItemText(item))
        return item.substr(1, item.size() - 5);
    bool named = false;
    (void)catalogues.codeOfName(item, &named);
    if (named)
        return item;
    constexpr std::string_view down = " Down";
    if (item.size() > down.size() && item.find(down) == item.size() - down.size())
        return item.substr(0, item.size() - down.size());
    constexpr std::string_view up = " UP";
    if (item.size() > up.size() && item.find(up) == item.size() - up.size())
        return item.substr(0, item.size() - up.size());
    return item;
}

std::string joined(const std::vector<std::string>& items, std::string_view separator)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += separator;
        text += items[i];
    }
    return text;
}

// Characters of UTF-8 text: every byte but the continuation bytes starts
// one (a stray byte counts as a character of its own).
std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    return count;
}

std::string macroSummary(const Catalogues& catalogues, const std::vector<std::string>& items)
{
    std::string text;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view item = shortenMacroItem(catalogues, items[i]);
        if (i > 0) {
            text += ',';
            ++characters;
        }
        text += item;
        characters += characterCount(item);
        if (characters > kSummaryLimit) {
            text += kSummaryCut;
            break;
        }
    }
    return text;
}

} // namespace

std::string ConfigContext::describe(int key, int level) const
{
    if (!isCell(key, level))
        return {};
    const int m = modeAt(key, level);
    switch (m) {
    case kModeCombo:
    case kModeEmulation:
        return joined(listAt(key, level).items(), " | ");
    case kModeMacro:
        return macroSummary(catalogues, listAt(key, level).items());
    case kModeSingle:
    case kModeMultimedia:
    case kModeMouse:
    case kModeFunction:
    case kModePower:
        return catalogues.nameOfCode(codeAt(key, level));
    default:
        return {};
    }
}

std::string_view ConfigContext::modeName(int modeValue) const
{
    return catalogues.modeName(modeValue, language);
}

ConfigContext& config()
{
    static ConfigContext context;
    return context;
}

bool setUpCatalogues()
{
    return config().setUpCatalogues();
}

} // namespace tr60
