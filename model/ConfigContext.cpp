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

void ConfigContext::reset()
{
    predefinedMacros.clear();
    predefinedMacros.SizeOfView = kMacroViewSize;
    predefinedCombos.clear();
    predefinedCombos.SizeOfView = kComboViewSize;
    predefinedEmus.clear();
    predefinedEmus.SizeOfView = kEmulationViewSize;

    colours.setDefault();

    for (int key = 0; key < kKeyRows; ++key) {
        for (int level = 0; level < kLevelCount; ++level) {
            modeAt(key, level) = kModeNone;
            codeAt(key, level) = key;
            listAt(key, level).clear(); // keeps its view size
        }
    }
}

namespace {

constexpr std::size_t kSummaryLimit = 120;
constexpr std::string_view kSummaryCut = " ... ...";

// A macro step as the summary shows it: "<100 ms>" gives "100", "A Down"
// and "A UP" give "A".
std::string_view shortenMacroItem(std::string_view item)
{
    if (isDelayItemText(item))
        return item.substr(1, item.size() - 5);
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

std::string macroSummary(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += ',';
        text += shortenMacroItem(items[i]);
        if (text.size() > kSummaryLimit) {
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
        return macroSummary(listAt(key, level).items());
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

const std::string& ConfigContext::modeName(int modeValue) const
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
