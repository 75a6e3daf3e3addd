/*
 * Provides the drawing tests with a window, starting a private Xvfb server when the environment
 * names no display. OpenDrawingWindow first calls EnsureDisplay, which forks the server, waits for
 * its socket and sets DISPLAY for this process. A successful start also registers the handler that
 * stops the server at exit. Failures come back as text in why.
 */
#include "VirtualDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace testing_support {
namespace {
// The server started here, or 0 when there is none, so a display that was already running is never
// stopped.
pid_t gServer = 0;

void StopServer() {
    if (gServer > 0) {
        kill(gServer, SIGTERM);
        waitpid(gServer, nullptr, 0);
        gServer = 0;
    }
}
}   // namespace

bool EnsureDisplay(std::string& why) {
    const char* d = std::getenv("DISPLAY");
    // Also true after an earlier start, which set DISPLAY, so later tests share one server.
    if (d && *d) return true;
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
        why = "no DISPLAY and no /usr/bin/Xvfb: install the Debian package xvfb or run under xvfb-run";
        return false;
    }
    // A display number of our own, from the process id, skipping ones in use.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Gives 100 to 499. Process 1234 tries 134 first, then 141, 148 and so on.
        const int n = 100 + (int(getpid()) + attempt * 7) % 400;
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        struct stat st;
        if (stat(socket.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
        const std::string name = ":" + std::to_string(n);
        char* argv[] = {const_cast<char*>("Xvfb"),        const_cast<char*>(name.c_str()),
                        const_cast<char*>("-screen"),     const_cast<char*>("0"),
                        const_cast<char*>("720x1280x24"), const_cast<char*>("-nolisten"),
                        const_cast<char*>("tcp"),         nullptr};
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid < 0) continue;
        if (pid == 0) {
            // The server dies with the test, even when the test crashes, and keeps quiet.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // If the parent died before prctl took effect, no signal would come, so the child
            // checks that it still has the same parent.
            if (getppid() != parent) _exit(1);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            execv("/usr/bin/Xvfb", argv);
            // Reached only when execv fails. _exit skips the exit handlers copied from the test
            // process.
            _exit(127);
        }
        // Waits up to about 5 seconds, in steps of 50 ms, for the socket to appear.
        for (int i = 0; i < 100; ++i) {
            if (stat(socket.c_str(), &st) == 0) {
                gServer = pid;
                std::atexit(StopServer);
                setenv("DISPLAY", name.c_str(), 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return true;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;   // it gave up (display taken meanwhile)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    why = "could not start Xvfb on a free display";
    return false;
}

std::unique_ptr<engine::Window> OpenDrawingWindow(std::string& why) {
    if (!EnsureDisplay(why)) {
        why = "cannot start a display for the drawing tests: " + why;
        return nullptr;
    }
    engine::Window::Options o;
    // Frames need not wait for a screen refresh.
    o.vsync = false;
    std::string error;
    auto window = engine::Window::Open(o, error);
    if (!window) why = "cannot open a GL 3.3 window: " + error;
    return window;
}

}   // namespace testing_support
