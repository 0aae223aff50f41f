#include "sim/SimulatedState.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>

#include "platform/FileAccess.h"
#include "platform/Hex.h"
#include "platform/MessageText.h"

namespace tr60 {
namespace {

// Exactly out.size() bytes as 2*out.size() hex digits, nothing else.
bool decodeHex(std::string_view digits, std::span<std::uint8_t> out)
{
    if (digits.size() != out.size() * 2) {
        return false;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int high = hexDigitValue(digits[2 * i]);
        const int low = hexDigitValue(digits[2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        out[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

std::string_view trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string_view stripComment(std::string_view text)
{
    return text.substr(0, text.find('#'));
}

// Splits "keyword rest" at the first blank.
void splitKeyword(std::string_view line, std::string_view& keyword, std::string_view& rest)
{
    const auto blank = line.find_first_of(" \t");
    keyword = line.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
}

// A count after a keyword, or nothing when `rest` is not one.
std::optional<std::size_t> countOf(std::string_view rest)
{
    std::size_t count = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), count);
    if (rest.empty() || ec != std::errc{} || end != rest.data() + rest.size()) {
        return std::nullopt;
    }
    return count;
}

// Why a line cannot be taken, in both languages (no English text: it can).
struct LineFault {
    std::string en;
    std::string zh;
};

// Parses one non-blank, comment-free line into `state`; no fault or the reason.
LineFault parseItem(std::string_view line, SimulatedState& state, bool& sawVersion, bool& sawLight)
{
    std::string_view keyword;
    std::string_view rest;
    splitKeyword(line, keyword, rest);
    if (keyword == "version") {
        // The version text runs to the end of the line, '#' included.
        if (sawVersion) {
            return {"\"version\" is given twice", "“version”出现了两次"};
        }
        sawVersion = true;
        rest = rest.substr(0, rest.find_last_not_of(" \t\r") + 1);
        if (rest.size() > kSimVersionMax) {
            const std::string size = std::to_string(rest.size());
            const std::string most = std::to_string(kSimVersionMax);
            return {"the version text has " + size + " bytes, at most " + most + " fit",
                    "版本文字有 " + size + " 字节，最多只能容纳 " + most + " 字节"};
        }
        state.version = std::string(rest);
        return {};
    }
    rest = trim(stripComment(rest));
    if (keyword == "light") {
        if (sawLight) {
            return {"\"light\" is given twice", "“light”出现了两次"};
        }
        sawLight = true;
        if (!decodeHex(rest, state.light)) {
            return {"\"light\" needs 504 hex digits (252 bytes)",
                    "“light”需要 504 个十六进制数字（252 字节）"};
        }
        return {};
    }
    if (keyword == "record") {
        SimBlock block{};
        if (!decodeHex(rest, block)) {
            return {"\"record\" needs 128 hex digits (64 bytes)",
                    "“record”需要 128 个十六进制数字（64 字节）"};
        }
        state.records.push_back(block);
        return {};
    }
    if (keyword == "disconnect-after") {
        const auto count = countOf(rest);
        if (!count) {
            return {"\"disconnect-after\" needs a number of reports", "“disconnect-after”需要一个报告数"};
        }
        state.disconnectAfter = *count;
        return {};
    }
    if (keyword == "late") {
        const auto count = countOf(rest);
        if (!count) {
            return {"\"late\" needs a number of reports", "“late”需要一个报告数"};
        }
        state.lateAnswers = *count;
        return {};
    }
    if (keyword == "mute") {
        if (!rest.empty()) {
            return {"\"mute\" takes no value", "“mute”不带值"};
        }
        state.mute = true;
        return {};
    }
    const std::string item = escapedForMessage(keyword);
    return {"unknown item \"" + item + "\" (expected version, light, record, disconnect-after, mute or late)",
            "未知的项“" + item + "”（应为 version、light、record、disconnect-after、mute 或 late）"};
}

// Every slot a macro of the most blocks a record holds is 168 * 1237 record
// lines of 136 bytes, 28 MB; a longer file is no state this keyboard wrote.
constexpr std::size_t kMostStateFileBytes = 64u << 20;

SimResult unreadable(const FileResult& result)
{
    return failureFrom(SimCode::stateUnreadable, result);
}

SimResult parseStateText(const std::string& path, std::string_view text, SimulatedState& state)
{
    SimulatedState parsed;
    const SimResult result = parseSimulatedState(text, parsed);
    if (!result) {
        const std::string file = escapedForMessage(path);
        return failureAt(SimCode::stateBroken, result, file, file, {"，", ", "});
    }
    state = std::move(parsed);
    return {};
}

SimResult createFolderOf(const std::string& path)
{
    const std::filesystem::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            return SimResult::failure(SimCode::stateUnsaved,
                                      escapedForMessage(path) + ": cannot create its folder: " + ec.message(),
                                      escapedForMessage(path) + "：无法创建所在的文件夹：" + ec.message());
        }
    }
    return {};
}

SimResult writeState(const std::string& path, const SimulatedState& state)
{
    // A new state file is private; one that exists keeps its mode.
    const FileResult saved = replaceFile(path, formatSimulatedState(state), kPrivateFileMode);
    if (!saved) {
        return failureFrom(SimCode::stateUnsaved, saved);
    }
    return {};
}

} // namespace

SimResult parseSimulatedState(std::string_view text, SimulatedState& state)
{
    // Editors on some systems start UTF-8 text with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    SimulatedState parsed;
    bool sawVersion = false;
    bool sawLight = false;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);

