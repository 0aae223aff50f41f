#include "profile/Profile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>
#include <new>
#include <utility>

#include "model/ConfigContext.h"
#include "profile/TextEncoding.h"
#include "profile/XmlDocument.h"
#include "profile/XmlEntities.h"

namespace tr60 {

namespace {

constexpr std::u16string_view kDeclaration = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// The attributes of the elements, in the order they are written. A "List"
// attribute is the list's field of the same name.
struct ListField {
    std::string_view name;
    std::int32_t ActionList::*field;
};
constexpr ListField kListFields[] = {{"SizeOfView", &ActionList::SizeOfView},
                                     {"ViewStartAt", &ActionList::ViewStartAt},
                                     {"CursorPos", &ActionList::CursorPos},
                                     {"Cycles", &ActionList::Cycles},
                                     {"IsAutoInterval", &ActionList::IsAutoInterval},
                                     {"Delay", &ActionList::Delay},
                                     {"PlayMode", &ActionList::PlayMode}};
constexpr std::size_t kListFieldCount = std::size(kListFields);
constexpr std::string_view kAreaAttributes[4] = {"ID", "Red", "Green", "Blue"};
constexpr std::string_view kKeyAttributes[4] = {"ID", "Level", "Mode", "HWCode"};
constexpr std::string_view kItemId = "ID";
constexpr std::string_view kItemText = "t1";

// A field as it is stored: "IsAutoInterval" is 0 or 1.
void setListField(ActionList& list, std::size_t field, std::int32_t value)
{
    list.*kListFields[field].field = field == 4 && value != 0 ? 1 : value;
}

// --- Saving ------------------------------------------------------------------------

// Where in the profile a list belongs, for the reason of a failure, in both
// languages (a section's own name serves both).
struct ProfilePlace {
    std::string en;
    std::string zh;
};

ProfilePlace keyPlace(int key, int level)
{
    const std::string k = std::to_string(key);
    const std::string l = std::to_string(level);
    return {"key " + k + " level " + l, "第 " + l + " 层的 " + k + " 号键"};
}

// Every build call is looked at: the first that fails ends the build, and
// the save then fails instead of writing what came before it.
class ProfileWriter {
public:
    explicit ProfileWriter(XmlDocument& document) : doc_(document) {}

    // Where the list being written belongs, for the reason of a failure.
    void setPlace(ProfilePlace place) { place_ = std::move(place); }

    ProfileResult writeList(const ActionList& list)
    {
        auto field = [&](std::size_t k) {
            const std::int32_t value = list.*kListFields[k].field;
            return XmlNewAttribute(kListFields[k].name, k == 4 && value != 0 ? 1 : value);
        };
        if (!doc_.addElement(u"List",
                             {field(0), field(1), field(2), field(3), field(4), field(5), field(6)}) ||
            !doc_.enterElement())
            return tooComplex();
        for (std::size_t i = 0; i < list.size(); ++i) {
            itemText_.clear();
            text::appendUtf16(itemText_, list.itemAt(i));
            if (itemText_.size() > kProfileMaxItemText) {
                const std::string item = std::to_string(i);
                const std::string size = std::to_string(itemText_.size());
                const std::string most = std::to_string(kProfileMaxItemText);
                return ProfileResult::failure(
                    ProfileCode::itemTooLong,
                    place_.en + ", item " + item + ": " + size + " characters, at most " + most,
                    place_.zh + "，第 " + item + " 项：" + size + " 个字符，最多 " + most + " 个");
            }
            if (!doc_.addElement(u"x", {{kItemId, static_cast<std::int64_t>(i)},
                                        {kItemText, std::u16string_view(itemText_)}}) ||
                !doc_.enterElement())
                return tooComplex();
            if (ProfileResult child = writeList(list.childAt(i)); !child)
                return child;
            if (!doc_.leaveElement())
                return tooComplex();
        }
        return doc_.leaveElement() ? ProfileResult{} : tooComplex();
    }

    ProfileResult writeSection(std::u16string_view name, const ActionList& list)
    {
        setPlace({toUtf8(name), toUtf8(name)});
        if (!doc_.addElement(name) || !doc_.enterElement())
            return tooComplex();
        if (ProfileResult written = writeList(list); !written)
            return written;
        return doc_.leaveElement() ? ProfileResult{} : tooComplex();
    }

