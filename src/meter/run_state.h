#pragma once
// The life of an acquisition run, shared by the serial link, the decoder, the sampler and the plotter.
#include <cstdint>

namespace vantrel {

struct RunState {
    bool RUNNING = false;       // received bytes are decoded only while a run is on
    std::int16_t COM_PORT = 1;  // 1..4
    bool NEW_READING = false;   // a frame was accepted since the sampler last looked
    bool STOPPED = true;        // set at start-up, by Start and by Stop until a frame with REL off arrives
    bool MINMAX_RESET = false;  // the plotter re-seeds its minimum and maximum from the next value
};

}  // namespace vantrel
