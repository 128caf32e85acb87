#pragma once
// A multi-port circuit between wire ends, antenna ports and loads: a black
// box described by its n x n matrix, or a transmission line (length and
// line constants), with its networks file (">NETWORKS FILE: V.2.0").
// Only the matrix records that are set are stored (the others read as
// zero), so what a file makes stays in proportion to its size.
// Connecting or disconnecting a port invalidates the skin's check 13.
// Bad port indices, null targets and wire ends other than 0 and 1 are
// ignored. The file is read as untrusted: a section that fails leaves the
// network partly filled, for the caller to discard.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal3D.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QRNLoad;
class QRNMeshWire;
class QRNPort;
class QRNSkin;

namespace QRN {
namespace CompGeom {
namespace Mesher {

class Network
{
public:
  virtual int connectPortToWire(unsigned int index, const QRNReal3D& point, const QRNReal3D& direction) = 0;

protected:
  ~Network() = default;
};

}  // namespace Mesher
}  // namespace CompGeom
}  // namespace QRN

class SKINFORGE_EXPORT QRNNetworkPort
{
public:
  bool IsConnected() const { return connected; }
  bool IsFloating() const { return floating; }
  double getLenght() const { return lenght; }
  void setLenght(double value) { lenght = value; }

  QRNMeshWire* wire = nullptr;
  // The wire end: 0 first vertex, 1 second.
  std::int32_t node = -1;
  std::string portName;
  std::string loadName;
  // The wire number read from a file, minus 1.
  std::int32_t segment = -1;
  bool connected = false;
  bool floating = false;
  double lenght = 0.0;
};

class SKINFORGE_EXPORT QRNNetwork : public QRN::CompGeom::Mesher::Network
{
public:
  // Real part, imaginary part, length, second parameter.
  using Record = std::array<double, 4>;
  // The most ports a networks file may declare for one network.
  static constexpr int kMostPorts = 10000;

  QRNNetwork() = default;
  // n new ports; with neither flag set port 1 is floating.
  QRNNetwork(const std::string& name, int n, bool firstPortConnected, bool blackBox);
  QRNNetwork(const QRNNetwork&) = default;
  QRNNetwork& operator=(const QRNNetwork&) = default;
  virtual ~QRNNetwork() = default;

  std::string getName() const { return name; }
  int getNumPorts() const { return numPorts; }
  bool IsFirstPortConnected() const { return firstPortConnected; }
  bool IsBlackBox() const { return blackBox; }
  bool Y() const { return y; }
  // The owning skin (not owned).
  void setSkin(QRNSkin* owner) { skin = owner; }
  QRNSkin* getSkin() const { return skin; }
  const std::vector<QRNNetworkPort>& getPorts() const { return ports; }
  // Record (i, j), 0-based; zero when never set.
  Record getRecord(int i, int j) const;
  // Ignored outside 0..n-1.
  void setRecord(int i, int j, const Record& record);
  double getLineAdmittanceRe() const { return lineAdmittance[0]; }
  double getLineAdmittanceIm() const { return lineAdmittance[1]; }
  double getLineFactor() const { return lineFactor; }

  // Port i at end `node` (0 or 1) of the wire.
  void connectPort(int i, QRNMeshWire* wire, int node);
  void connectPort(int i, QRNPort* port);
  void connectPort(int i, QRNLoad* load);
  void disconnectPort(int i);
  // 0 attached, 1 no mesh vertex at the point, 2 the vertex does not join
  // exactly two wires, 3 index out of range.
  int connectPortToWire(unsigned int index, const QRNReal3D& point, const QRNReal3D& direction) override;

  // 2 for version 2.0, 1 for 1.0, -1 otherwise.
  static int readNtwFileVersion(std::FILE* file);
  // One definition after its ".NET_DEF:" line, and its sections.
  bool readNetworkDefinition(std::FILE* file);
  bool readConnectionData(std::FILE* file);
  bool readTLParameters(std::FILE* file);
  bool readYParameters(std::FILE* file);
  // The first definition of the file at `path`.
  bool readBlackBox(const std::string& path);
  // Every network of the skin: 0 written, -2 the skin has no network (the
  // file is left empty), -1 the file could not be created.
  static int makeNTWfile(const char* path, QRNSkin* skin);

  std::string name;
  QRNSkin* skin = nullptr;
  std::int32_t numPorts = 0;
  bool firstPortConnected = false;
  bool blackBox = true;
  bool y = false;
  double lineAdmittance[2] = {0.0, 0.0};
  double lineFactor = 0.0;
  std::vector<QRNNetworkPort> ports;
  // Keyed by (row, column), 0-based.
  std::map<std::pair<int, int>, Record> matrix;

private:
  bool validPort(int i) const { return i >= 0 && i < numPorts && static_cast<std::size_t>(i) < ports.size(); }
  void invalidate() const;
  // Lengths from port 0 of a transmission line whose first port is connected.
  void updateLengths(int i);
  void clearLengths(int i);
};
