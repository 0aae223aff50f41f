// Arbitrary keyboard answers to a key-image request. Whatever was stored must
// survive being sent and read back: the records this library writes are
// read as the same definitions.
#include <array>
#include <vector>

#include "ReplayPort.h"

namespace {

using Image = std::vector<std::vector<int>>;

// Every slot's definition array; a run without codes carries no value on the wire.
Image definitions(CTR51HWI& device)
{
    static std::vector<int> room(70000); // the room the program gives a key
    Image image;
    for (int level = 0; level < 2; ++level) {
        for (int key = 1; key <= 84; ++key) {
            if (!device.getKeyConfiguration(level, key, room.data(), static_cast<int>(room.size()))) {
                __builtin_trap();
            }
            int length = 2;
            if (room[0] == 1) {
                length = 3 + room[2];
                if (room[2] == 0) {
                    room[1] = 0;
                }
            } else if (room[0] == 2) {
                length = 6 + (room[3] == 1 ? 2 * room[5] - 1 : room[5]);
            } else {
                length = 2 + room[1];
            }
            image.emplace_back(room.begin(), room.begin() + length);
        }
    }
    return image;
}

// Keeps what the library writes, to answer with it later.
class RecordingPort : public tr60::ReportPort {
public:
    explicit RecordingPort(std::vector<std::uint8_t>& sent) : sent_(sent) {}
    tr60::DeviceResult writeReport(std::span<const std::uint8_t, tr60::kReportSize> report) override
    {
        sent_.insert(sent_.end(), report.begin() + 1, report.end());
        return {};
    }
    tr60::DeviceResult readReport(std::span<std::uint8_t, tr60::kPayloadSize>,
                                  std::chrono::milliseconds timeout) override
    {
        return tr60::noAnswerWithin(timeout);
    }

private:
    std::vector<std::uint8_t>& sent_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto device = tr60::fuzz::replayingDevice(data, size);
    device->readKeyDefinationFromDev({});
    const Image read = definitions(*device);

    std::vector<std::uint8_t> sent;
    CTR51HWI writer(
        [&] {
            return tr60::OpenedPort{std::make_unique<RecordingPort>(sent), {}};
        },
        [] { return true; }, std::chrono::milliseconds(0));
    writer.__createDev();
    for (int slot = 0; slot < 168; ++slot) {
        const auto& a = read[static_cast<std::size_t>(slot)];
        writer.setKeyConfiguration(slot / 84, slot % 84 + 1, a.data(), static_cast<int>(a.size()));
    }
    if (!writer.writeKeyConfigurationToDev({})) {
        __builtin_trap();
    }
    // Answer with the records (without the start report), then an end payload.
    std::vector<std::uint8_t> answers(sent.begin() + 64, sent.end() - 64);
    answers.push_back(0xF6);
    answers.resize(answers.size() + 63, 0);
    auto reader = tr60::fuzz::replayingDevice(answers.data(), answers.size());
    if (!reader->readKeyDefinationFromDev({}) || definitions(*reader) != read) {
        __builtin_trap();
    }
    return 0;
}