    ProfileResult tooComplex() const
    {
        return ProfileResult::failure(ProfileCode::tooComplex, place_.en, place_.zh);
    }

private:
    XmlDocument& doc_;
    std::u16string itemText_;
    ProfilePlace place_;
};

// About how long the document will be, so that a big one is not copied
// again and again as it grows: each item is an "x" and its "List".
std::size_t itemUnits(const ActionList& list)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        units += 150 + list.itemAt(i).size() + itemUnits(list.childAt(i));
    return units;
}

std::size_t estimatedLength(const ConfigContext& config)
{
    std::size_t units = 2048 + 84 * 48 + 168 * 180;
    units += itemUnits(config.predefinedCombos) + itemUnits(config.predefinedMacros) +
             itemUnits(config.predefinedEmus);
    for (const ActionList& list : config.list)
        units += itemUnits(list);
    return units;
}

// --- Loading -----------------------------------------------------------------------

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// The usual decimal conversion: leading white space, an optional sign,
// digits up to the first other character; nothing numeric reads as 0. Values
// beyond 32 bits are held at the nearest limit.
std::int32_t parseDecimal(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > std::int64_t{INT32_MAX} + 1)
            value = std::int64_t{INT32_MAX} + 1;
    }
    if (negative)
        value = -value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

std::int32_t numberOf(std::u16string_view raw)
{
    if (raw.find(u'&') == std::u16string_view::npos)
        return parseDecimal(raw);
    return parseDecimal(XmlDocument::decodeValue(raw));
}

bool nameIs(std::u16string_view name, std::string_view ascii)
{
    if (name.size() != ascii.size())
        return false;
    for (std::size_t k = 0; k < ascii.size(); ++k)
        if (name[k] != static_cast<unsigned char>(ascii[k]))
            return false;
    return true;
}

// The field of a "List" attribute, by its name (-1 for others).
int listField(std::u16string_view name)
{
    for (std::size_t k = 0; k < kListFieldCount; ++k)
        if (nameIs(name, kListFields[k].name))
            return static_cast<int>(k);
    return -1;
}

void assignText(std::string& target, std::u16string_view raw, std::u16string& scratch)
{
    target.clear();
    bool plain = true;
    for (char16_t c : raw)
        plain = plain && c < 128 && c != u'&';
    if (plain) {
        target.resize(raw.size());
        for (std::size_t k = 0; k < raw.size(); ++k)
            target[k] = static_cast<char>(raw[k]);
        return;
    }
    if (xml::appendDecodedAscii(target, raw))
        return;
    target.clear();
    scratch.clear();
    xml::appendDecoded(scratch, raw);
    text::appendUtf8(target, scratch);
}

// The attributes of the program's own files, in the order and spelling it
// writes them, are read straight from the start tag. Anything else (other
// order, extra attributes, references or blanks in numbers) goes the general
// way, which gives the same result.
class AttributeCursor {
public:
    explicit AttributeCursor(std::u16string_view text) : text_(text) {}

    // ` name="` at the cursor.
    bool name(std::string_view expected)
    {
        const std::size_t n = expected.size();
        if (at_ + n + 3 > text_.size() || text_[at_] != u' ')
            return false;
        for (std::size_t k = 0; k < n; ++k)
            if (text_[at_ + 1 + k] != static_cast<unsigned char>(expected[k]))
                return false;
        if (text_[at_ + 1 + n] != u'=' || text_[at_ + 2 + n] != u'"')
            return false;
        at_ += n + 3;
        return true;
    }

    // A plain decimal number and its closing quote.
    bool number(std::int32_t& value)
    {
        std::size_t i = at_;
        const bool negative = i < text_.size() && text_[i] == u'-';
        if (negative)
            ++i;
        const std::size_t digits = i;
        std::int64_t v = 0;
        while (i < text_.size() && i - digits < 10 && text_[i] >= u'0' && text_[i] <= u'9')
            v = v * 10 + (text_[i++] - u'0');
        if (i == digits || i >= text_.size() || text_[i] != u'"')
            return false;
        value = static_cast<std::int32_t>(std::clamp<std::int64_t>(negative ? -v : v, INT32_MIN, INT32_MAX));
        at_ = i + 1;
        return true;
    }

