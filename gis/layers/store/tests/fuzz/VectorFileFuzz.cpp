// Fuzz target of reading a vector file: the bytes are a file in memory that
// any OGR driver may open (GeoJSON in the corpus). What reads is saved layer
// by layer as GeoJSON and read back: it opens again, with no more features
// than were saved.
#include <LayerStore/LayerStoreException.h>
#include <LayerStore/VectorInterface.h>

#include <GeoFrame/InitGeoFrame.h>
#include <TestSupport/FuzzCheck.h>

#include <cpl_conv.h>
#include <cpl_vsi.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using QRN::LayerStore::VectorInterface;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  // Two drivers of GDAL 3.6 fail on their own: NAS (cadastral GML, chosen by
  // a word in the file) leaks the reference system of what it opens, and DXF
  // loops without end on some damaged files (ogrinfo too). Their faults are
  // GDAL's, and would hide the reader's.
  CPLSetConfigOption("GDAL_SKIP", "NAS DXF");
  QRN::GeoFrame::InitParam param;
  param.tablesFolder = L"/tmp";
  param.folders = {{1, L"/usr/share/gdal"}, {3, L"/usr/share/proj"}};
  param.strict = false;
  QRN::GeoFrame::initGeoFrame(param);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static bool started = (LLVMFuzzerInitialize(nullptr, nullptr), true);
  (void)started;
  const char* input = "/vsimem/layerstore-fuzz-input";
  VSIFCloseL(VSIFileFromMemBuffer(input, const_cast<GByte*>(data), size, FALSE));
  std::unique_ptr<VectorInterface> read;
  try {
    read.reset(VectorInterface::openFile(std::string(input)));
  } catch (const QRN::EXCEPTION::LayerStoreException&) {
  }
  VSIUnlink(input);
  if (!read)
    return 0;
  const char* output = "/vsimem/layerstore-fuzz-output.geojson";
  for (const QRN::LayerStore::Layer& layer : read->layers) {
    VectorInterface one;
    one.layers.push_back(layer);
    int saved = -1;
    try {
      saved = one.saveOnFile("GeoJSON", std::string(output), 0.01);
    } catch (const QRN::EXCEPTION::LayerStoreException&) {
    }
    if (saved == 0) {
      const std::unique_ptr<VectorInterface> back(VectorInterface::openFile(std::string(output)));
      GPR_FUZZ_CHECK(back->getLayerCount() == 1);
      GPR_FUZZ_CHECK(back->layers[0].featureManager.features.size() <= layer.featureManager.features.size());
    }
    VSIUnlink(output);
  }
  return 0;
}
