/*
 * Runs a program with its standard input and output redirected to two temporary files, waits for
 * it, and hands back its exit status and output. Because files are used and not pipes, the input
 * can be written whole before the start and the output read whole after the exit, and neither side
 * blocks on a full pipe. TempFolder is independent of this: it gives a test a directory that lives
 * as long as the object.
 */
#pragma once
// Runs an installed tool (cs2cs, gdalsrsinfo, listgeo, find, ...) for the
// map-stack tests: an argument vector through posix_spawnp (no shell), the
// given text on its standard input, its standard output returned.

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace maptest {

struct ToolResult {
    // Stays -1 when the tool could not be started or did not exit normally; a normal exit gives 0
    // to 255.
    int status = -1;
    std::string out;
};

inline ToolResult RunTool(const std::vector<std::string>& args, const std::string& input = std::string())
{
    ToolResult result;
    char inName[] = "/tmp/maptool_inXXXXXX";
    char outName[] = "/tmp/maptool_outXXXXXX";
    const int inFd = ::mkstemp(inName);
    const int outFd = ::mkstemp(outName);
    if (inFd < 0 || outFd < 0)
        return result;
    // The child shares this descriptor's offset, so it is rewound after the write; otherwise the
    // tool would start reading at the end of its input.
    if (!input.empty() && ::write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        return result;
    ::lseek(inFd, 0, SEEK_SET);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inFd, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The pointers refer into args, which outlives the call; the list must end with a null
    // pointer.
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
    ::close(inFd);
    ::close(outFd);
    // Opened anew by name, so reading starts at byte 0 wherever the tool's writing left outFd.
    std::ifstream in(outName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.out = text.str();
    ::unlink(inName);
    ::unlink(outName);
    return result;
}

// A fresh folder under /tmp, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder()
    {
        char name[] = "/tmp/maptestXXXXXX";
        if (::mkdtemp(name))
            m_path = name;
    }
    ~TempFolder()
    {
        std::error_code ec;
        // The path is empty when mkdtemp failed; the error_code overload reports a failed removal
        // without throwing from the destructor.
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace maptest