    // Any text up to the closing quote.
    bool text(std::u16string_view& value)
    {
        const std::size_t close = text_.find(u'"', at_);
        if (close == std::u16string_view::npos)
            return false;
        value = text_.substr(at_, close - at_);
        at_ = close + 1;
        return true;
    }

    bool atEnd() const
    {
        for (std::size_t i = at_; i < text_.size(); ++i)
            if (!isBlank(text_[i]))
                return false;
        return true;
    }

private:
    std::u16string_view text_;
    std::size_t at_ = 0;
};

// Every field at once, spelled out at compile time: this runs for each
// nested list of a profile, where a loop over the table costs a tenth of
// the list's reading.
template <std::size_t... K>
void setListFields(ActionList& list, const std::int32_t (&values)[kListFieldCount], std::index_sequence<K...>)
{
    (setListField(list, K, values[K]), ...);
}

bool readListAttributesFast(std::u16string_view attributes, ActionList& list)
{
    AttributeCursor cursor(attributes);
    std::int32_t values[kListFieldCount];
    for (std::size_t k = 0; k < kListFieldCount; ++k)
        if (!cursor.name(kListFields[k].name) || !cursor.number(values[k]))
            return false;
    if (!cursor.atEnd())
        return false;
    setListFields(list, values, std::make_index_sequence<kListFieldCount>());
    return true;
}

// Four numbers under the given names, in order.
bool readFourFast(std::u16string_view attributes, const std::string_view (&names)[4],
                  std::int32_t (&values)[4])
{
    AttributeCursor cursor(attributes);
    for (int k = 0; k < 4; ++k)
        if (!cursor.name(names[k]) || !cursor.number(values[k]))
            return false;
    return cursor.atEnd();
}

void readFour(const XmlDocument& document, const std::string_view (&names)[4], std::int32_t (&values)[4])
{
    if (readFourFast(document.attributeText(), names, values))
        return;
    for (int k = 0; k < 4; ++k) {
        std::u16string_view raw;
        document.findAttribute(names[k], raw);
        values[k] = numberOf(raw);
    }
}

bool readItemAttributesFast(std::u16string_view attributes, std::int32_t& id, std::u16string_view& text)
{
    AttributeCursor cursor(attributes);
    return cursor.name(kItemId) && cursor.number(id) && cursor.name(kItemText) && cursor.text(text) &&
           cursor.atEnd();
}

class ProfileReader {
public:
    explicit ProfileReader(XmlDocument& document)
        : doc_(document),
          itemLimit_(std::min(
              kProfileMaxItems,
              std::max<std::size_t>(kProfileMaxItemIndex + 1, document.text().size() / kProfileUnitsPerItem)))
    {
    }

    // The first reason the file cannot be taken ("" while there is none).
    const ProfileResult& failure() const { return failure_; }
    void setPlace(ProfilePlace place) { place_ = std::move(place); }

    // Reads the "List" at the current level into `list` (cleared first; a
    // missing "List" leaves it cleared).
    void readList(ActionList& list, int depth)
    {
        list.clear();
        if (!doc_.findElement(u"List"))
            return;
        if (!readListAttributesFast(doc_.attributeText(), list))
            readListAttributes(list);
        // Room for about as many items as the element's length suggests
        // (an item of the program's own takes some 130 characters).
        list.reserve(
            std::min<std::size_t>(doc_.record(doc_.currentPos()).length / 128, kProfileMaxItemIndex + 1));
        doc_.enterElement();
        while (doc_.findElement(u"x")) {
            std::int32_t index = 0;
            std::u16string_view textRaw;
            if (!readItemAttributesFast(doc_.attributeText(), index, textRaw))
                readItemAttributes(index, textRaw);
            if (index < 0 || index > kProfileMaxItemIndex)
                continue;
            const auto position = static_cast<std::size_t>(index);
            if (list.size() < position + 1) {
                const std::size_t added = position + 1 - list.size();
                if (items_ + added > itemLimit_) {
                    fail(ProfileCode::tooManyItems, {}, {});
                    continue;
                }
                items_ += added;
                list.resize(position + 1);
            }
            if (textRaw.size() > kProfileMaxItemText && tooLong(textRaw, index))
                continue;
            assignText(list.itemAt(position), textRaw, decoded_);
            ActionList& child = list.childAt(position);
            child = ActionList();
            if (depth < kProfileMaxListDepth) {
                doc_.enterElement();
                readList(child, depth + 1);
                doc_.leaveElement();
            }
        }
        doc_.leaveElement();
    }

