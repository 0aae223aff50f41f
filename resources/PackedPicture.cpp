#include "resources/PackedPicture.h"

#include <lz4.h>
#include <lz4hc.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace tr60::res {
namespace {

constexpr char kMagic[4] = {'T', 'R', '6', 'P'};
constexpr std::uint32_t kOpaque = 1, kPremultiplied = 2;
constexpr int kHeaderWords = 5;
// Large enough for any window at twice the size; the bound keeps every
// size computation inside int.
constexpr std::uint32_t kMaxSide = 8192;
constexpr int kBandRows = 16;

std::uint32_t wordAt(const unsigned char* data, std::size_t index)
{
    std::uint32_t word;
    std::memcpy(&word, data + sizeof kMagic + index * sizeof word, sizeof word);
    return word;
}

void appendWord(QByteArray& out, std::uint32_t word)
{
    out.append(reinterpret_cast<const char*>(&word), sizeof word);
}

} // namespace

PackedPicture::PackedPicture(const unsigned char* data, std::size_t size, std::string& reason)
{
    const std::size_t header = sizeof kMagic + kHeaderWords * sizeof(std::uint32_t);
    if (data == nullptr || size < header || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
        reason = "is not a packed picture";
        return;
    }
    const std::uint32_t width = wordAt(data, 0), height = wordAt(data, 1), format = wordAt(data, 2);
    const std::uint32_t bandRows = wordAt(data, 3), bands = wordAt(data, 4);
    // A band taller than any picture would wrap the band count below.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || bandRows == 0 ||
        bandRows > kMaxSide || (format != kOpaque && format != kPremultiplied) ||
        bands != (height + bandRows - 1) / bandRows) {
        reason = "has a damaged header";
        return;
    }
    const std::size_t table = header + (bands + 1) * sizeof(std::uint32_t);
    if (size < table) {
        reason = "is cut short";
        return;
    }
    offsets_.resize(bands + 1);
    for (std::uint32_t i = 0; i <= bands; ++i) {
        offsets_[i] = wordAt(data, kHeaderWords + i);
        if ((i > 0 && offsets_[i] < offsets_[i - 1]) || offsets_[i] > size - table) {
            reason = "has a damaged band table";
            offsets_.clear();
            return;
        }
    }
    blocks_ = data + table;
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    bandRows_ = static_cast<int>(bandRows);
    format_ = format == kOpaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
}

QImage PackedPicture::blankImage() const
{
    return valid() ? QImage(width_, height_, format_) : QImage();
}

bool PackedPicture::unpackBand(int band, QImage& image) const
{
    if (!valid() || band < 0 || band >= bandCount() || image.size() != QSize(width_, height_) ||
        image.format() != format_ || image.bytesPerLine() != width_ * 4)
        return false;
    const int top = band * bandRows_;
    const int rows = std::min(bandRows_, height_ - top);
    const auto index = static_cast<std::size_t>(band);
    const int packed = static_cast<int>(offsets_[index + 1] - offsets_[index]);
    const int expected = rows * width_ * 4;
    char* target = reinterpret_cast<char*>(image.scanLine(top));
    return LZ4_decompress_safe(reinterpret_cast<const char*>(blocks_ + offsets_[index]), target, packed,
                               expected) == expected;
}

QImage PackedPicture::unpack(std::string& reason) const
{
    QImage image = blankImage();
    if (image.isNull()) {
        reason = "has no room in memory";
        return {};
    }
    for (int band = 0; band < bandCount(); ++band) {
        if (!unpackBand(band, image)) {
            reason = "is damaged";
            return {};
        }
    }
    return image;
}

QByteArray packPicture(const QImage& image)
{
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels =
        image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const auto width = static_cast<std::uint32_t>(pixels.width());
    const auto height = static_cast<std::uint32_t>(pixels.height());
    const std::uint32_t bands = (height + kBandRows - 1) / kBandRows;
    QByteArray blocks;
    std::vector<std::uint32_t> offsets{0};
    for (std::uint32_t band = 0; band < bands; ++band) {
        const int top = static_cast<int>(band) * kBandRows;
        const int rows = std::min(kBandRows, pixels.height() - top);
        const int bytes = rows * pixels.width() * 4;
        QByteArray block(LZ4_compressBound(bytes), Qt::Uninitialized);
        const int written =
            LZ4_compress_HC(reinterpret_cast<const char*>(pixels.constScanLine(top)), block.data(), bytes,
                            static_cast<int>(block.size()), LZ4HC_CLEVEL_DEFAULT);
        if (written <= 0)
            return {};
        blocks.append(block.constData(), written);
        offsets.push_back(static_cast<std::uint32_t>(blocks.size()));
    }
    QByteArray out(kMagic, sizeof kMagic);
    for (std::uint32_t word :
         {width, height, alpha ? kPremultiplied : kOpaque, static_cast<std::uint32_t>(kBandRows), bands})
        appendWord(out, word);
    for (std::uint32_t offset : offsets)
        appendWord(out, offset);
    out.append(blocks);
    return out;
}

QImage unpackPicture(const unsigned char* data, std::size_t size, std::string& reason)
{
    const PackedPicture picture(data, size, reason);
    return picture.valid() ? picture.unpack(reason) : QImage();
}

} // namespace tr60::res
