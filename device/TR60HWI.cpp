#include "device/TR60HWI.h"

#include <span>
#include <utility>

#include "device/ConfigTransfer.h"
#include "device/FirmwareTransfer.h"
#include "device/KeyDefine.h"
#include "device/KeyboardDefine.h"
#include "device/KeyboardUtil.h"
#include "device/ReportPort.h"

namespace {

std::string keyName(int level, int key)
{
    return "key " + std::to_string(key) + " on level " + std::to_string(level);
}

std::string keyNameZh(int level, int key)
{
    return "第 " + std::to_string(level) + " 层的 " + std::to_string(key) + " 号键";
}

} // namespace

CTR51HWI::CTR51HWI()
{
    setPortOptions({});
}

CTR51HWI::CTR51HWI(PortOpener opener, PresenceCheck presence,
                   std::optional<std::chrono::milliseconds> readTimeout)
    : opener_(std::move(opener)), presence_(std::move(presence)), readTimeout_(readTimeout)
{
}

void CTR51HWI::setPortOptions(const tr60::PortOptions& options)
{
    options_ = options;
    opener_ = [options] { return tr60::openKeyboardPort(options); };
    presence_ = [options] { return tr60::keyboardPresent(options); };
    readTimeout_ = options.readTimeout;
}

const tr60::PortOptions& CTR51HWI::portOptions() const
{
    return options_;
}

CTR51HWI::~CTR51HWI()
{
    __closeDev();
}

bool CTR51HWI::succeed()
{
    lastError_ = {};
    return true;
}

bool CTR51HWI::failWith(tr60::DeviceResult result)
{
    lastError_ = std::move(result);
    return lastError_.ok();
}

bool CTR51HWI::failWith(tr60::DeviceCode code, std::string detail, std::string detailZh)
{
    return failWith(tr60::DeviceResult::failure(code, std::move(detail), std::move(detailZh)));
}

template <class Exchange> bool CTR51HWI::run(Exchange exchange)
{
    if (!requireOpen()) {
        return false;
    }
    return failWith(exchange());
}

bool CTR51HWI::requireOpen()
{
    return isOpen() || failWith(tr60::DeviceCode::notOpen);
}

bool CTR51HWI::isOpen() const
{
    return transport_ != nullptr;
}

bool CTR51HWI::DetectDevice()
{
    // Leaves lastError_ alone: a front end asks this on device-change
    // notices while a worker may be in a transfer that reports through it.
    return presence_ && presence_();
}

bool CTR51HWI::__createDev()
{
    if (isOpen()) {
        return succeed();
    }
    tr60::OpenedPort opened = opener_ ? opener_() : tr60::OpenedPort{};
    if (!opened.port) {
        return failWith(opened.result.ok() ? tr60::DeviceResult::failure(tr60::DeviceCode::noKeyboard)
                                           : std::move(opened.result));
    }
    const auto timeout = readTimeout_.value_or(options_.readTimeout);
    transport_ = std::make_unique<CTR51Util>(std::move(opened.port), timeout);
    model_ = std::make_unique<CTR51>(transport_.get());
    return succeed();
}

bool CTR51HWI::__closeDev()
{
    model_.reset(); // it points at the transport
    transport_.reset();
    return true;
}

bool CTR51HWI::prepare()
{
    if (!requireOpen()) {
        return false;
    }
    model_->clearDefinitions();
    return succeed();
}

bool CTR51HWI::setKeyConfiguration(int level, int key, const int* definition, int length)
{
    if (!requireOpen()) {
        return false;
    }
    const int slot = tr60::slotOf(level + 1, key);
    if (slot < 0) {
        return failWith(tr60::DeviceCode::noSuchKey, keyName(level, key), keyNameZh(level, key));
    }
    if (definition == nullptr || length <= 0) {
        return failWith(tr60::DeviceCode::malformedDefinition, keyName(level, key) + ": no definition given",
                        keyNameZh(level, key) + "：没有给出定义");
    }
    std::unique_ptr<CKeyDefine> built;
    const tr60::DeviceResult made = tr60::buildKeyDefine(
        level + 1, key, std::span<const int>(definition, static_cast<std::size_t>(length)), built);
    if (!made) {
        return failWith(
            tr60::failureAt(made.code(), made, keyName(level, key), keyNameZh(level, key), {"：", ": "}));
    }
    model_->setDefinition(slot, std::move(built));
    return succeed();
}

