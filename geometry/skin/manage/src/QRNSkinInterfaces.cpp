// The host's interface objects, made on first request.

#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNSkin.h>

#include <Basics/QRNComputation.h>

#include <memory>

namespace {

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
  QRNComputation progress;
  skin->setCADskin(on, sewFully, progress);
}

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
  return name ? getHarness(std::string(name)) : nullptr;
}
