// Reading the port (PTS) and load (LDS) files. The records keep the wire and
// element numbers as read (in `extra`); the model readers map them onto the
// mesh once it is loaded. A port's base name goes to its label and the
// number after its "#" to its value.

#include "AntennaTokens.h"

#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinInterfaces.h>

#include <cstdlib>
#include <memory>

namespace QM = QRN::CompGeom::Mesher;

namespace {

using Tokens = std::vector<std::string>;

bool ignored(const std::string& line)
{
  return line.empty() || line[0] == '!';
}

bool headerLine(const Tokens& t)
{
  return t[0] == "VERSION" || t[0] == "MODEL";
}

void skipped(std::string& messages, int line, const char* path)
{
  messages += "Skipped line " + std::to_string(line) + " of file " + path;
}

// Splits a name from the file at its first "#".
void nameParts(const std::string& name, std::string& base, int& number)
{
  const std::size_t hash = name.find('#');
  base = name.substr(0, hash);
  number = hash == std::string::npos ? 1 : AntennaTokens::integer(name.substr(hash + 1));
}

// "W 0 wire signed-end [name]"; false when the end is not one of the wire's two.
bool wirePort(const Tokens& t, int& counter, QRNPort& port)
{
  const int s = AntennaTokens::integer(t[3]);
  const int end = std::abs(s) - 1;
  if (end < 0 || end > 1)
    return false;
  port.kind = 0;
  port.count = 1;
  port.extra = {AntennaTokens::integer(t[2])};
  port.indices = {end};
  port.polarities = {s < 1 ? -1 : 1};
  if (t.size() > 4) {
    port.name = t[4];
    nameParts(port.name, port.label, port.value);
  } else {
    port.name = "TEMP#" + std::to_string(counter) + "#no_name";
    port.label = "TEMP";
    port.value = counter++;
  }
  return true;
}

// "P g (0 element signed-edge) x g [name]".
bool elementPort(const Tokens& t, int& counter, QRNPort& port)
{
  const long long g = AntennaTokens::integer(t[1]);
  if (g < 1 || static_cast<long long>(t.size()) < 3 * g + 2)
    return false;
  port.kind = 1;
  port.count = static_cast<int>(g);
  for (long long i = 0; i < g; ++i) {
    const int s = AntennaTokens::integer(t[3 + 3 * i + 1]);
    port.extra.push_back(AntennaTokens::integer(t[3 + 3 * i]));
    port.indices.push_back(std::abs(s) % 3);
    port.polarities.push_back(s < 1 ? -1 : 1);
  }
  const std::size_t namePosition = static_cast<std::size_t>(3 * g + 2);
  if (t.size() > namePosition) {
    port.name = t[namePosition];
    nameParts(port.name, port.label, port.value);
  } else {
    port.name = "no_name#" + std::to_string(counter);
    port.label = "no_name";
    port.value = counter++;
  }
  return true;
}

int positiveModulo3(int v)
{
  return ((v % 3) + 3) % 3;
}

// The LUMPED W and P locations; 0 dropped silently, -1 skipped with a
// message, else 1 with the value token's position.
int loadLocation(const Tokens& t, QRNLoad& load, std::size_t& valueAt)
{
  if (t[1] == "W" && t.size() >= 7) {
    const int end = AntennaTokens::integer(t[4]) - 1;
    if (end < 0 || end > 1)
      return -1;
    load.kind = 0;
    load.count = 1;
    load.extra = {AntennaTokens::integer(t[3])};
    load.indices = {end};
    valueAt = 5;
    return 1;
  }
  if (t[1] != "P" || t.size() < 3)
    return 0;
  const long long g = AntennaTokens::integer(t[2]);
  if (g < 1 || static_cast<long long>(t.size()) < 3 * g + 5)
    return 0;
  load.kind = 1;
  load.count = static_cast<int>(g);
  for (long long i = 0; i < g; ++i) {
    load.extra.push_back(AntennaTokens::integer(t[4 + 3 * i]));
    load.indices.push_back(positiveModulo3(AntennaTokens::integer(t[5 + 3 * i])));
  }
  valueAt = static_cast<std::size_t>(3 * g + 3);
  return 1;
}

// Calls `line` with every line's tokens and number (from 1), empty and "!"
// lines left out.
template <typename Visit>
bool forEachLine(const char* path, Visit line)
{
  if (!path)
    return false;
  AntennaTokens::File file(std::fopen(path, "r"));
  if (!file)
    return false;
  std::string text;
  for (int number = 1; AntennaTokens::readLine(file.get(), text); ++number)
    if (!ignored(text))
      line(AntennaTokens::split(text), number);
  return true;
}

}  // namespace

