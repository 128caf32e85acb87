/*
 * Starts Xvfb from the constructor of a static object, reads the display number from a pipe and
 * puts it into DISPLAY; the object's destructor ends the server. A failure throws nothing: it
 * leaves a text that privateXServerProblem() hands out, and DISPLAY keeps its earlier value.
 */
#include "PrivateXServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ScandorTest {

namespace {

class PrivateXServer {
public:
    PrivateXServer()
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            _problem = std::string("no pipe for Xvfb: ") + std::strerror(errno);
            return;
        }
        // Xvfb writes the display number it chose on the descriptor.
        const std::string fd = std::to_string(pipeEnds[1]);
        std::vector<std::string> words = {"Xvfb", "-displayfd", fd, "-screen", "0", "1600x1200x24", "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv;
        // The pointers lead into the strings of words, so words must stay unchanged until the
        // spawn is done.
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        if (spawned != 0) {
            // posix_spawnp returns the error number itself, and the pid is unspecified after a
            // failure; -1 keeps stop() from signalling a stranger.
            _pid = -1;
            ::close(pipeEnds[0]);
            _problem = std::string("Xvfb cannot be started: ") + std::strerror(spawned);
            return;
        }
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            // The 20 seconds cover the whole number, so each poll gets only what is left of them.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            pollfd waiting = {pipeEnds[0], POLLIN, 0};
            if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
                break;
            char c = 0;
            // Display 99 arrives as '9', '9', newline and gives ":99". This process has closed its
            // write end, so read returns 0 if Xvfb exits early, instead of waiting out the
            // deadline.
            if (::read(pipeEnds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(pipeEnds[0]);
        if (number.empty()) {
            _problem = "Xvfb gave no display number";
            stop();
            return;
        }
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    ~PrivateXServer() { stop(); }

    const std::string& problem() const { return _problem; }

private:
    void stop()
    {
        // kill() with 0 or -1 would signal the process group or every process it may reach.
        if (_pid <= 0)
            return;
        ::kill(_pid, SIGTERM);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        // After a stop() in the constructor the destructor's call finds nothing left to end.
        _pid = -1;
    }

    pid_t _pid = -1;
    std::string _problem;
};

// Before main(): the Qt application connects to DISPLAY as it is made.
const PrivateXServer server;

}  // namespace

const std::string& privateXServerProblem() { return server.problem(); }

}  // namespace ScandorTest
