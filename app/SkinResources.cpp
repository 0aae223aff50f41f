#include "app/SkinResources.h"

#include "platform/Concurrency.h"
#include "resources/PackedPicture.h"
#include "resources/TR60RES.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <future>
#include <utility>
#include <vector>

namespace tr60 {

SkinResources::SkinResources(BitmapSource source) : source_(std::move(source)), brush_(QColor(20, 20, 20))
{
    for (int i = 0; i < kFontCount; ++i) {
        // Font 0 keeps the system's default size, as a height of 0 asks for.
        if (i > 0)
            fonts_[static_cast<std::size_t>(i)].setPixelSize(i);
    }
}

namespace {

// Bitmap `id` as the source holds it; not valid, with `reason`, when the
// source has none or it is damaged.
res::PackedPicture packedBitmap(const BitmapSource& source, int id, std::string& reason)
{
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!source || !source(id, &data, &size) || data == nullptr || size == 0) {
        reason = "the image library has no bitmap " + std::to_string(id);
        return {};
    }
    std::string fault;
    res::PackedPicture packed(data, size, fault);
    if (!packed.valid())
        reason = "bitmap " + std::to_string(id) + " of the image library " + fault;
    return packed;
}

qreal pixelRatioOf(int id)
{
    return id > TR60RES_DOUBLE_SIZE_OFFSET ? 2 : 1;
}

// Pixmaps unpacked from the library on request, none kept.
class UnpackedIconEngine final : public QIconEngine {
public:
    UnpackedIconEngine(BitmapSource source, std::vector<std::pair<int, QSize>> pictures)
        : source_(std::move(source)), pictures_(std::move(pictures))
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // The smallest picture that fills the size, else the largest.
        auto chosen = std::find_if(pictures_.begin(), pictures_.end(), [&size](const auto& picture) {
            return picture.second.width() >= size.width() && picture.second.height() >= size.height();
        });
        if (chosen == pictures_.end())
            chosen = std::prev(pictures_.end());
        std::string ignored;
        QImage image = decodeBitmap(source_, chosen->first, ignored);
        image.setDevicePixelRatio(1.0);
        if (image.width() > size.width() || image.height() > size.height())
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return QPixmap::fromImage(std::move(image));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap shown = pixmap(rect.size() * ratio, mode, state);
        shown.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, shown);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        (void)mode;
        (void)state;
        QSize largest = pictures_.back().second;
        return largest.width() <= size.width() && largest.height() <= size.height()
                   ? largest
                   : largest.scaled(size, Qt::KeepAspectRatio);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const auto& picture : pictures_)
            sizes.append(picture.second);
        return sizes;
    }

    bool isNull() override { return pictures_.empty(); }
    QIconEngine* clone() const override { return new UnpackedIconEngine(source_, pictures_); }

private:
    BitmapSource source_;
    std::vector<std::pair<int, QSize>> pictures_; // smallest first
};

} // namespace

QImage decodeBitmap(const BitmapSource& source, int id, std::string& reason)
{
    const res::PackedPicture packed = packedBitmap(source, id, reason);
    if (!packed.valid())
        return {};
    std::string fault;
    QImage image = packed.unpack(fault);
    if (image.isNull()) {
        reason = "bitmap " + std::to_string(id) + " of the image library " + fault;
        return {};
    }
    // Set once here: setting it on a shared image copies the pixels.
    image.setDevicePixelRatio(pixelRatioOf(id));
    return image;
}

LookPicture::LookPicture(res::PackedPicture packed, qreal ratio)
    : packed_(std::move(packed)), ratio_(ratio), unpacked_(static_cast<std::size_t>(packed_.bandCount()))
{
}

QSize LookPicture::windowSize() const
{
    return QSize(static_cast<int>(packed_.width() / ratio_), static_cast<int>(packed_.height() / ratio_));
}

const QImage& LookPicture::withRows(int top, int bottom)
{
    if (image_.isNull()) {
        image_ = packed_.blankImage();
        image_.setDevicePixelRatio(ratio_);
    }
    const int rows = packed_.bandRows();
    const int first = std::clamp(top, 0, packed_.height() - 1) / rows;
    const int last = std::clamp(bottom - 1, 0, packed_.height() - 1) / rows;
    for (int band = first; band <= last && !image_.isNull(); ++band) {
        const auto index = static_cast<std::size_t>(band);
        if (unpacked_[index])
            continue;
        unpacked_[index] = true;
        if (!packed_.unpackBand(band, image_)) {
            const int from = band * rows;
            std::memset(image_.scanLine(from), 0,
                        static_cast<std::size_t>(std::min(rows, packed_.height() - from)) *
                            static_cast<std::size_t>(image_.bytesPerLine()));
        }
    }
    return image_;
}