bool QM::AntennaImpl::loadPTSfile(const char* path, std::vector<std::string>& names, std::string& messages)
{
  int counter = 1;
  return forEachLine(path, [&](const Tokens& t, int number) {
    QRNPort port;
    bool accepted = false;
    if (!t.empty() && t[0] == "W" && t.size() >= 4)
      accepted = wirePort(t, counter, port);
    else if (!t.empty() && t[0] == "P" && t.size() >= 5)
      accepted = elementPort(t, counter, port);
    else if (!t.empty() && headerLine(t))
      return;
    if (!accepted) {
      skipped(messages, number, path);
      return;
    }
    port.hasMeshData = true;
    port.defined = false;
    port.connected = true;
    names.push_back(port.label);
    if (skin)
      skin->insPort(port, true);
  });
}

bool QM::AntennaImpl::loadLDSfile(const char* path, std::vector<std::string>&, std::string& messages)
{
  int counter = 0;
  return forEachLine(path, [&](const Tokens& t, int number) {
    if (!t.empty() && t[0] == "LUMPED" && t.size() >= 2) {
      QRNLoad load;
      std::size_t valueAt = 0;
      const int location = loadLocation(t, load, valueAt);
      if (location < 0)
        skipped(messages, number, path);
      if (location <= 0)
        return;
      load.hasMeshData = true;
      load.defined = false;
      load.connected = true;
      parseLoadValue(load, t, valueAt, counter);
      if (skin)
        skin->insLoad(load, true);
    } else if (t.empty() || !headerLine(t)) {
      skipped(messages, number, path);
    }
  });
}

void QM::AntennaImpl::parseLoadValue(QRNLoad& load, const std::vector<std::string>& t, std::size_t a, int& counter)
{
  load.valueType = 0;
  for (double& v : load.values)
    v = 0.0;
  load.name = "TEMP#" + std::to_string(++counter);
  if (a >= t.size())
    return;
  const auto has = [&](std::size_t n) { return a + n < t.size(); };
  const auto at = [&](std::size_t n) { return AntennaTokens::number(t[a + n]); };
  const std::string& keyword = t[a];
  std::size_t namePosition = 0;
  if (keyword == "RLCs" || keyword == "RLCp") {
    if (!has(3))
      return;
    load.valueType = keyword == "RLCs" ? 0 : 1;
    load.values[0] = at(1);
    load.values[1] = at(2) * 1e9;
    load.values[2] = at(3) * 1e12;
    namePosition = a + 4;
  } else if (keyword == "Z" || keyword == "Y") {
    if (!has(2))
      return;
    load.valueType = keyword == "Z" ? 2 : 3;
    load.values[3] = at(1);
    load.values[4] = at(2);
    namePosition = a + 3;
  } else if (keyword == "R" || keyword == "L" || keyword == "C") {
    if (!has(1))
      return;
    const int slot = keyword == "R" ? 0 : keyword == "L" ? 1 : 2;
    const double scale[3] = {1.0, 1e9, 1e12};
    load.valueType = 4 + slot;
    load.values[slot] = at(1) * scale[slot];
    namePosition = a + 2;
  } else if (keyword == "EXT1" || keyword == "EXT2") {
    if (!has(1))
      return;
    load.valueType = keyword == "EXT1" ? 101 : 102;
    load.label = t[a + 1];
    namePosition = a + 2;
  } else {
    return;
  }
  if (namePosition < t.size()) {
    load.name = t[namePosition];
    if (load.name.find('#') != std::string::npos)
      --counter;
  }
}

int QM::AntennaImpl::loadPTSfile(const char* path)
{
  std::vector<std::string> names;
  std::string messages;
  loadPTSfile(path, names, messages);
  return static_cast<int>(names.size());
}

int QM::AntennaImpl::loadLDSfile(const char* path)
{
  std::vector<std::string> names;
  std::string messages;
  loadLDSfile(path, names, messages);
  return 0;
}