    // Goes into the section of that name inside "TR60", looked up from
    // the root each time so that sections may come in any order.
    bool enterSection(std::u16string_view name)
    {
        doc_.resetPosition();
        if (!doc_.findElement(u"TR60") || !doc_.enterElement() || !doc_.findElement(name))
            return false;
        return doc_.enterElement();
    }

private:
    [[gnu::noinline]] void fail(ProfileCode code, std::string detail, std::string detailZh)
    {
        if (failure_.ok())
            failure_ = ProfileResult::failure(code, std::move(detail), std::move(detailZh));
    }

    // Kept out of the loop above: it runs only for texts near the limit.
    [[gnu::noinline]] bool tooLong(std::u16string_view raw, std::int32_t index)
    {
        decoded_.clear();
        xml::appendDecoded(decoded_, raw);
        if (decoded_.size() <= kProfileMaxItemText)
            return false;
        const std::string item = std::to_string(index);
        const std::string most = std::to_string(kProfileMaxItemText);
        fail(ProfileCode::itemTooLong, place_.en + ", item " + item + ": more than " + most + " characters",
             place_.zh + "，第 " + item + " 项：超过 " + most + " 个字符");
        return true;
    }

    // An attribute that is absent reads as 0, as every absent number does.
    void readListAttributes(ActionList& list)
    {
        for (std::size_t k = 0; k < kListFieldCount; ++k)
            setListField(list, k, 0);
        unsigned seen = 0;
        doc_.forEachAttribute([&](const XmlAttributeView& a) {
            const int field = listField(a.name);
            if (field < 0 || (seen & (1u << field)) != 0)
                return true; // not a list field, or not the first of its name
            seen |= 1u << field;
            setListField(list, static_cast<std::size_t>(field), numberOf(a.rawValue));
            return true;
        });
    }

    void readItemAttributes(std::int32_t& index, std::u16string_view& textRaw)
    {
        std::u16string_view idRaw;
        bool hasId = false;
        bool hasText = false;
        textRaw = {};
        doc_.forEachAttribute([&](const XmlAttributeView& a) {
            if (!hasId && nameIs(a.name, kItemId)) {
                idRaw = a.rawValue;
                hasId = true;
            } else if (!hasText && nameIs(a.name, kItemText)) {
                textRaw = a.rawValue;
                hasText = true;
            }
            return true;
        });
        index = numberOf(idRaw);
    }

    XmlDocument& doc_;
    std::u16string decoded_;
    std::size_t items_ = 0;
    const std::size_t itemLimit_;
    ProfilePlace place_;
    ProfileResult failure_;
};

} // namespace

// -----------------------------------------------------------------------------

Bilingual describe(ProfileCode code)
{
    switch (code) {
    case ProfileCode::ok:
        return {"完成", "done"};
    case ProfileCode::fileNotFound:
        return {"配置文件不存在", "the profile does not exist"};
    case ProfileCode::notRegularFile:
        return {"配置文件不是普通文件", "the profile is not a regular file"};
    case ProfileCode::fileTooLarge:
        return {"配置文件太大", "the profile is too large"};
    case ProfileCode::cannotRead:
        return {"无法读取配置文件", "cannot read the profile"};
    case ProfileCode::cannotWrite:
        return {"无法写入配置文件，已有的同名文件保持不变",
                "cannot write the profile; a file already there is left as it was"};
    case ProfileCode::notAProfile:
        return {"不是配置文件（没有 TR60 元素）", "not a profile (no TR60 element)"};
    case ProfileCode::cutShort:
        return {"配置文件不完整（TR60 元素没有结束）",
                "the profile is cut short (its TR60 element is never closed)"};
    case ProfileCode::tooManyItems:
        return {"配置文件中的项目超过程序能容纳的数量",
                "the profile holds more items than the program can hold"};
    case ProfileCode::tooManyElements:
        return {"配置文件所含元素超出其文件大小所能容纳的数量",
                "the profile holds more elements than a profile of its size can"};
    case ProfileCode::itemTooLong:
        return {"项目文字太长", "an item's text is too long"};
    case ProfileCode::tooComplex:
        return {"配置太大，无法保存为一个文件", "the configuration is too large to be saved as one file"};
    case ProfileCode::outOfMemory:
        return {"内存不足", "not enough memory"};
    }
    return {"配置文件错误", "profile error"};
}

