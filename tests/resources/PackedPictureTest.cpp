// The image library's picture format: what is packed unpacks to the same
// pixels, and damaged bytes give a reason instead of a picture.
#include "resources/PackedPicture.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using tr60::res::PackedPicture;
using tr60::res::packPicture;
using tr60::res::unpackPicture;

// A picture with detail in every band; 37 rows leave a short last band.
QImage samplePicture(QImage::Format format)
{
    QImage image(53, 37, format);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 120, 20, 180));
    p.drawEllipse(3, 2, 45, 33);
    p.setPen(Qt::blue);
    p.drawLine(0, 36, 52, 0);
    return image;
}

QImage unpacked(const QByteArray& bytes, std::string& reason)
{
    return unpackPicture(reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size()), reason);
}

TEST(PackedPicture, UnpacksToTheSamePixelsInTheFormatTheWindowsDraw)
{
    struct Case {
        QImage::Format drawn, unpacked;
    };
    for (const Case c : {Case{QImage::Format_RGB32, QImage::Format_RGB32},
                         Case{QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32_Premultiplied},
                         Case{QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}}) {
        SCOPED_TRACE(static_cast<int>(c.drawn));
        const QImage picture = samplePicture(c.drawn);
        std::string reason;
        const QImage back = unpacked(packPicture(picture), reason);
        ASSERT_FALSE(back.isNull()) << reason;
        EXPECT_EQ(back.format(), c.unpacked);
        EXPECT_EQ(back, picture.convertToFormat(c.unpacked));
    }
}

TEST(PackedPicture, UnpacksBandByBandIntoABlankImage)
{
    const QImage picture = samplePicture(QImage::Format_RGB32);
    const QByteArray bytes = packPicture(picture);
    std::string reason;
    const PackedPicture packed(reinterpret_cast<const unsigned char*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size()), reason);
    ASSERT_TRUE(packed.valid()) << reason;
    ASSERT_EQ(packed.bandCount(), (picture.height() + packed.bandRows() - 1) / packed.bandRows());
    QImage image = packed.blankImage();
    const int last = packed.bandCount() - 1;
    ASSERT_TRUE(packed.unpackBand(last, image));
    for (int y = last * packed.bandRows(); y < picture.height(); ++y)
        EXPECT_EQ(std::memcmp(image.constScanLine(y), picture.constScanLine(y), picture.width() * 4), 0);
    EXPECT_FALSE(packed.unpackBand(last + 1, image));
    QImage wrongSize(10, 10, QImage::Format_RGB32);
    EXPECT_FALSE(packed.unpackBand(0, wrongSize));
}

TEST(PackedPicture, DamagedBytesGiveAReason)
{
    const QByteArray good = packPicture(samplePicture(QImage::Format_RGB32));
    constexpr int kWidthAt = 4, kFormatAt = 12, kBandRowsAt = 16, kBandCountAt = 20, kFirstOffsetAt = 24;
    const auto setWord = [](QByteArray& bytes, int at, std::uint32_t word) {
        std::memcpy(bytes.data() + at, &word, sizeof word);
    };
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
    };
    const Case cases[] = {
        {"empty", [](QByteArray& b) { b.clear(); }},
        {"a PNG file", [](QByteArray& b) { b.replace(0, 4, "\x89PNG"); }},
        {"cut inside the header", [](QByteArray& b) { b.truncate(10); }},
        {"cut inside the band table", [](QByteArray& b) { b.truncate(kFirstOffsetAt + 8); }},
        {"cut inside the last block", [](QByteArray& b) { b.chop(3); }},
        {"no width", [&](QByteArray& b) { setWord(b, kWidthAt, 0); }},
        {"a huge width", [&](QByteArray& b) { setWord(b, kWidthAt, 1u << 30); }},
        {"a wider picture than packed", [&](QByteArray& b) { setWord(b, kWidthAt, 54); }},
        {"an unknown format", [&](QByteArray& b) { setWord(b, kFormatAt, 7); }},
        {"no rows per band", [&](QByteArray& b) { setWord(b, kBandRowsAt, 0); }},
        {"a band count that does not cover the rows", [&](QByteArray& b) { setWord(b, kBandRowsAt, 1); }},
        {"bands so tall that their count wraps to none",
         [&](QByteArray& b) {
             setWord(b, kBandRowsAt, 0xFFFFFFFF);
             setWord(b, kBandCountAt, 0);
         }},
        {"offsets going back", [&](QByteArray& b) { setWord(b, kFirstOffsetAt + 4, 0xFFFFFFFF); }},
        {"a scrambled block",
         [&](QByteArray& b) {
             for (qsizetype i = b.size() - 40; i < b.size(); ++i)
                 b[i] = static_cast<char>(0xF0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = good;
        c.damage(bytes);
        std::string reason;
        EXPECT_TRUE(unpacked(bytes, reason).isNull());
        EXPECT_FALSE(reason.empty());
    }
}

} // namespace
