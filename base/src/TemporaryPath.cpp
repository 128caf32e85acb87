#include <Basics/FileUtility.h>
#include <Basics/Lock.h>
#include <Basics/TemporaryPath.h>

#include <cstdlib>

namespace QRN {
namespace Lumeno {

namespace {

struct TemporaryFolder
{
  Threads::CriticalSection section;
  std::wstring folder;
};

TemporaryFolder& temporaryFolder()
{
  static TemporaryFolder* folder = new TemporaryFolder;
  return *folder;
}

bool endsInSeparator(const std::wstring& path)
{
  return !path.empty() && (path.back() == L'/' || path.back() == L'\\');
}

std::wstring fromEnvironment(const char* name)
{
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0')
    return std::wstring();
  std::wstring folder = FileUtility::utf8_decode(value);
  if (!endsInSeparator(folder))
    folder += L'/';
  return folder;
}

}  // namespace

void setTemporaryPath(const std::wstring& folder)
{
  TemporaryFolder& t = temporaryFolder();
  Threads::Lock lock(t.section);
  t.folder = folder;
  if (!t.folder.empty() && !endsInSeparator(t.folder))
    t.folder += L'/';
}

void setTemporaryPath(const std::string& folder)
{
  setTemporaryPath(FileUtility::utf8_decode(folder));
}

std::wstring getTemporaryPathW()
{
  TemporaryFolder& t = temporaryFolder();
  Threads::Lock lock(t.section);
  if (!t.folder.empty())
    return t.folder;
  std::wstring folder = fromEnvironment("TEMP");
  if (folder.empty())
    folder = fromEnvironment("TMPDIR");
  if (folder.empty())
    folder = L"./";
  return folder;
}

std::string getTemporaryPath()
{
  return FileUtility::utf8_encode(getTemporaryPathW());
}

}  // namespace Lumeno
}  // namespace QRN
