/*
 * Writes the layers of a vector object into a new GDAL dataset, choosing the driver by name or
 * from the path's extension. The KML and extension-based exports and the UTF-8 overloads all end
 * in the wide-path saveOnFile, which looks up the driver, creates the output, saves layer by layer
 * and cleans up after a failure. Errors leave as exceptions, so a normal return is 0. The
 * shapefile and WKB exports throw NotAvailable without touching the disk.
 */
#include <LayerStore/VectorInterface.h>

#include <LayerStore/LayerStoreException.h>

#include "ExtensionTable.h"
#include "GdalHandles.h"

#include <Basics/FileUtility.h>
#include <GeoFrame/Conversions.h>

#include <cpl_vsi.h>

#include <cstdio>

namespace QRN {
namespace LayerStore {

namespace {

using EXCEPTION::LayerStoreException;

[[noreturn]] void fail(const char* message, int code)
{
  std::fputs(message, stdout);
  std::fflush(stdout);
  throw LayerStoreException(code);
}

// The stat goes through GDAL's virtual file layer, so paths such as /vsimem/ are answered as well
// as disk paths.
bool exists(const std::string& path)
{
  VSIStatBufL status;
  return VSIStatL(path.c_str(), &status) == 0;
}

}  // namespace

int VectorInterface::saveOnFile(const std::string& driverName, const std::string& path, double tolerance) const
{
  return saveOnFile(driverName, FileUtility::utf8_decode(path), tolerance);
}

int VectorInterface::saveOnFile(const std::string& driverName, const std::wstring& path, double tolerance) const
{
  GDALAllRegister();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName.c_str());
  if (!driver || !driver->GetMetadataItem(GDAL_DCAP_VECTOR)) {
    std::printf("%s driver not available.\n", driverName.c_str());
    std::fflush(stdout);
    throw LayerStoreException(LayerStoreException::CannotCreate);
  }
  const std::string target = GeoFrame::toGDalFormat(path);
  // Has to be read before Create: afterwards the target exists either way, and the cleanup could
  // not tell a new file from one the caller already had.
  const bool existed = exists(target);
  DatasetHandle output(driver->Create(target.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  if (!output)
    fail("Creation of output file failed.\n", LayerStoreException::CannotCreate);
  try {
    output->FlushCache();
    for (const Layer& layer : layers) {
      // A nonzero result becomes an exception so that it takes the same cleanup path as an error
      // thrown inside the layer; later layers are then not written.
      const int result = layer.saveOnFile(output.get(), tolerance);
      if (result != 0)
        throw LayerStoreException(result);
      output->FlushCache();
    }
  } catch (...) {
    // Closed in every case; a file this call created is not left half written.
    output.reset();
    if (!existed && exists(target)) {
      CPLPushErrorHandler(CPLQuietErrorHandler);
      // Unlinking is the fallback for a driver that cannot delete its own output.
      if (driver->Delete(target.c_str()) != CE_None)
        VSIUnlink(target.c_str());
      CPLPopErrorHandler();
    }
    throw;
  }
  output.reset();
  return 0;
}

int VectorInterface::exportToFile(const std::wstring& path, double tolerance) const
{
  const std::size_t dot = path.rfind(L'.');
  // "out.gpkg" gives "gpkg"; a path without a dot is itself taken as the extension.
  const std::wstring extension = dot == std::wstring::npos ? path : path.substr(dot + 1);
  return saveOnFile(driverOfExtension(extension), path, tolerance);
}

int VectorInterface::exportToKML(const std::wstring& path, double tolerance) const
{
  const std::size_t dot = path.rfind(L'.');
  // The given extension is replaced, so "a.shp" and "a" both become "a.kml".
  const std::wstring base = dot == std::wstring::npos ? path : path.substr(0, dot);
  return saveOnFile("LIBKML", base + L".kml", tolerance);
}

int VectorInterface::exportToKML(const std::string& path, double tolerance) const
{
  return exportToKML(FileUtility::utf8_decode(path), tolerance);
}

int VectorInterface::exportToESRIShapefile(const std::wstring&, double) const
{
  throw LayerStoreException(LayerStoreException::NotAvailable);
}

int VectorInterface::exportToESRIShapefile(const std::string&, double) const
{
  throw LayerStoreException(LayerStoreException::NotAvailable);
}

int VectorInterface::exportToWKB(const std::wstring&, double) const
{
  throw LayerStoreException(LayerStoreException::NotAvailable);
}

int VectorInterface::exportToWKB(const std::string&, double) const
{
  throw LayerStoreException(LayerStoreException::NotAvailable);
}

}  // namespace LayerStore
}  // namespace QRN
