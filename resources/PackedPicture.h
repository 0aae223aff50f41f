// How the image library holds a picture: ready to draw, so that nothing
// decodes PNG at start. The pixels are QImage's 32-bit pixels (0xffRRGGBB
// for the window pictures, premultiplied ARGB for the icon) in the byte
// order of the machine that built the library, rows top to bottom, cut into
// bands of rows that are each one LZ4 block; a window can unpack just the
// bands it shows.
//
//   "TR6P", width, height, format, band rows, band count (u32 each),
//   band count + 1 offsets of the blocks after this table (u32 each),
//   the blocks.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tr60::res {

// What the header tells; `valid` is false for bytes that are no packed picture.
class PackedPicture {
public:
    PackedPicture() = default;
    // Reads the header and the band table of `data` (borrowed; must outlive
    // this object); `reason` says what is wrong when it is not valid.
    PackedPicture(const unsigned char* data, std::size_t size, std::string& reason);

    bool valid() const { return format_ != QImage::Format_Invalid; }
    int width() const { return width_; }
    int height() const { return height_; }
    QImage::Format format() const { return format_; }
    int bandRows() const { return bandRows_; }
    int bandCount() const { return static_cast<int>(offsets_.size()) - 1; }

    // An image of the picture's size and format whose pixels are not yet set
    // (untouched memory costs nothing until bands are unpacked into it).
    QImage blankImage() const;
    // Unpacks band `band` into `image` (a blankImage()); false when its block
    // is damaged.
    bool unpackBand(int band, QImage& image) const;
    // The whole picture, or a null image with `reason`.
    QImage unpack(std::string& reason) const;

private:
    const unsigned char* blocks_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int bandRows_ = 0;
    QImage::Format format_ = QImage::Format_Invalid;
    std::vector<std::uint32_t> offsets_;
};

// Packs `image` (converted to 0xffRRGGBB, or premultiplied ARGB when it has
// an alpha channel).
QByteArray packPicture(const QImage& image);

// Unpacks packed picture bytes whole: a null image with `reason` when they
// are not a packed picture or are damaged.
QImage unpackPicture(const unsigned char* data, std::size_t size, std::string& reason);

} // namespace tr60::res
