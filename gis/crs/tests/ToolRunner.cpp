#include "ToolRunner.h"

#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeodeticDatum.h>
#include <GeoFrame/VerticalDatum.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace GeoFrameTest {

std::string runTool(const std::vector<std::string>& arguments, const std::string& input)
{
  int toChild[2];
  int fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(toChild[0]);
  close(fromChild[1]);
  if (spawned != 0) {
    close(toChild[1]);
    close(fromChild[0]);
    throw std::runtime_error("cannot start " + arguments[0]);
  }
  std::string output;
  std::size_t written = 0;
  bool inputOpen = true;
  if (input.empty()) {
    close(toChild[1]);
    inputOpen = false;
  }
  char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{fromChild[0], POLLIN, 0}, {inputOpen ? toChild[1] : -1, POLLOUT, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      break;
    }
    if (inputOpen && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(toChild[1], input.data() + written, input.size() - written);
      if (n > 0)
        written += static_cast<std::size_t>(n);
      if (n < 0 || written == input.size()) {
        close(toChild[1]);
        inputOpen = false;
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = read(fromChild[0], buffer, sizeof buffer);
      if (n <= 0)
        break;
      output.append(buffer, static_cast<std::size_t>(n));
    }
  }
  if (inputOpen)
    close(toChild[1]);
  close(fromChild[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(arguments[0] + " failed");
  return output;
}

std::vector<double> parseNumbers(const std::string& text)
{
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  std::vector<double> numbers;
  std::string token;
  while (stream >> token) {
    if (token == "inf" || token == "-inf")  // cct's time column
      numbers.push_back(token[0] == '-' ? -HUGE_VAL : HUGE_VAL);
    else
      numbers.push_back(std::stod(token));
  }
  return numbers;
}

void initTables(bool withTables)
{
  static bool done = false;
  if (done)
    return;
  done = true;
  const std::wstring folder = withTables ? std::wstring(L"" GEOFRAME_TEST_TABLES) : std::wstring(L"/nonexistent");
  QRN::GeoFrame::setDefaultDataFolders(folder, folder);
  QRN::GeoFrame::initEPSGCode(folder, false);
  QRN::GeoFrame::initVerticalDatum(folder, folder, false);
  QRN::GeoFrame::setEffectiveTime(1986.0);
}

}  // namespace GeoFrameTest
