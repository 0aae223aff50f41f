// Window tests run on Qt's offscreen platform. The platform is chosen here,
// before the application object exists, so that ctest's discovery run works
// without a display too.
#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
#ifdef TR60_TEST_SCALE_FACTOR
    // A screen with this many pixels per window pixel (the HiDPI tests).
    qputenv("QT_SCALE_FACTOR", QByteArray(TR60_TEST_SCALE_FACTOR));
#endif
    std::string runtime = (std::filesystem::temp_directory_path() / "tr60-xdg-XXXXXX").string();
    if (::mkdtemp(runtime.data()) != nullptr) // mkdtemp makes it 0700
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
    return result;
}
