// Reading the system's font configuration (fontconfig parses its XML files
// and font caches) is the largest single cost of the first text a window
// lays out. Started on a thread of its own at the beginning of the start, it
// runs while Qt connects to the display; Qt's own initialisation then finds
// it done.
#pragma once

#include <future>

namespace tr60 {

class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Waits until the configuration is read (before the first text is laid
    // out, so that Qt does not read it a second time beside this thread).
    void wait();

private:
    std::future<void> done_;
};

} // namespace tr60
