// The host's interface objects, made on first request, and the file
// operations that wrap one reader call each.

#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <Basics/QRNComputation.h>

#include <memory>

namespace {

// Returns the object held in slot, building it on the first call only. The slot is a reference to
// the skin's own pointer, so the new object is stored there and later calls return the same
// address. T needs a constructor taking the skin, and deleteInterfaces() must cover each slot used
// this way.
template <typename T>
T* madeOnce(T*& slot, QRNSkin* skin)
{
  if (!slot)
    slot = new T(skin);
  return slot;
}

}  // namespace

double Skin_Settings_Impl::getTolerance()
{
  return skin->getTolerance();
}

bool Skin_Settings_Impl::setTolerance(double t)
{
  return skin->setTolerance(t);
}

double Skin_Settings_Impl::getMeshTolerance()
{
  return skin->getMeshTolerance();
}

bool Skin_Settings_Impl::setMeshTolerance(double m)
{
  return skin->setMeshTolerance(m);
}

bool Skin_Settings_Impl::isCADskin()
{
  return skin->isCADskin();
}

void Skin_Settings_Impl::setCADskin(bool on, bool sewFully)
{
  // This progress object exists only to satisfy the call, so the caller can neither follow nor
  // cancel the switch.
  QRNComputation progress;
  skin->setCADskin(on, sewFully, progress);
}

// Only sets the field and smooths nothing by itself; QRNSkin::optimizeMesh() copies it into its
// inputs when it next runs.
void Skin_Mesh_Impl::setAutosmoothing(bool on)
{
  skin->autosmoothing = on;
}

QRNMeshComputationPatchesDetail QRNMeshComputationPatchesDetail::operator+(
    const QRNMeshComputationPatchesDetail& other) const
{
  QRNMeshComputationPatchesDetail sum(*this);
  sum += other;
  return sum;
}

// Adds counter by counter and returns this object, so calls can be chained. Adding an object to
// itself is well defined and doubles each counter.
QRNMeshComputationPatchesDetail& QRNMeshComputationPatchesDetail::operator+=(
    const QRNMeshComputationPatchesDetail& other)
{
  for (int i = 0; i < 6; ++i)
    counters[i] += other.counters[i];
  return *this;
}

QRN::CompGeom::Mesher::Skin_Settings* QRNSkin::settings()
{
  return madeOnce(settingsImpl, this);
}

QRN::CompGeom::Mesher::Skin_Geometry* QRNSkin::geometry()
{
  return madeOnce(geometryImpl, this);
}

QRN::CompGeom::Mesher::Skin_Topology* QRNSkin::topology()
{
  return madeOnce(topologyImpl, this);
}

QRN::CompGeom::Mesher::Skin_Mesh* QRNSkin::mesh()
{
  return madeOnce(meshImpl, this);
}

QRN::CompGeom::Mesher::Antenna* QRNSkin::antenna()
{
  return madeOnce(antennaImpl, this);
}

// Frees the five interface objects and resets each pointer. The reset matters twice: a second call
// then deletes null, which does nothing, and a later settings() or mesh() builds a new object
// instead of returning a freed one. Pointers obtained before this call must not be used after it.
void QRNSkin::deleteInterfaces()
{
  delete settingsImpl;
  settingsImpl = nullptr;
  delete geometryImpl;
  geometryImpl = nullptr;
  delete topologyImpl;
  topologyImpl = nullptr;
  delete meshImpl;
  meshImpl = nullptr;
  delete antennaImpl;
  antennaImpl = nullptr;
}

QRNHarness* QRNSkin::getHarness(const char* name)
{
  // The null test has to come first, because building a std::string from a null pointer is
  // undefined.
  return name ? getHarness(std::string(name)) : nullptr;
}

bool QRNSkin::loadMeshNASTRAN(const char* path, char solverLetter, double value)
{
  return QRNSkinReader(this).loadMeshNASTRAN(path, solverLetter, value);
}

bool QRNSkin::saveMeshNASTRAN(const char* path)
{
  return QRNSkinReader(this).saveMeshNASTRAN(path);
}

