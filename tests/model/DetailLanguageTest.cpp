// A failure's detail speaks the language it is rendered in: in Chinese no
// English phrase is left (only names: paths, key labels, item texts), in
// English it reads as it always did.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "model/ConfigContext.h"
#include "platform/FileAccess.h"
#include "tests/TempDir.h"
#include "tests/device/FakePorts.h"

namespace tr60 {
namespace {

using test::payloadOf;

struct Rendered {
    std::string en;
    std::string zh;
    std::vector<std::string> names; // language-neutral parts the Chinese may hold
};

template <class Code> Rendered rendered(const Result<Code>& result, std::vector<std::string> names = {})
{
    return {renderResult(result, kLanguageEnglishTag), renderResult(result, kLanguageChineseTag),
            std::move(names)};
}

// A device over a scripted keyboard that answers with `answers`.
Rendered keyRead(std::vector<test::Payload> answers)
{
    auto script = std::make_shared<test::Script>();
    script->answers.assign(answers.begin(), answers.end());
    test::ScriptedPort port(script);
    const auto device = test::openOver(port);
    EXPECT_FALSE(device->readKeyDefinationFromDev(WindowHandle{}));
    return rendered(device->lastError());
}

Rendered keyDefinition(std::vector<int> array)
{
    test::ScriptedPort port(std::make_shared<test::Script>());
    const auto device = test::openOver(port);
    EXPECT_FALSE(device->setKeyConfiguration(0, 1, array.data(), static_cast<int>(array.size())));
    return rendered(device->lastError());
}

// A plain key's definition array with `count` codes.
std::vector<int> plainCodes(int count)
{
    std::vector<int> array{0, count};
    array.insert(array.end(), static_cast<std::size_t>(count), 4);
    return array;
}

Rendered fileRead(const std::function<void(const std::string&)>& make, std::uint64_t maxBytes)
{
    const testing::TempDir folder;
    const std::string path = folder.file("f");
    make(path);
    std::string bytes;
    Rendered text = rendered(readWholeFile(path, maxBytes, bytes), {"<path>"});
    // The temporary folder's name changes from run to run.
    for (std::string* half : {&text.en, &text.zh})
        for (std::size_t at = half->find(path); at != std::string::npos; at = half->find(path))
            half->replace(at, path.size(), "<path>");
    return text;
}

Rendered cellCheck(int mode, std::vector<std::string> items, int isAutoInterval)
{
    ConfigContext context;
    context.setUpCatalogues();
    context.reset();
    context.modeAt(3, 0) = mode;
    ActionList& list = context.listAt(3, 0);
    for (const std::string& item : items)
        list.appendItem(item);
    list.IsAutoInterval = isAutoInterval;
    return rendered(context.cellWritable(3, 0), {"F2", "A UP"});
}

struct Case {
    const char* name;
    std::function<Rendered()> make;
    const char* en;
    const char* zh;
};

const test::Payload kThreeBlockMacro = payloadOf({0x00, 0xF0, 1, 1, 2, 0, 0, 0, 0, 0, 159});

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{
        {"NoAnswerWhileReadingTheKeys", [] { return keyRead({}); },
         "no answer from the keyboard: reading the key image, waited 20 ms",
         "键盘没有应答：读取按键设置时，等待了 20 毫秒"},
        {"MacroCutShort",
         [] {
             return keyRead({kThreeBlockMacro, payloadOf({0xF6})});
         },
         "the keyboard's answer ended too early: reading the key image, the macro of level 1 key 1 ended "
         "after 1 "
         "of 3 blocks",
         "键盘的应答不完整：读取按键设置时，第 1 层 1 号键的宏共 3 块，只收到 1 块"},
        {"TooManyCodesForAKeyRecord", [] { return keyDefinition(plainCodes(59)); },
         "the keyboard's key record cannot carry this definition: key 1 on level 0: a key record holds at "
         "most 58 "
         "codes, got 59",
         "键盘的按键记录容纳不下这个定义：第 0 层的 1 号键：一条按键记录最多容纳 58 个键码，给出了 59 个"},
        {"UnknownDefinitionClass", [] { return keyDefinition({7}); },
         "the key definition is malformed: key 1 on level 0: unknown definition class 7 (0 plain, 1 "
         "continuous, 2 "
         "macro)",
         "按键定义格式错误：第 0 层的 1 号键：未知的定义类别 7（0 组合键，1 模拟击键，2 宏）"},
        {"FifoIsNoFile",
         [] { return fileRead([](const std::string& path) { ::mkfifo(path.c_str(), 0600); }, 100); },
         "not a regular file: <path>: a FIFO", "不是普通文件：<path>：这是命名管道"},
        {"FileTooLarge",
         [] { return fileRead([](const std::string& path) { testing::writeText(path, "0123456789"); }, 4); },
         "the file is too large: <path>: 10 bytes, at most 4", "文件太大：<path>：10 字节，最多 4 字节"},
        {"CombinationWithTooManyKeys",
         [] { return cellCheck(kModeCombo, std::vector<std::string>(70, "A"), 0); },
         "the profile gives a combination more keys than the 58 the keyboard can store: key 3 F2 (LevelUp): "
         "70 keys",
         "配置中组合键的按键超过 58 个，无法写入键盘：3 号键 F2（上档）：70 个按键"},
        {"MacroItemOutOfPlace",
         [] {
             return cellCheck(kModeMacro, {"A Down", "A UP"}, 0);
         },
         "the profile gives a macro whose keys and delays do not alternate; the keyboard would take a key "
         "for a "
         "delay or a delay for a key: key 3 F2 (LevelUp): item 2 \"A UP\" stands where a delay belongs",
         "配置中宏的按键和延时没有交替排列，键盘会把按键当作延时或把延时当作按键：3 号键 F2（上档）：第 2 "
         "项“A UP”处在应为延时的位置"},
    };
    return all;
}

class DetailLanguage : public ::testing::TestWithParam<Case> {};

TEST_P(DetailLanguage, ChineseLeavesNoEnglishPhrase)
{
    const Rendered text = GetParam().make();
    EXPECT_EQ(text.zh, GetParam().zh);
    std::string words = text.zh;
    for (const std::string& name : text.names)
        for (std::size_t at = words.find(name); at != std::string::npos; at = words.find(name))
            words.erase(at, name.size());
    EXPECT_EQ(words.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos)
        << text.zh;
}

TEST_P(DetailLanguage, EnglishIsUnchanged)
{
    EXPECT_EQ(GetParam().make().en, GetParam().en);
}

INSTANTIATE_TEST_SUITE_P(Failures, DetailLanguage, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace tr60
