#include <gtest/gtest.h>

#include "app/SkinResources.h"
#include "tests/TempDir.h"

namespace tr60 {
namespace {

// This binary does not link the image library, so a load that finds none
// is a real miss.
TEST(ResourceLibrary, SaysWhatItTriedWhenThereIsNone)
{
    testing::TempDir empty;
    ResourceLibrary missing;
    std::string reason;
    if (missing.load(QString::fromStdString(empty.path().string()), reason))
        GTEST_SKIP() << "libTR60RES.so is on this machine's library path";
    EXPECT_NE(reason.find("libTR60RES.so"), std::string::npos) << reason;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    EXPECT_FALSE(missing.source()(101, &data, &size)) << "an unloaded library gives no bitmaps";
}

TEST(ResourceLibrary, LoadsFromTheProgramsFolder)
{
    ResourceLibrary found;
    std::string reason;
    ASSERT_TRUE(found.load(QStringLiteral(TR60RES_DIR), reason)) << reason;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    EXPECT_TRUE(found.source()(101, &data, &size));
    EXPECT_GT(size, 0u);
    EXPECT_FALSE(found.source()(104, &data, &size)) << "identifiers 104 to 106 are not in the library";
}

} // namespace
} // namespace tr60
