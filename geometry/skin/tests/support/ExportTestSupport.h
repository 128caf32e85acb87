#pragma once
// What the export tests share: a message recorder, whole-file reads, a
// Python reader run, and a file-size limit that makes writes fail.

#include <SkinForge/QRNSkin.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ExportTest {

inline std::vector<std::string>& recorded()
{
  static std::vector<std::string> messages;
  return messages;
}

// "type:text" per message sent while alive.
struct Messages
{
  Messages()
  {
    recorded().clear();
    QRNSkin::setMessage([](const char* text, QRNSkin::MessageType type) {
      recorded().push_back(std::to_string(static_cast<int>(type)) + ":" + text);
      return true;
    });
  }
  ~Messages() { QRNSkin::setMessage(nullptr); }
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;
  const std::vector<std::string>& texts() const { return recorded(); }
};

using TestSupport::readAll;

inline bool exists(const std::string& path)
{
  return std::filesystem::exists(path);
}

// The file's lines, without their line feeds.
inline std::vector<std::string> lines(const std::string& text)
{
  std::vector<std::string> out;
  std::string::size_type at = 0;
  while (at < text.size()) {
    const auto end = text.find('\n', at);
    if (end == std::string::npos) {
      out.push_back(text.substr(at));
      break;
    }
    out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// A script of this folder's python/ run on the arguments.
inline TestSupport::ToolResult runScript(const std::string& script, const std::vector<std::string>& args)
{
  std::vector<std::string> all = {GPR_PYTHON3, std::string(SKIN_EXPORT_TEST_DIR) + "/python/" + script};
  all.insert(all.end(), args.begin(), args.end());
  return TestSupport::RunTool(all);
}

// While alive, no file of this process may grow past `bytes`: a longer
// write fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
  explicit FileSizeLimit(rlim_t bytes)
  {
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit()
  {
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit previous{};
  void (*previousHandler)(int) = nullptr;
};

}  // namespace ExportTest
