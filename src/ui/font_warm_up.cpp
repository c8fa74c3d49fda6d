#include "ui/font_warm_up.h"

#ifdef VANTREL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace vantrel {

FontWarmUp::FontWarmUp()
{
#ifdef VANTREL_HAVE_FONTCONFIG
    // The library keeps one configuration for the process and sets it atomically; Qt's own FcInit()
    // later finds it made. Should Qt get there first, each builds one and one is dropped: slower, never
    // wrong.
    thread_ = std::thread([] { FcInit(); });
#endif
}

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::wait()
{
    if (thread_.joinable())
        thread_.join();
}

}  // namespace vantrel
