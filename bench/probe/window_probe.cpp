// window_probe: how long a program takes from its launch until its window is viewable on the X
// server, polled every millisecond. Runs each program given a number of times, alternating them, and
// prints the median and the lowest of each in milliseconds, one line per program:
//   window_probe RUNS TITLE1 COMMAND1 [TITLE2 COMMAND2 ...]
// A window counts when it is viewable (mapped, and its window manager frame too) and its WM_NAME
// starts with TITLE. Each command runs through sh -c, is ended with SIGTERM once measured (SIGKILL if
// it lingers), and the next run waits until its window is gone.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
bool findViewable(xcb_connection_t *c, xcb_window_t parent, const std::string &title, int depth)
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    bool found = false;
    for (int i = 0; i < n && !found; ++i)
        found = (viewable(c, children[i]) && titleStarts(c, children[i], title))
                || (depth < 3 && findViewable(c, children[i], title, depth + 1));
    std::free(tree);
    return found;
}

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

// Milliseconds to a viewable window, or a negative number when none came within 20 s.
double measure(xcb_connection_t *c, xcb_window_t root, const std::string &title, const std::string &command)
{
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = launch(command);
    if (pid < 0)
        return -1;
    double ms = -1;
    while (Clock::now() - t0 < std::chrono::seconds(20)) {
        if (findViewable(c, root, title, 0)) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    end(pid);
    // The next run starts only once this window is gone.
    for (int i = 0; i < 2000 && findViewable(c, root, title, 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ms;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s RUNS TITLE COMMAND [TITLE COMMAND ...]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "window_probe: no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const int programs = (argc - 2) / 2;
    std::vector<std::vector<double>> times(static_cast<std::size_t>(programs));
    for (int p = 0; p < programs; ++p)  // a first launch of each warms the disk cache and is not counted
        measure(c, root, argv[2 + 2 * p], argv[3 + 2 * p]);
    for (int r = 0; r < runs; ++r)
        for (int p = 0; p < programs; ++p)
            times[std::size_t(p)].push_back(measure(c, root, argv[2 + 2 * p], argv[3 + 2 * p]));
    int status = 0;
    for (int p = 0; p < programs; ++p) {
        std::vector<double> &t = times[std::size_t(p)];
        std::sort(t.begin(), t.end());
        if (t.front() < 0)
            status = 1;
        std::printf("%s\t%.1f\t%.1f\n", argv[2 + 2 * p], t[t.size() / 2], t.front());
    }
    xcb_disconnect(c);
    return status;
}