bool QRNSkin::loadMeshGiD(const char* path, char solverLetter, double value)
{
  return QRNSkinReader(this).loadMeshGiD(path, solverLetter, value);
}

bool QRNSkin::loadMeshSRF(const char* path, char solverLetter, std::map<int, QRNMeshElem*>& elements,
                          std::map<int, QRNMeshWire*>& wires, bool first, bool second)
{
  return QRNSkinReader(this).loadMeshSRF(path, solverLetter, elements, wires, first, second);
}

// For callers that don't want the number-to-object maps: they are filled for the length of the
// call and then dropped, while the elements and wires they point to are not deleted here.
bool QRNSkin::loadMeshSRF(const char* path, char solverLetter, bool first, bool second)
{
  std::map<int, QRNMeshElem*> elements;
  std::map<int, QRNMeshWire*> wires;
  return loadMeshSRF(path, solverLetter, elements, wires, first, second);
}

bool QRNSkin::loadMeshSGM(const char* path, std::map<int, QRNMeshWire*>& wires, bool flag)
{
  return QRNSkinReader(this).loadMeshSGM(path, wires, flag);
}

bool QRNSkin::loadMeshSGM(const char* path, bool flag)
{
  std::map<int, QRNMeshWire*> wires;
  return loadMeshSGM(path, wires, flag);
}

bool QRNSkin::saveMeshSRF(const char* path, char solverLetter)
{
  return QRNSkinReader(this).saveMeshSRF(path, solverLetter, "", true, false);
}

bool QRNSkin::saveMeshSGM(const char* path)
{
  return QRNSkinReader(this).saveMeshSGM(path, "", true, false);
}

bool QRNSkin::saveAFLFile(const char* path, const char* name, const char* flags, bool first, bool second)
{
  return QRNSkinReader(this).saveAFLFile(path, name, flags, first, second);
}

// Packs the first five switches into a string of Y and N in argument order, and passes the last
// two on as plain flags. With only f1 and f3 set, the string is "YNYNN".
bool QRNSkin::saveAFLFile(const char* path, const char* name, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6,
                          bool f7)
{
  const bool chosen[5] = {f1, f2, f3, f4, f5};
  // Five letters and the terminating zero, which the overload needs because it takes a C string.
  char flags[6];
  for (int k = 0; k < 5; ++k)
    flags[k] = chosen[k] ? 'Y' : 'N';
  flags[5] = '\0';
  return saveAFLFile(path, name, flags, f6, f7);
}

bool QRNSkin::savePTSFile(const char* path, const char* name)
{
  return QRNSkinReader(this).savePTSFile(path, name);
}

bool QRNSkin::saveLDSFile(const char* path, const char* name)
{
  return QRNSkinReader(this).saveLDSFile(path, name);
}

bool QRNSkin::saveEFLFile(const char* path)
{
  return QRNSkinReader(this).saveEquipmentEFLFile(path);
}

bool QRNSkin::loadOldModel(const char* path)
{
  QRNSkinReader reader(this);
  return reader.loadOldModel(path);
}

bool QRNSkin::saveNTWFile(const char* path)
{
  // makeNTWfile reports success as 0, so the result is turned into the bool used by the other save
  // methods.
  return QRNNetwork::makeNTWfile(path, this) == 0;
}

bool QRNSkin::loadIGESModel(const char* path)
{
  auto reader = std::make_unique<QRNIgesReader>();
  return reader->readIgesModel(path, this);
}

bool QRNSkin::loadSkinModel(const char* path)
{
  // Must be asked before reading, since the reader fills this skin and the answer would then
  // describe the loaded model. When reading fails, applyLoadedModel() is not run.
  const bool wasEmpty = isEmptyForModelLoad();
  if (!QRNSkinReader(this).loadSkinModel(path))
    return false;
  applyLoadedModel(wasEmpty);
  return true;
}

bool QRNSkin::saveSkinModel(const char* path, bool)
{
  // Runs before the reader writes, so that the sections are ready when it saves the skin. The
  // unnamed bool argument has no effect.
  prepareModelSectionsForSave();
  return QRNSkinReader(this).saveSkinModel(path);
}

