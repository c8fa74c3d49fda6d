#pragma once
// The system's font configuration, read on a thread of its own while the application object connects to
// the display: the first text the window lays out needs it, and reading it takes longer than anything
// else before the window can be shown.
#include <thread>

namespace vantrel {

class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();  // waits for the thread, as wait() does
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    // Returns once the configuration is read (at once where there is no font configuration library).
    void wait();

private:
    std::thread thread_;
};

}  // namespace vantrel
