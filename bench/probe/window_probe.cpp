// window_probe: how long a program takes from its launch until its window is viewable on the X
// server, polled every millisecond. Runs each program given a number of times, alternating them, and
// prints the median, the lowest and the highest of each in milliseconds, one line per program:
//   window_probe [--paint] RUNS TITLE1 COMMAND1 [TITLE2 COMMAND2 ...]
// A window counts when it is viewable (mapped, and its window manager frame too) and its WM_NAME
// starts with TITLE. With --paint the time is that of the window's last paint of its first frame
// instead: the last change the X server reports on it (DAMAGE) before it stays unchanged for
// kQuietMs; every window made on the root is watched from its creation, so no paint is missed. Each
// command runs through sh -c, is ended with SIGTERM once measured (SIGKILL if it lingers), and the
// next run waits until its window is gone.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool titleStarts(xcb_connection_t *c, xcb_window_t w, const std::string &title)
{
    xcb_get_property_reply_t *p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (!p)
        return false;
    const int len = xcb_get_property_value_length(p);
    const bool match =
        len >= int(title.size()) && std::memcmp(xcb_get_property_value(p), title.data(), title.size()) == 0;
    std::free(p);
    return match;
}

bool viewable(xcb_connection_t *c, xcb_window_t w)
{
    xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool v = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return v;
}

// Depth-first over the whole tree: the window manager puts client windows inside frames of its own.
// The viewable window whose title starts with `title`, or XCB_NONE.
xcb_window_t findViewable(xcb_connection_t *c, xcb_window_t parent, const std::string &title, int depth)
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
    if (!tree)
        return XCB_NONE;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    xcb_window_t found = XCB_NONE;
    for (int i = 0; i < n && found == XCB_NONE; ++i) {
        if (viewable(c, children[i]) && titleStarts(c, children[i], title))
            found = children[i];
        else if (depth < 3)
            found = findViewable(c, children[i], title, depth + 1);
    }
    std::free(tree);
    return found;
}

// A window unchanged this long after its last paint has shown its first frame whole.
constexpr int kQuietMs = 400;

// The paints of every window made on the root since the watch began, by the X server's DAMAGE.
struct PaintWatch {
    xcb_connection_t *c = nullptr;
    std::uint8_t damageEvent = 0;
    std::map<xcb_window_t, Clock::time_point> lastPaint;

    bool start(xcb_connection_t *connection, xcb_window_t root)
    {
        c = connection;
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_damage_id);
        if (!ext || !ext->present)
            return false;
        damageEvent = ext->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        return true;
    }
    // Takes every event that has come: a new window is watched at once, a paint is noted with the time.
    void take()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            const std::uint8_t type = e->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(e);
                xcb_damage_create(c, xcb_generate_id(c), created->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(c);
            } else if (type == damageEvent) {
                lastPaint[reinterpret_cast<xcb_damage_notify_event_t *>(e)->drawable] = Clock::now();
            }
            std::free(e);
        }
    }
};

pid_t launch(const std::string &command)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    return pid;
}

void end(pid_t pid)
{
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 3000; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Milliseconds to a viewable window (with `paints`, to its last paint), or a negative number when none
// came within 20 s.
double measure(xcb_connection_t *c, xcb_window_t root, PaintWatch *paints, const std::string &title,
               const std::string &command)
{
    if (paints) {
        paints->take();
        paints->lastPaint.clear();
    }
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = launch(command);
    if (pid < 0)
        return -1;
    double ms = -1;
    xcb_window_t shown = XCB_NONE;
    while (Clock::now() - t0 < std::chrono::seconds(20)) {
        if (paints)
            paints->take();
        if (shown == XCB_NONE && (shown = findViewable(c, root, title, 0)) != XCB_NONE) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (!paints)
                break;
        }
        if (shown != XCB_NONE) {
            const auto last = paints->lastPaint.find(shown);
            const Clock::time_point since = last == paints->lastPaint.end() ? t0 : last->second;
            if (Clock::now() - since >= std::chrono::milliseconds(kQuietMs)) {
                if (last != paints->lastPaint.end())
                    ms = std::max(ms, std::chrono::duration<double, std::milli>(last->second - t0).count());
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    end(pid);
    // The next run starts only once this window is gone.
    for (int i = 0; i < 2000 && findViewable(c, root, title, 0) != XCB_NONE; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ms;
}

}  // namespace

int main(int argc, char **argv)
{
    const bool toPaint = argc > 1 && std::strcmp(argv[1], "--paint") == 0;
    if (toPaint) {
        --argc;
        ++argv;
    }
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s [--paint] RUNS TITLE COMMAND [TITLE COMMAND ...]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "window_probe: no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    PaintWatch watch;
    if (toPaint && !watch.start(c, root)) {
        std::fprintf(stderr, "window_probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    PaintWatch *paints = toPaint ? &watch : nullptr;
    const int programs = (argc - 2) / 2;
    std::vector<std::vector<double>> times(static_cast<std::size_t>(programs));
    for (int p = 0; p < programs; ++p)  // a first launch of each warms the disk cache and is not counted
        measure(c, root, paints, argv[2 + 2 * p], argv[3 + 2 * p]);
    for (int r = 0; r < runs; ++r)
        for (int p = 0; p < programs; ++p)
            times[std::size_t(p)].push_back(measure(c, root, paints, argv[2 + 2 * p], argv[3 + 2 * p]));
    int status = 0;
    for (int p = 0; p < programs; ++p) {
        std::vector<double> &t = times[std::size_t(p)];
        std::sort(t.begin(), t.end());
        if (t.front() < 0)
            status = 1;
        std::printf("%s\t%.1f\t%.1f\t%.1f\n", argv[2 + 2 * p], t[t.size() / 2], t.front(), t.back());
    }
    xcb_disconnect(c);
    return status;
}