ProfileResult buildProfileDocument(const ConfigContext& config, XmlDocument& document)
{
    (void)document.setText(std::u16string(kDeclaration)); // a declaration alone has no root yet
    document.reserve(estimatedLength(config));
    ProfileWriter writer(document);
    if (!document.addElement(u"TR60") || !document.enterElement())
        return writer.tooComplex();
    if (ProfileResult written = writer.writeSection(u"PredefinedCombo", config.predefinedCombos); !written)
        return written;
    if (ProfileResult written = writer.writeSection(u"PredefinedMacro", config.predefinedMacros); !written)
        return written;
    if (ProfileResult written = writer.writeSection(u"PredefinedEmu", config.predefinedEmus); !written)
        return written;

    writer.setPlace({"BackgroundLightSettings", "BackgroundLightSettings"});
    if (!document.addElement(u"BackgroundLightSettings") || !document.enterElement())
        return writer.tooComplex();
    for (int key = 1; key <= kKeyCount; ++key) {
        const KeyColour& colour = config.colours[key];
        if (!document.addElement(u"AREA", {{kAreaAttributes[0], key},
                                           {kAreaAttributes[1], colour.red},
                                           {kAreaAttributes[2], colour.green},
                                           {kAreaAttributes[3], colour.blue}}))
            return writer.tooComplex();
    }
    if (!document.leaveElement() || !document.addElement(u"CurrentSettings") || !document.enterElement())
        return writer.tooComplex();
    for (int key = 1; key <= kKeyCount; ++key) {
        for (int level = 0; level < kLevelCount; ++level) {
            writer.setPlace(keyPlace(key, level));
            if (!document.addElement(u"KEY", {{kKeyAttributes[0], key},
                                              {kKeyAttributes[1], level},
                                              {kKeyAttributes[2], config.modeAt(key, level)},
                                              {kKeyAttributes[3], config.codeAt(key, level)}}) ||
                !document.enterElement() || !document.addElement(u"ComboKey") || !document.enterElement())
                return writer.tooComplex();
            if (ProfileResult written = writer.writeList(config.listAt(key, level)); !written)
                return written;
            if (!document.leaveElement() || !document.leaveElement())
                return writer.tooComplex();
        }
    }
    if (!document.leaveElement() || !document.leaveElement())
        return writer.tooComplex();
    return {};
}

namespace {

// What the file layer said, as this layer's code; the detail names the path.
ProfileResult fromFile(const FileResult& file, ProfileCode otherwise)
{
    switch (file.code()) {
    case FileCode::ok:
        return {};
    case FileCode::notFound:
        return ProfileResult::carrying(ProfileCode::fileNotFound, file);
    case FileCode::notRegularFile:
        return ProfileResult::carrying(ProfileCode::notRegularFile, file);
    case FileCode::tooLarge:
        return ProfileResult::carrying(ProfileCode::fileTooLarge, file);
    default:
        return ProfileResult::carrying(otherwise, file);
    }
}

ProfileResult writeProfile(const ConfigContext& config, const std::string& path)
{
    XmlDocument document;
    if (ProfileResult built = buildProfileDocument(config, document); !built)
        return built;
    return fromFile(document.saveFile(path), ProfileCode::cannotWrite);
}

} // namespace

