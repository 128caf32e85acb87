// CAD import through the outside converter: the program "QRNAcisReader.exe"
// of the absolute folder TESSARO_MS_EXE is started with posix_spawn on an
// argument list (the CAD path as one plain argument, no shell) and an
// environment of only the SPATIAL variables; exit 0 and a result file
// written by this run are required before "<path without extension>.skin"
// is loaded. A result left by an earlier run is never loaded nor removed.

#include "CadConverter.h"

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kDllMessage =
    "Error loading converter: DLL not found.\nPlease check your SPATIAL installation and the environment variable "
    "SPATIAL_PATH.";
// What the dynamic loader's exit status is when a shared library is missing.
const int kLibraryMissing = 127;

void converterNotice(const std::string& text)
{
  QRNSkin::Message(text.c_str(), QRNSkin::Notice);
}

// The CAD path without the extension of its file name, then ".skin".
std::string converterResultName(const std::string& path)
{
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    return path.substr(0, dot) + ".skin";
  return path + ".skin";
}

// What tells one version of a file from another.
struct FileStamp
{
  bool exists = false;
  struct stat info{};
};

FileStamp converterStamp(const std::string& path)
{
  FileStamp stamp;
  stamp.exists = ::stat(path.c_str(), &stamp.info) == 0;
  return stamp;
}

bool sameConverterFile(const FileStamp& a, const FileStamp& b)
{
  return a.exists == b.exists &&
         (!a.exists ||
          (a.info.st_dev == b.info.st_dev && a.info.st_ino == b.info.st_ino && a.info.st_size == b.info.st_size &&
           a.info.st_mtim.tv_sec == b.info.st_mtim.tv_sec && a.info.st_mtim.tv_nsec == b.info.st_mtim.tv_nsec &&
           a.info.st_ctim.tv_sec == b.info.st_ctim.tv_sec && a.info.st_ctim.tv_nsec == b.info.st_ctim.tv_nsec));
}

}  // namespace

bool addConverterVariable(const char* name, std::vector<std::string>& environment, const char* source)
{
  const char* value = std::getenv(source);
  if (!value)
    return false;
  environment.push_back(std::string(name) + "=" + value);
  return true;
}

bool QRNSkinReader::loadCATIAModel(const char* path)
{
  if (!path || !skin)
    return false;
  const char* folder = std::getenv("TESSARO_MS_EXE");
  if (!folder) {
    QRNSkin::Message("Environment variable TESSARO_MS_EXE not defined.", QRNSkin::Error);
    return false;
  }
  // An empty or relative folder would run whatever the search path or the
  // working folder holds under that name.
  if (folder[0] != '/') {
    QRNSkin::Message("Environment variable TESSARO_MS_EXE must name an absolute folder.", QRNSkin::Error);
    return false;
  }
  std::string program(folder);
  if (program.back() != '/')
    program += '/';
  program += "QRNAcisReader.exe";

  std::vector<std::string> environment;
  if (addConverterVariable("PATH", environment, "SPATIAL_PATH"))
    addConverterVariable("LD_LIBRARY_PATH", environment, "SPATIAL_PATH");
  if (!addConverterVariable("SPATIAL_DIR", environment, "SPATIAL_DIR"))
    addConverterVariable("X3DT", environment, "X3DT");
  std::vector<char*> envp;
  for (std::string& entry : environment)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string argument(path);
  std::vector<char*> argv = {program.data(), argument.data(), nullptr};

  const std::string result = converterResultName(path);
  const FileStamp before = converterStamp(result);
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data());
  if (error != 0) {
    converterNotice(std::string("Error executing CAD converter: ") + std::strerror(error));
    return false;
  }
  int status = 0;
  pid_t waited = 0;
  do
    waited = ::waitpid(pid, &status, 0);
  while (waited < 0 && errno == EINTR);
  if (waited < 0) {
    converterNotice(std::string("Error executing CAD converter: ") + std::strerror(errno));
    return false;
  }
  if (WIFSIGNALED(status)) {
    converterNotice("The converter program has exited with exit code " + std::to_string(-WTERMSIG(status)));
    return false;
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == kLibraryMissing) {
    converterNotice(kDllMessage);
    return false;
  }
  if (code != 0) {
    converterNotice("The converter program has exited with exit code " + std::to_string(code));
    return false;
  }
  const FileStamp after = converterStamp(result);
  if (!after.exists || sameConverterFile(before, after)) {
    converterNotice("The converter program has written no result file " + result);
    return false;
  }
  return skin->loadSkinModel(result.c_str());
}
