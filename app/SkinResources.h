// The drawing resources every window borrows: the bitmaps of the image
// library, the shared background brush and the 20 fonts.
//
// Bitmaps are decoded when a window first asks for them, so the start-up
// pays only for the pictures of the first window. A bitmap the library does
// not have is an error with a reason; windows refuse to open without their
// pictures instead of showing a window without a size.
#pragma once

#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLibrary>

#include "resources/PackedPicture.h"

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tr60 {

inline constexpr int kFontCount = 20;
inline constexpr int kProgramIconBitmap = 1;

// Gives the packed picture of a bitmap (resources/PackedPicture.h), false
// when there is none (the image library's TR60RES_bitmap, or a test's
// pictures). The bytes stay valid while the source lives.
using BitmapSource = std::function<bool(int id, const unsigned char** data, std::size_t* size)>;

// A window's hover or active look: the window copies element rectangles
// from it, so its bands of rows are unpacked the first time a rectangle in
// them is drawn, and rows that no element in that look has reached take no
// memory. Used on the UI thread.
class LookPicture {
public:
    LookPicture(res::PackedPicture packed, qreal ratio);

    // The picture, with at least its rows [top, bottom) (in its own pixels)
    // unpacked; a band that is damaged shows black.
    const QImage& withRows(int top, int bottom);
    // The picture's size in window pixels.
    QSize windowSize() const;
    qreal ratio() const { return ratio_; }

private:
    res::PackedPicture packed_;
    qreal ratio_;
    QImage image_; // allocated on first use
    std::vector<bool> unpacked_;
};

class SkinResources {
public:
    explicit SkinResources(BitmapSource source);

    // The decoded bitmap, or a null image with `reason` set.
    QImage bitmap(int id, std::string& reason) const;
    // The decoded bitmap, a null image when it is missing.
    QImage bitmap(int id) const;

    // The bitmaps (smallest first) as one icon that unpacks a pixmap when one
    // is asked for and keeps none: the window icon is handed to the window
    // system once, and holding its pixels would keep them resident for
    // nothing. Bitmaps that are missing are left out; a null icon when all are.
    QIcon icon(const std::vector<int>& ids) const;

    // Bitmap `id` drawn at twice the size (device pixel ratio 2), decoded on
    // first use; a null image when the library has none.
    QImage sharpBitmap(int id) const;
    // Bitmap `id` as a window's look, shared by every window that shows it
    // (its sharp twin at 1000 + id has a ratio of 2); null with `reason` when
    // the library has none or it is damaged.
    std::shared_ptr<LookPicture> look(int id, std::string& reason) const;

    // True when every bitmap in the list decodes; the first failure's reason.
    bool require(std::initializer_list<int> ids, std::string& reason) const;

    // Takes bitmaps decoded elsewhere (decodeInParallel) into the cache.
    void adopt(std::map<int, QImage> decoded);

    const QBrush& backgroundBrush() const { return brush_; }
    // Font i is i pixels high; font 0 is the default size. Out-of-range
    // indexes give font 13.
    const QFont& font(int index) const;

private:
    BitmapSource source_;
    mutable std::mutex mutex_;
    mutable std::map<int, QImage> decoded_;
    mutable std::map<int, std::shared_ptr<LookPicture>> looks_;
    QBrush brush_;
    std::array<QFont, kFontCount> fonts_;
};

// Decodes one bitmap of `source` (the sharp ones, 1000 + id, with a device
// pixel ratio of 2); a null image with `reason` when it cannot.
QImage decodeBitmap(const BitmapSource& source, int id, std::string& reason);

// Decodes the bitmaps on one thread each (also before the application
// object exists: decoding needs no display). Failures are left out; asking
// SkinResources for them again gives the reason.
std::map<int, QImage> decodeInParallel(const BitmapSource& source, const std::vector<int>& ids);

// The image library libTR60RES.so, loaded from the program's folder, then
// the build's and the installation's library folder, then the library path.
class ResourceLibrary {
public:
    ResourceLibrary() = default;
    ~ResourceLibrary();
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    // False with a reason naming what was tried.
    bool load(const QString& programFolder, std::string& reason);
    // The library's bitmap function; valid while the library is loaded.
    BitmapSource source() const;

private:
    using BitmapFunction = int (*)(int, const unsigned char**, std::size_t*);
    std::unique_ptr<QLibrary> library_;
    BitmapFunction bitmap_ = nullptr;
};

} // namespace tr60
