#pragma once
// A host that records every message, progress step and log line of the
// skin library while alive, answering questions with `answer`; the
// defaults come back when it goes.

#include <SkinForge/QRNSkin.h>

#include <string>
#include <vector>

namespace SkinHost {

struct Heard
{
  std::vector<std::string> messages;  // "kind:text"
  std::vector<int> progress;
  std::vector<std::string> log;
  bool answer = false;
};

inline Heard& heard()
{
  static Heard h;
  return h;
}

struct Recorder
{
  explicit Recorder(bool answer = false)
  {
    heard() = Heard();
    heard().answer = answer;
    QRNSkin::setMessage([](const char* text, QRNSkin::MessageType type) {
      heard().messages.push_back(std::to_string(static_cast<int>(type)) + ":" + text);
      return heard().answer;
    });
    QRNSkin::setProgressCB([](int percent) { heard().progress.push_back(percent); });
    QRNSkin::setLogCB([](const char* line) { heard().log.push_back(line); });
  }
  ~Recorder()
  {
    QRNSkin::setMessage(nullptr);
    QRNSkin::setProgressCB(nullptr);
    QRNSkin::setLogCB(nullptr);
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  const std::vector<std::string>& messages() const { return heard().messages; }
};

}  // namespace SkinHost
