#pragma once
// Records what the skin sends to its message callback while alive.

#include <SkinForge/QRNSkin.h>

#include <string>
#include <utility>
#include <vector>

namespace SkinMessages {

inline std::vector<std::pair<int, std::string>>& recorded()
{
  static std::vector<std::pair<int, std::string>> messages;
  return messages;
}

inline bool record(const char* text, QRNSkin::MessageType type)
{
  recorded().emplace_back(static_cast<int>(type), text);
  return true;
}

struct Recorder
{
  Recorder()
  {
    recorded().clear();
    QRNSkin::setMessageCB(record);
  }
  ~Recorder() { QRNSkin::setMessageCB(nullptr); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  // "type:text" per message, in order.
  std::vector<std::string> texts() const
  {
    std::vector<std::string> out;
    for (const auto& m : recorded())
      out.push_back(std::to_string(m.first) + ":" + m.second);
    return out;
  }
};

}  // namespace SkinMessages
