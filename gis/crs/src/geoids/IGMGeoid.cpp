/*
 * Computes undulations by calling a shared library loaded at run time. The constructor loads the
 * library, resolves its entry points and initialises its data, or throws, so a constructed object
 * always has a usable function pointer. A lookup transforms the point to the model's reference
 * system, calls the library under the lock and turns to the default datum if there is no answer.
 */
#include <Basics/FileUtility.h>
#include <Basics/Lock.h>
#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/IGMGeoid.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <cmath>
#include <cstring>
#include <dlfcn.h>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

namespace {

const wchar_t* const kMeridiaxModule = L"libMeridiax.so";

[[noreturn]] void throwMeridiaxFailed() { throw GeoFrameException(GeoFrameException::GeoidComponentFailed); }

}  // namespace

IGMGeoid::IGMGeoid() : VerticalDatum(builtinWGS84System, VD_IGM), module(nullptr), undulation(nullptr)
{
  // Runs before the fallback is built; a throw here abandons the whole object.
  init();
  if (VerticalDatum::g_MSLCode != VD_IGM)
    defaultDatum = std::make_shared<GenericVerticalDatum>(VD_MSL);
}

IGMGeoid::~IGMGeoid()
{
  if (module) {
    ::dlclose(module);
    module = nullptr;
    undulation = nullptr;
  }
}

void IGMGeoid::init()
{
  // Only by absolute path from the library's own folders, never through the
  // search path.
  for (int folder : {Meridiax, Binaries}) {
    const std::wstring base = getDataFolder(folder);
    if (base.empty() || base[0] != L'/')
      continue;
    module = ::dlopen(FileUtility::utf8_encode(joinPath(base, kMeridiaxModule)).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module)
      break;
  }
  if (!module)
    throwMeridiaxFailed();
  // The handle is already open, so missing symbols are reported inside the try block, where the
  // module gets closed.
  auto setPath = reinterpret_cast<int (*)(const char*)>(::dlsym(module, "Meridiax_SET_PATH_GRI"));
  auto load = reinterpret_cast<int (*)()>(::dlsym(module, "Meridiax_LOAD_NOEGM"));
  undulation = reinterpret_cast<int (*)(double, double, double, int, int, double*)>(
      ::dlsym(module, "Meridiax_QSLM_HELL_G"));
  try {
    if (!setPath || !load || !undulation)
      throwMeridiaxFailed();
    const std::string path = FileUtility::utf8_encode(getDataFolder(Meridiax));
    char buffer[520];
    // The terminating zero must fit too, so the longest accepted path is 519 bytes.
    if (path.size() >= sizeof buffer)
      throwMeridiaxFailed();
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    // The data path has to be set before load() is called. Here 0 means failure.
    if (setPath(buffer) == 0)
      throwMeridiaxFailed();
    const int loaded = load();
    if (loaded == 0 || loaded == -1 || loaded == -2 || loaded == -3)
      throwMeridiaxFailed();
  } catch (...) {
    ::dlclose(module);
    // The destructor does not run when a constructor throws, so the handle is released here.
    module = nullptr;
    undulation = nullptr;
    throw;
  }
}

double IGMGeoid::getOndulation(const SpatialReferenceSystem* srs, double x, double y)
{
  // A null system and an out-of-range latitude throw; a failed transformation or an unanswered
  // call goes to the default datum instead.
  if (!srs)
    throw GeoFrameException(GeoFrameException::NoUndulation);
  double lon = x, lat = y, z = 0.0;
  if (srs->transform2DPointTo(referenceDefinition(), lon, lat, z) != 0)
    return getDefaultOndulation(defaultDatum.get(), srs, x, y);
  double n = 0.0;
  int answered = 0;
  {
    Threads::Lock hold(lock);
    // Brings the longitude into (-180, 180]: 190 becomes -170, and -180 becomes 180.
    lon = std::fmod(lon, 360.0);
    if (lon > 180.0)
      lon -= 360.0;
    else if (lon <= -180.0)
      lon += 360.0;
    // Written as a negated range so that NaN is refused as well. Rounding overshoot at the poles
    // is tolerated here and clamped below.
    if (!(lat > -90.0000001 && lat < 90.0000001))
      throw GeoFrameException(GeoFrameException::NoUndulation);
    lat = std::max(-90.0, std::min(90.0, lat));
    answered = undulation(lat, lon, z, 3, 0, &n);
  }
  // Only results above 1 count as an answer. The height z left by the transformation is taken off
  // the undulation.
  if (answered > 1)
    return n - z;
  return getDefaultOndulation(defaultDatum.get(), srs, x, y);
}

bool IGMGeoid::equals(std::shared_ptr<VerticalDatum> other) const
{
  return dynamic_cast<const IGMGeoid*>(other.get()) != nullptr;
}

std::string IGMGeoid::getDescription() const { return "NONE"; }
std::wstring IGMGeoid::getDescriptionW() const { return L"NONE"; }
std::string IGMGeoid::getDateTime() const { return "UNKNOWN"; }

}  // namespace GeoFrame
}  // namespace QRN
