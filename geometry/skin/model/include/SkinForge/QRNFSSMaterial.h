#pragma once
// One frequency-selective material: its name and type, the archive it is
// read from (folder + name + ".zip"), its pattern picture (picture folder +
// name + "_pattern.png") and pattern size. The size and picture come from
// the PackSteward library, loaded at run time as libPackSteward.so from
// the folder of the SkinForge library itself (never through the search
// path); the picture reaches the host through a class-wide loader callback.
// Each material owns its pixel buffer: a copy holds a copy of its own.

#include <SkinForge/SkinForgeExport.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class SKINFORGE_EXPORT QRNFSSMaterial
{
public:
  using TextureLoader = bool (*)(const char* picturePath, QRNFSSMaterial* material);

  QRNFSSMaterial(std::string name, std::string type, std::string folder);
  QRNFSSMaterial(std::string name, std::string type, std::string folder, std::string pictureFolder);
  QRNFSSMaterial(const QRNFSSMaterial& other);
  QRNFSSMaterial& operator=(const QRNFSSMaterial& other);
  ~QRNFSSMaterial();

  // Asks PackSteward for the pattern size and picture once; true when it
  // answered every call. A missing library or entry point, or a call it
  // refuses, gives false (a notice when `report`) and leaves the material
  // as it was, so a later call tries again.
  bool getPatternSizeAndBitmap(bool report);
  bool loadTexture();
  // Null restores the default loader, which shows "Please load the correct
  // FSS material" and refuses.
  static void setTextureLoader(TextureLoader loader);
  bool isDimensionReadFromFile() const { return dimensionsFromFile; }

  // The pixel buffer the loader fills, `size` bytes (the material owns it
  // from then on).
  void setPixels(unsigned char* data, std::int32_t w, std::int32_t h, std::int32_t size);
  const unsigned char* getPixels() const { return pixels.get(); }

  bool loaded = false;
  bool dimensionsFromFile = false;
  std::string name;
  std::string type;
  std::string folder;
  std::string picturePath;
  double width = -1.0;
  double height = -1.0;
  std::int32_t pixelWidth = -1;
  std::int32_t pixelHeight = -1;
  std::int32_t pixelSize = 0;

private:
  std::unique_ptr<unsigned char[]> pixels;
};

// The materials known to the process (owned) and the FSS material type
// names ("ANIS" and "ANIS DATA" whenever the set is found empty).
class SKINFORGE_EXPORT QRNFSSMaterialList
{
public:
  QRNFSSMaterialList() = default;
  // The names and the material pointers; only the list that made or took
  // the materials deletes them, never a copy.
  QRNFSSMaterialList(const QRNFSSMaterialList& other);
  QRNFSSMaterialList& operator=(const QRNFSSMaterialList& other);
  ~QRNFSSMaterialList();

  static QRNFSSMaterialList& get();
  static void addMaterial(QRNFSSMaterial* material);
  static void addMaterial(const std::string& name, const std::string& type, const std::string& folder);
  static void addMaterial(const std::string& name, const std::string& type, const std::string& folder,
                          const std::string& pictureFolder);
  // Deletes every material; the type names stay.
  static void clearList();
  static const std::set<std::string>& getFssTypes();
  static bool isFssMaterialType(const std::string& type);
  // The first material of that name, or null.
  static QRNFSSMaterial* find(const std::string& name);

  std::set<std::string> types;
  std::vector<QRNFSSMaterial*> materials;

private:
  bool owner = true;
};
