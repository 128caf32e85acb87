#pragma once
// Runs one of GeographicLib's or PROJ's command-line tools as a separate program,
// started from an argument vector, its standard input and output in files.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace geodesyTools {

// The tool's output lines, or nothing when it could not be run or failed.
inline std::vector<std::string> runTool(const std::string& program, const std::vector<std::string>& arguments,
                                        const std::string& input)
{
  char inName[] = "/tmp/geodesy_tool_in_XXXXXX";
  char outName[] = "/tmp/geodesy_tool_out_XXXXXX";
  const int inFd = mkstemp(inName);
  const int outFd = mkstemp(outName);
  std::vector<std::string> lines;
  if (inFd < 0 || outFd < 0)
    return lines;
  const bool written = write(inFd, input.data(), input.size()) == static_cast<ssize_t>(input.size());
  close(inFd);
  close(outFd);
  if (written) {
    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inName, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outName, O_WRONLY | O_TRUNC, 0);
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::ifstream in(outName);
        for (std::string line; std::getline(in, line);)
          lines.push_back(line);
      }
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  std::remove(inName);
  std::remove(outName);
  return lines;
}

// A number as a tool reads it back exactly (17 significant digits).
inline std::string toolNumber(double x)
{
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

// The angle between two azimuths in degrees, in [0, 180].
inline double azimuthGap(double a, double b)
{
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0)
    d -= 360.0;
  if (d < -180.0)
    d += 360.0;
  return std::fabs(d);
}

// The numbers of one output line.
inline std::vector<double> toolNumbers(const std::string& line)
{
  std::istringstream in(line);
  std::vector<double> v;
  for (double x; in >> x;)
    v.push_back(x);
  return v;
}

}  // namespace geodesyTools