std::map<int, QImage> decodeInParallel(const BitmapSource& source, const std::vector<int>& ids)
{
    std::vector<std::pair<int, std::future<QImage>>> pending;
    for (int id : ids) {
        pending.emplace_back(id, startBeside([&source, id] {
                                 std::string ignored;
                                 return decodeBitmap(source, id, ignored);
                             }));
    }
    std::map<int, QImage> decoded;
    for (auto& [id, image] : pending) {
        QImage result = image.get();
        if (!result.isNull())
            decoded.emplace(id, std::move(result));
    }
    return decoded;
}

QImage SkinResources::bitmap(int id, std::string& reason) const
{
    {
        std::lock_guard lock(mutex_);
        if (auto found = decoded_.find(id); found != decoded_.end())
            return found->second;
    }
    QImage image = decodeBitmap(source_, id, reason);
    if (!image.isNull()) {
        std::lock_guard lock(mutex_);
        decoded_.emplace(id, image);
    }
    return image;
}

QIcon SkinResources::icon(const std::vector<int>& ids) const
{
    std::vector<std::pair<int, QSize>> pictures;
    for (const int id : ids) {
        // The sizes come from the pictures' headers: nothing is unpacked at start.
        std::string ignored;
        if (const res::PackedPicture packed = packedBitmap(source_, id, ignored); packed.valid())
            pictures.emplace_back(id, QSize(packed.width(), packed.height()));
    }
    if (pictures.empty())
        return {};
    return QIcon(new UnpackedIconEngine(source_, std::move(pictures)));
}

QImage SkinResources::sharpBitmap(int id) const
{
    return bitmap(TR60RES_DOUBLE_SIZE_OFFSET + id);
}

std::shared_ptr<LookPicture> SkinResources::look(int id, std::string& reason) const
{
    std::lock_guard lock(mutex_);
    if (auto found = looks_.find(id); found != looks_.end())
        return found->second;
    res::PackedPicture packed = packedBitmap(source_, id, reason);
    if (!packed.valid())
        return nullptr;
    auto look = std::make_shared<LookPicture>(std::move(packed), pixelRatioOf(id));
    looks_.emplace(id, look);
    return look;
}

void SkinResources::adopt(std::map<int, QImage> decoded)
{
    std::lock_guard lock(mutex_);
    decoded.merge(decoded_); // what is cached already stays
    decoded_ = std::move(decoded);
}

QImage SkinResources::bitmap(int id) const
{
    std::string ignored;
    return bitmap(id, ignored);
}

bool SkinResources::require(std::initializer_list<int> ids, std::string& reason) const
{
    for (int id : ids) {
        if (bitmap(id, reason).isNull())
            return false;
    }
    return true;
}

const QFont& SkinResources::font(int index) const
{
    if (index < 0 || index >= kFontCount)
        index = 13;
    return fonts_[static_cast<std::size_t>(index)];
}

ResourceLibrary::~ResourceLibrary()
{
    if (library_)
        library_->unload();
}

bool ResourceLibrary::load(const QString& programFolder, std::string& reason)
{
    const QDir folder(programFolder);
    const QStringList candidates{
        folder.filePath(QStringLiteral("libTR60RES.so")),
        folder.filePath(QStringLiteral("../lib/libTR60RES.so")),
        folder.filePath(QStringLiteral("../lib/tr60/libTR60RES.so")),
        QStringLiteral("TR60RES"), // the library path
    };
    QString failures;
    for (const QString& candidate : candidates) {
        if (candidate.contains(QLatin1Char('/')) && !QFileInfo::exists(candidate))
            continue;
        auto library = std::make_unique<QLibrary>(candidate);
        if (!library->load()) {
            failures += QStringLiteral("; ") + library->errorString();
            continue;
        }
        auto function = reinterpret_cast<BitmapFunction>(library->resolve("TR60RES_bitmap"));
        if (function == nullptr) {
            failures += QStringLiteral("; ") + candidate + QStringLiteral(" has no TR60RES_bitmap");
            library->unload();
            continue;
        }
        library_ = std::move(library);
        bitmap_ = function;
        return true;
    }
    reason = "cannot load the image library libTR60RES.so (looked in " + programFolder.toStdString() +
             ", its ../lib and the library path" + failures.toStdString() + ")";
    return false;
}

BitmapSource ResourceLibrary::source() const
{
    BitmapFunction function = bitmap_;
    return [function](int id, const unsigned char** data, std::size_t* size) {
        return function != nullptr && function(id, data, size) == 1;
    };
}

} // namespace tr60