bool CTR51HWI::getKeyConfiguration(int level, int key, int* definition, int capacity)
{
    if (!requireOpen()) {
        return false;
    }
    const int slot = tr60::slotOf(level + 1, key);
    if (slot < 0) {
        return failWith(tr60::DeviceCode::noSuchKey, keyName(level, key), keyNameZh(level, key));
    }
    const CKeyDefine* stored = model_->definition(slot);
    const int needed = stored != nullptr ? stored->arrayLength() : 2;
    if (definition == nullptr || capacity < needed) {
        const std::string ints = std::to_string(needed);
        return failWith(tr60::DeviceCode::noRoom,
                        "the definition of " + keyName(level, key) + " needs " + ints + " ints",
                        keyNameZh(level, key) + "的定义需要 " + ints + " 个整数");
    }
    if (stored != nullptr) {
        stored->writeArray(definition);
    } else {
        definition[0] = tr60::kPlain;
        definition[1] = 0;
    }
    return succeed();
}

bool CTR51HWI::setKeyboardLightArea(const int* colours)
{
    if (!requireOpen()) {
        return false;
    }
    if (colours == nullptr) {
        return failWith(tr60::DeviceCode::malformedDefinition, "no light image given", "没有给出灯光设置");
    }
    auto& image = model_->lightImage();
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(colours[i] & 0xFF);
    }
    return run([&] {
        return tr60::whileDoing({"写入灯光设置时", "writing the light image"},
                                tr60::writeLightImage(*transport_, *model_));
    });
}

bool CTR51HWI::getKeyboardLightArea(int* colours)
{
    if (!requireOpen()) {
        return false;
    }
    if (colours == nullptr) {
        return failWith(tr60::DeviceCode::noRoom, "the light image needs 252 ints",
                        "灯光设置需要 252 个整数");
    }
    const auto& image = model_->lightImage();
    std::copy(image.begin(), image.end(), colours);
    return succeed();
}

bool CTR51HWI::writeKeyConfigurationToDev(tr60::WindowHandle progressWindow)
{
    return run([&] {
        return tr60::whileDoing({"写入按键设置时", "writing the key image"},
                                tr60::writeKeyImage(*transport_, *model_, progressWindow));
    });
}

bool CTR51HWI::readKeyDefinationFromDev(tr60::WindowHandle progressWindow)
{
    return run([&] {
        return tr60::whileDoing({"读取按键设置时", "reading the key image"},
                                tr60::readKeyImage(*transport_, *model_, progressWindow));
    });
}

bool CTR51HWI::readKeyLightFromDev()
{
    return run([&] {
        return tr60::whileDoing({"读取灯光设置时", "reading the light image"},
                                tr60::readLightImage(*transport_, *model_));
    });
}

bool CTR51HWI::ReadKeyboardVersion(wchar_t* text)
{
    if (!requireOpen()) {
        return false;
    }
    if (text == nullptr) {
        return failWith(tr60::DeviceCode::noRoom, "the version text needs 62 characters",
                        "版本文字需要 62 个字符的空间");
    }
    // __createDev only ever makes this transport.
    auto& transport = static_cast<CTR51Util&>(*transport_);
    return failWith(
        tr60::whileDoing({"读取键盘版本时", "reading the version"}, transport.fetchVersion(text)));
}

const wchar_t* CTR51HWI::getHardwareVersion()
{
    ReadKeyboardVersion(versionText_);
    return versionText_;
}

bool CTR51HWI::WriteFirmwareToKeyboard(const char* text, int size, tr60::WindowHandle progressWindow)
{
    return run([&] { return tr60::writeFirmware(*transport_, text, size, progressWindow); });
}

const tr60::DeviceResult& CTR51HWI::lastError() const
{
    return lastError_;
}