        line = trim(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const LineFault fault = parseItem(line, parsed, sawVersion, sawLight);
        if (!fault.en.empty()) {
            const std::string at = std::to_string(lineNumber);
            return SimResult::failure(SimCode::malformedLine, "line " + at + ": " + fault.en,
                                      "第 " + at + " 行：" + fault.zh);
        }
    }
    state = std::move(parsed);
    return {};
}

std::string formatSimulatedState(const SimulatedState& state)
{
    std::string text = "# TR60 simulated keyboard: what it keeps like the keyboard's flash.\n";
    text += "version " + state.version + "\n";
    text += "light " + toHex(state.light) + "\n";
    for (const SimBlock& block : state.records) {
        text += "record " + toHex(block) + "\n";
    }
    if (state.disconnectAfter) {
        text += "disconnect-after " + std::to_string(*state.disconnectAfter) + "\n";
    }
    if (state.mute) {
        text += "mute\n";
    }
    if (state.lateAnswers > 0) {
        text += "late " + std::to_string(state.lateAnswers) + "\n";
    }
    return text;
}

SimResult loadOrCreateSimulatedState(const std::string& path, SimulatedState& state)
{
    return updateSimulatedState(
        path, [](SimulatedState&) {}, state);
}

SimResult peekSimulatedState(const std::string& path, SimulatedState& state)
{
    std::string text;
    const FileResult read = readWholeFile(path, kMostStateFileBytes, text);
    if (read.code() == FileCode::notFound) {
        state = SimulatedState{};
        return {};
    }
    if (!read) {
        return unreadable(read);
    }
    return parseStateText(path, text, state);
}

SimResult saveSimulatedState(const std::string& path, const SimulatedState& state)
{
    if (SimResult folder = createFolderOf(path); !folder)
        return folder;
    return writeState(path, state);
}

SimResult updateSimulatedState(const std::string& path, const std::function<void(SimulatedState&)>& change,
                               SimulatedState& state)
{
    if (SimResult folder = createFolderOf(path); !folder)
        return folder;
    // Held from the read to the rename: another program changing the same
    // file waits, then reads what this one wrote.
    InputFile locked;
    if (const FileResult opened = InputFile::openLocked(path, kMostStateFileBytes, locked); !opened) {
        return unreadable(opened);
    }
    const bool created = locked.size() == 0;
    std::string text;
    if (const FileResult read = locked.readRest(text); !read) {
        return unreadable(read);
    }
    SimulatedState stored;
    if (SimResult parsed = parseStateText(path, text, stored); !parsed)
        return parsed;
    const SimulatedState before = stored;
    change(stored);
    // An empty (new) file gets the default state written out, so that the
    // user finds a file to edit.
    if (created || !(stored == before)) {
        if (SimResult written = writeState(path, stored); !written)
            return written;
    }
    state = std::move(stored);
    return {};
}

} // namespace tr60
