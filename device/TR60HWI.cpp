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

std::unique_ptr<tr60::ReportPort> openProcessKeyboard(std::string& reason)
{
    return tr60::openKeyboardPort(reason);
}

std::string keyName(int level, int key)
{
    return "key " + std::to_string(key) + " on level " + std::to_string(level);
}

} // namespace

CTR51HWI::CTR51HWI() : CTR51HWI(openProcessKeyboard, [] { return tr60::keyboardPresent(); })
{
}

CTR51HWI::CTR51HWI(PortOpener opener, PresenceCheck presence,
                   std::optional<std::chrono::milliseconds> readTimeout)
    : opener_(std::move(opener)), presence_(std::move(presence)), readTimeout_(readTimeout)
{
}

CTR51HWI::~CTR51HWI()
{
    __closeDev();
}

bool CTR51HWI::succeed()
{
    lastError_.clear();
    return true;
}

bool CTR51HWI::failWith(std::string reason)
{
    lastError_ = std::move(reason);
    return false;
}

template <class Exchange> bool CTR51HWI::run(Exchange exchange)
{
    if (!requireOpen()) {
        return false;
    }
    std::string reason;
    return exchange(reason) ? succeed() : failWith(std::move(reason));
}

bool CTR51HWI::requireOpen()
{
    return isOpen() || failWith("keyboard not open");
}

bool CTR51HWI::isOpen() const
{
    return transport_ != nullptr;
}

bool CTR51HWI::DetectDevice()
{
    if (presence_ && presence_()) {
        return succeed();
    }
    return failWith("no keyboard found");
}

bool CTR51HWI::__createDev()
{
    if (isOpen()) {
        return succeed();
    }
    std::string reason;
    std::unique_ptr<tr60::ReportPort> port = opener_ ? opener_(reason) : nullptr;
    if (!port) {
        return failWith(reason.empty() ? "no keyboard found" : reason);
    }
    const auto timeout = readTimeout_ ? *readTimeout_ : tr60::portOptions().readTimeout;
    transport_ = std::make_unique<CTR51Util>(std::move(port), timeout);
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
        return failWith("there is no " + keyName(level, key));
    }
    if (definition == nullptr || length <= 0) {
        return failWith("no definition given for " + keyName(level, key));
    }
    std::unique_ptr<CKeyDefine> built;
    std::string reason;
    if (!tr60::buildKeyDefine(level + 1, key,
                              std::span<const int>(definition, static_cast<std::size_t>(length)), built,
                              reason)) {
        return failWith(keyName(level, key) + ": " + reason);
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
        return failWith("there is no " + keyName(level, key));
    }
    const CKeyDefine* stored = model_->definition(slot);
    const int needed = stored != nullptr ? stored->arrayLength() : 2;
    if (definition == nullptr || capacity < needed) {
        return failWith("the definition of " + keyName(level, key) + " needs room for " +
                        std::to_string(needed) + " ints");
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
        return failWith("no light image given");
    }
    auto& image = model_->lightImage();
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(colours[i] & 0xFF);
    }
    return run([&](std::string& reason) { return tr60::writeLightImage(*transport_, *model_, reason); });
}

bool CTR51HWI::getKeyboardLightArea(int* colours)
{
    if (!requireOpen()) {
        return false;
    }
    if (colours == nullptr) {
        return failWith("no room for the light image");
    }
    const auto& image = model_->lightImage();
    std::copy(image.begin(), image.end(), colours);
    return succeed();
}

bool CTR51HWI::writeKeyConfigurationToDev(tr60::WindowHandle progressWindow)
{
    return run([&](std::string& reason) {
        return tr60::writeKeyImage(*transport_, *model_, progressWindow, reason);
    });
}

bool CTR51HWI::readKeyDefinationFromDev(tr60::WindowHandle progressWindow)
{
    return run([&](std::string& reason) {
        return tr60::readKeyImage(*transport_, *model_, progressWindow, reason);
    });
}

bool CTR51HWI::readKeyLightFromDev()
{
    return run([&](std::string& reason) { return tr60::readLightImage(*transport_, *model_, reason); });
}

bool CTR51HWI::ReadKeyboardVersion(wchar_t* text)
{
    if (!requireOpen()) {
        return false;
    }
    if (text == nullptr) {
        return failWith("no room for the version text");
    }
    // __createDev only ever makes this transport.
    auto& transport = static_cast<CTR51Util&>(*transport_);
    if (!transport.readVersion(text)) {
        return failWith("reading the keyboard's version failed: " + transport.error());
    }
    return succeed();
}

const wchar_t* CTR51HWI::getHardwareVersion()
{
    ReadKeyboardVersion(versionText_);
    return versionText_;
}

bool CTR51HWI::WriteFirmwareToKeyboard(const char* text, int size, tr60::WindowHandle progressWindow)
{
    return run([&](std::string& reason) {
        return tr60::writeFirmware(*transport_, text, size, progressWindow, reason);
    });
}

const std::string& CTR51HWI::lastError() const
{
    return lastError_;
}