ProfileResult applyProfileDocument(ConfigContext& config, XmlDocument& document)
{
    document.resetPosition();
    if (!document.findElement(u"TR60"))
        return ProfileResult::failure(ProfileCode::notAProfile);
    // A "TR60" never closed (a file cut short) keeps none of its content:
    // its sections fall outside it. Loading it would replace everything with
    // nothing, so it is refused.
    const XmlElementRecord& root = document.record(document.currentPos());
    if (!root.isShortForm() && root.endTagLength() == 0)
        return ProfileResult::failure(ProfileCode::cutShort);
    document.enterElement();
    // What the profile holds is built apart from the configuration, so that a
    // file that is not a profile changes nothing; what it does not supply
    // keeps the values after "Clear".
    auto working = std::make_unique<Configuration>(config.configuration.cleared());
    ProfileReader reader(document);

    const struct {
        std::u16string_view name;
        ActionList* list;
    } sections[] = {{u"PredefinedCombo", &working->libraries.predefinedCombos},
                    {u"PredefinedMacro", &working->libraries.predefinedMacros},
                    {u"PredefinedEmu", &working->libraries.predefinedEmus}};
    for (const auto& section : sections) {
        if (reader.enterSection(section.name)) {
            reader.setPlace({toUtf8(section.name), toUtf8(section.name)});
            reader.readList(*section.list, 1);
            document.leaveElement();
        }
    }

    if (reader.enterSection(u"BackgroundLightSettings")) {
        while (document.findElement(u"AREA")) {
            std::int32_t v[4];
            readFour(document, kAreaAttributes, v);
            if (v[0] < 1 || v[0] > kKeyCount)
                continue;
            working->colours[v[0]] = KeyColour{v[1], v[2], v[3]};
        }
        document.leaveElement();
    }

    if (reader.enterSection(u"CurrentSettings")) {
        while (document.findElement(u"KEY")) {
            std::int32_t v[4];
            readFour(document, kKeyAttributes, v);
            if (v[0] < 1 || v[0] > kKeyCount || v[1] < 0 || v[1] >= kLevelCount)
                continue;
            const auto index = static_cast<std::size_t>(ConfigContext::cell(v[0], v[1]));
            working->keys.mode[index] = v[2];
            working->keys.code[index] = v[3];
            document.enterElement();
            if (document.findElement(u"ComboKey")) {
                document.enterElement();
                reader.setPlace(keyPlace(v[0], v[1]));
                reader.readList(working->keys.list[index], 1);
                document.leaveElement();
            } else {
                working->keys.list[index].clear();
            }
            document.leaveElement();
        }
        document.leaveElement();
    }

    if (ProfileResult read = reader.failure(); !read)
        return read;

    std::swap(config.configuration, *working);
    return {};
}

namespace {

// A file too big for the memory there is fails like any unreadable file:
// the configuration is only replaced after everything was read.
template <class Load> ProfileResult withoutExhaustion(Load&& load)
{
    try {
        return load();
    } catch (const std::bad_alloc&) {
        return ProfileResult::failure(ProfileCode::outOfMemory);
    }
}

// A document cut off at its element limit is not what the file holds.
ProfileResult applyLoaded(ConfigContext& config, XmlDocument& document)
{
    if (document.elementLimitReached())
        return ProfileResult::failure(ProfileCode::tooManyElements);
    return applyProfileDocument(config, document);
}

// A failure names the file it is about, first in its detail.
ProfileResult naming(ProfileResult result, const std::string& path)
{
    if (result.ok() || result.detail().starts_with(path))
        return result;
    return failureAt(result.code(), result, path, path, {"：", ": "});
}

} // namespace

ProfileResult loadProfile(ConfigContext& config, const std::string& path)
{
    return naming(withoutExhaustion([&] {
                      XmlDocument document;
                      document.limitElementsByLength(kProfileUnitsPerElement);
                      if (ProfileResult read = fromFile(document.loadFile(path, kProfileMaxFileBytes),
                                                        ProfileCode::cannotRead);
                          !read)
                          return read;
                      return applyLoaded(config, document);
                  }),
                  path);
}

ProfileResult loadProfileBytes(ConfigContext& config, std::string_view bytes)
{
    return withoutExhaustion([&] {
        XmlDocument document;
        document.limitElementsByLength(kProfileUnitsPerElement);
        if (ProfileResult read =
                fromFile(document.loadBytes(bytes, kProfileMaxFileBytes), ProfileCode::cannotRead);
            !read)
            return read;
        return applyLoaded(config, document);
    });
}

ProfileResult saveProfile(const ConfigContext& config, const std::string& path)
{
    return naming(withoutExhaustion([&] { return writeProfile(config, path); }), path);
}

} // namespace tr60
