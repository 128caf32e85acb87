#include <Basics/StackTrace.h>

#include <boost/core/demangle.hpp>
#include <boost/stacktrace.hpp>

#include <cstdint>
#include <mutex>
#include <string>

#include <dlfcn.h>

namespace QRN {
namespace Threads {

namespace {

std::mutex& captureMutex()
{
  static std::mutex mutex;
  return mutex;
}

// "ns::Class::method(int) const" -> "ns::Class::method": the function name
// without its parameter list, so that the template can add "()" itself.
std::string withoutParameters(std::string name)
{
  // GCC's clone suffixes (" [clone .isra.0]") and ABI tags ("[abi:cxx11]") are
  // not part of the name as written.
  for (std::size_t clone; (clone = name.find(" [clone ")) != std::string::npos;) {
    const std::size_t close = name.find(']', clone);
    name.erase(clone, close == std::string::npos ? std::string::npos : close - clone + 1);
  }
  for (std::size_t tag; (tag = name.find("[abi:")) != std::string::npos;) {
    const std::size_t close = name.find(']', tag);
    name.erase(tag, close == std::string::npos ? std::string::npos : close - tag + 1);
  }
  static const char* const qualifiers[] = {" const", " volatile", " &&", " &", " noexcept"};
  bool stripped = true;
  while (stripped) {
    stripped = false;
    for (const char* q : qualifiers) {
      const std::string suffix(q);
      if (name.size() > suffix.size() &&
          name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        name.erase(name.size() - suffix.size());
        stripped = true;
      }
    }
  }
  if (name.empty() || name.back() != ')')
    return name;
  int depth = 0;
  for (std::size_t i = name.size(); i-- > 0;) {
    if (name[i] == ')')
      ++depth;
    else if (name[i] == '(' && --depth == 0)
      return i > 0 ? name.substr(0, i) : name;
  }
  return name;
}

struct FrameText
{
  const boost::stacktrace::frame& frame;
  bool sourceDone = false;
  std::string file;
  std::size_t line = 0;
  bool symbolDone = false;
  std::string symbol;
  std::uintptr_t displacement = 0;

  explicit FrameText(const boost::stacktrace::frame& f) : frame(f) {}

  void lookUpSource()
  {
    if (sourceDone)
      return;
    sourceDone = true;
    file = frame.source_file();
    line = frame.source_line();
  }

  void lookUpSymbol()
  {
    if (symbolDone)
      return;
    symbolDone = true;
    const std::string name = frame.name();
    symbol = name.empty() ? std::string("?") : withoutParameters(name);
    Dl_info info{};
    // dladdr only knows exported symbols: take its offset only when it names the
    // same function.
    if (::dladdr(frame.address(), &info) != 0 && info.dli_sname != nullptr &&
        info.dli_saddr != nullptr && boost::core::demangle(info.dli_sname) == name)
      displacement = reinterpret_cast<std::uintptr_t>(frame.address()) -
                     reinterpret_cast<std::uintptr_t>(info.dli_saddr);
  }

  std::string module() const
  {
    Dl_info info{};
    if (::dladdr(frame.address(), &info) == 0 || info.dli_fname == nullptr ||
        info.dli_fname[0] == '\0')
      return "?.?";
    const std::string path(info.dli_fname);
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }
};

void expand(std::ostream& out, const char* t, FrameText& frame)
{
  for (; *t != '\0'; ++t) {
    if (*t != '%') {
      out << *t;
      continue;
    }
    const char token = t[1];
    if (token == '\0') {
      out << '%';
      return;
    }
    ++t;
    switch (token) {
    case 'f':
      frame.lookUpSource();
      out << (frame.file.empty() ? std::string(" ") : frame.file);
      break;
    case 'l':
      frame.lookUpSource();
      if (t[1] == 'd') {
        ++t;
        out << 0;
      } else {
        out << frame.line;
      }
      break;
    case 'm':
      out << frame.module();
      break;
    case 's':
      frame.lookUpSymbol();
      if (t[1] == 'd') {
        ++t;
        out << frame.displacement;
      } else {
        out << frame.symbol << "()";
      }
      break;
    case '%':
      out << '%';
      break;
    default:
      out << '%' << token;
      break;
    }
  }
}

bool inSomeModule(const boost::stacktrace::frame& frame)
{
  Dl_info info{};
  return frame.address() != nullptr && ::dladdr(frame.address(), &info) != 0;
}

}  // namespace

// Not inlined: the first frame of the capture must be this function itself.
__attribute__((noinline)) bool captureStackTrace(std::ostream& out, const char* frameTemplate)
{
  if (frameTemplate == nullptr)
    return false;
  const boost::stacktrace::stacktrace trace;
  std::lock_guard<std::mutex> guard(captureMutex());
  out << std::dec;
  bool first = true;
  for (const boost::stacktrace::frame& frame : trace) {
    if (first) {
      first = false;
      continue;
    }
    if (!out.good() || !inSomeModule(frame))
      break;
    FrameText text(frame);
    expand(out, frameTemplate, text);
  }
  return true;
}

}  // namespace Threads
}  // namespace QRN
