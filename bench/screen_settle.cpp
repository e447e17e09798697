// screen_settle: starts a program on the X display and watches the screen and the process: when
// the screen last changed and the process's peak resident memory. Usage: zl_screen_settle
// SECONDS PROGRAM [ARGS...]. The screen is grabbed every 10 ms; a change no wider than 3 pixels
// (a blinking caret) is not counted. After SECONDS the program is killed (no exit-time save) and
// one line is printed: "settled <ms> first <ms> peak <KB>", the times from the start.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// VmHWM of `pid` in KB; 0 when it cannot be read.
long peakKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// Width of the columns where two grabs differ; 0 when they are equal.
int changedWidth(const char* a, const char* b, int width, int height, int stride)
{
    int left = width;
    int right = -1;
    for (int y = 0; y < height; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(a + std::size_t(y) * stride);
        const auto* rb = reinterpret_cast<const std::uint32_t*>(b + std::size_t(y) * stride);
        if (std::memcmp(ra, rb, std::size_t(width) * 4) == 0)
            continue;
        for (int x = 0; x < width; ++x) {
            if (ra[x] != rb[x]) {
                left = std::min(left, x);
                break;
            }
        }
        for (int x = width - 1; x >= 0; --x) {
            if (ra[x] != rb[x]) {
                right = std::max(right, x);
                break;
            }
        }
    }
    return right < 0 ? 0 : right - left + 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: zl_screen_settle SECONDS PROGRAM [ARGS...]\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "no X display with the shared-memory extension\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    XShmSegmentInfo shm{};
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen),
                                    unsigned(DefaultDepth(display, screen)), ZPixmap, nullptr,
                                    &shm, unsigned(width), unsigned(height));
    if (!image || image->bits_per_pixel != 32) {
        std::fprintf(stderr, "the screen is not 32 bits a pixel\n");
        return 2;
    }
    const std::size_t bytes = std::size_t(image->bytes_per_line) * height;
    shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    XShmAttach(display, &shm);
    shmctl(shm.shmid, IPC_RMID, nullptr);
    XShmGetImage(display, root, image, 0, 0, AllPlanes);
    std::vector<char> previous(image->data, image->data + bytes);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        std::_Exit(127);
    }
    const auto ms = [&start](Clock::time_point t) {
        return long(std::chrono::duration_cast<std::chrono::milliseconds>(t - start).count());
    };
    long first = -1;
    long settled = -1;
    long peak = 0;
    bool ended = false;
    const Clock::time_point end =
        start + std::chrono::milliseconds(long(seconds * 1000.0));
    for (Clock::time_point next = start; Clock::now() < end;) {
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
        peak = std::max(peak, peakKb(pid));
        if (!ended && waitpid(pid, nullptr, WNOHANG) == pid) {
            ended = true;
            std::fprintf(stderr, "%s ended before the time was up\n", argv[2]);
        }
        XShmGetImage(display, root, image, 0, 0, AllPlanes);
        const Clock::time_point now = Clock::now();
        if (changedWidth(previous.data(), image->data, width, height, image->bytes_per_line) > 3) {
            if (first < 0)
                first = ms(now);
            settled = ms(now);
        }
        std::memcpy(previous.data(), image->data, bytes);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    XShmDetach(display, &shm);
    shmdt(shm.shmaddr);
    XCloseDisplay(display);
    std::printf("settled %ld first %ld peak %ld\n", settled, first, peak);
    return ended ? 1 : 0;
}
