#pragma once
// Owning handles of GDAL objects: a data set is closed in every case.

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <memory>
#include <string>

namespace QRN {
namespace LayerStore {

struct DatasetCloser
{
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using DatasetHandle = std::unique_ptr<GDALDataset, DatasetCloser>;

struct OgrFeatureDeleter
{
  void operator()(OGRFeature* f) const { OGRFeature::DestroyFeature(f); }
};
using FeatureHandle = std::unique_ptr<OGRFeature, OgrFeatureDeleter>;

// Read-only vector open; null when no driver opens it.
inline DatasetHandle openVector(const std::string& path)
{
  GDALAllRegister();
  return DatasetHandle(
      GDALDataset::FromHandle(GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
}

}  // namespace LayerStore
}  // namespace QRN
