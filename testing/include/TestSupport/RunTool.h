#pragma once
// Runs an installed tool (cs2cs, gdalsrsinfo, listgeo, find, ...) for tests
// and benchmarks: an argument vector through posix_spawnp (no shell), the
// given text on its standard input, its standard output returned.

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace TestSupport {

struct ToolResult {
    int status = -1;  // the exit status; -1 when it did not run or was killed
    std::string out;
};

inline ToolResult RunTool(const std::vector<std::string>& args, const std::string& input = std::string())
{
    ToolResult result;
    if (args.empty())
        return result;
    char inName[] = "/tmp/gpr_tool_inXXXXXX";
    char outName[] = "/tmp/gpr_tool_outXXXXXX";
    const int inFd = ::mkstemp(inName);
    const int outFd = ::mkstemp(outName);
    const auto cleanUp = [&] {
        if (inFd >= 0) {
            ::close(inFd);
            ::unlink(inName);
        }
        if (outFd >= 0) {
            ::close(outFd);
            ::unlink(outName);
        }
    };
    if (inFd < 0 || outFd < 0
        || (!input.empty() && ::write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))) {
        cleanUp();
        return result;
    }
    ::lseek(inFd, 0, SEEK_SET);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inFd, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(outName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.out = text.str();
    cleanUp();
    return result;
}

}  // namespace TestSupport
