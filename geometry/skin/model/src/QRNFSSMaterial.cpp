#include <SkinForge/QRNFSSMaterial.h>
#include <SkinForge/QRNSkin.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace {

using SetFilePathFn = int (*)(const char*);
using GetFSSInfoFn = int (*)(char*, int, int*, int*, int*, float*, float*);
using GetFSSBitmapFn = int (*)(const char*);

// The process-wide binding: set together on the first complete load.
struct PackStewardBinding
{
  bool loaded = false;
  SetFilePathFn setFilePath = nullptr;
  GetFSSInfoFn getFSSInfo = nullptr;
  GetFSSBitmapFn getFSSBitmap = nullptr;
};

PackStewardBinding& binding()
{
  static PackStewardBinding state;
  return state;
}

const char* const kLibraryName = "libPackSteward.so";

// The folder of this library's own file: the stand-in is looked for there
// only, never through the search path, so no planted library runs.
std::string ownFolder()
{
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0 || !info.dli_fname)
    return std::string();
  const std::string file = info.dli_fname;
  const auto slash = file.rfind('/');
  return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

void notice(bool report, const std::string& text)
{
  if (report)
    QRNSkin::Message(text.c_str(), QRNSkin::MESSAGE_NOTICE);
}

bool bind(bool report)
{
  PackStewardBinding& state = binding();
  if (state.loaded)
    return true;
  const std::string folder = ownFolder();
  void* module = folder.empty() ? nullptr : ::dlopen((folder + "/" + kLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    notice(report, std::string(kLibraryName) + " not found.");
    return false;
  }
  void* entries[3] = {nullptr, nullptr, nullptr};
  const char* const names[3] = {"SetFilePath", "GetFSSInfo", "GetFSSBitmap"};
  for (int n = 0; n < 3; ++n) {
    entries[n] = ::dlsym(module, names[n]);
    if (!entries[n]) {
      notice(report, std::string("Dll function ") + names[n] + " not found.");
      return false;
    }
  }
  state.setFilePath = reinterpret_cast<SetFilePathFn>(entries[0]);
  state.getFSSInfo = reinterpret_cast<GetFSSInfoFn>(entries[1]);
  state.getFSSBitmap = reinterpret_cast<GetFSSBitmapFn>(entries[2]);
  state.loaded = true;
  return true;
}

bool refuseTexture(const char*, QRNFSSMaterial*)
{
  QRNSkin::Message("Please load the correct FSS material", QRNSkin::MESSAGE_ERROR);
  return false;
}

QRNFSSMaterial::TextureLoader g_loader = refuseTexture;

}  // namespace

QRNFSSMaterial::QRNFSSMaterial(std::string materialName, std::string materialType, std::string archiveFolder)
    : QRNFSSMaterial(materialName, std::move(materialType), archiveFolder, archiveFolder)
{
}

QRNFSSMaterial::QRNFSSMaterial(std::string materialName, std::string materialType, std::string archiveFolder,
                               std::string pictureFolder)
    : name(std::move(materialName)), type(std::move(materialType)), folder(std::move(archiveFolder)),
      picturePath(pictureFolder + name + "_pattern.png")
{
}

bool QRNFSSMaterial::getPatternSizeAndBitmap(bool report)
{
  if (loaded)
    return true;
  if (!bind(report))
    return false;
  const PackStewardBinding& state = binding();
  const std::string archive = folder + name + ".zip";
  if (state.setFilePath(archive.c_str()) != 1) {
    notice(report, "SetFilePath failed for " + archive + ".");
    return false;
  }
  char text[256] = {};
  int unused[3] = {0, 0, 0};
  float w = 0.0f, h = 0.0f;
  if (state.getFSSInfo(text, static_cast<int>(sizeof text), &unused[0], &unused[1], &unused[2], &w, &h) != 1) {
    notice(report, "GetFSSInfo failed for " + archive + ".");
    return false;
  }
  if (state.getFSSBitmap(picturePath.c_str()) != 1) {
    notice(report, "GetFSSBitmap failed for " + picturePath + ".");
    return false;
  }
  // Only a load that went through changes the material.
  if (w > 0.0f && h > 0.0f) {
    width = w;
    height = h;
    dimensionsFromFile = true;
  }
  loaded = true;
  return true;
}

bool QRNFSSMaterial::loadTexture()
{
  return g_loader(picturePath.c_str(), this);
}

void QRNFSSMaterial::setTextureLoader(TextureLoader loader)
{
  g_loader = loader ? loader : refuseTexture;
}

void QRNFSSMaterial::setPixels(unsigned char* data, std::int32_t w, std::int32_t h, std::int32_t size)
{
  pixels.reset(data);
  pixelWidth = w;
  pixelHeight = h;
  pixelSize = size;
}

QRNFSSMaterial::QRNFSSMaterial(const QRNFSSMaterial& other)
    : loaded(other.loaded), dimensionsFromFile(other.dimensionsFromFile), name(other.name), type(other.type),
      folder(other.folder), picturePath(other.picturePath), width(other.width), height(other.height),
      pixelWidth(other.pixelWidth), pixelHeight(other.pixelHeight), pixelSize(other.pixelSize)
{
  // A buffer without a known size cannot be copied: the copy has none.
  if (other.pixels && other.pixelSize > 0) {
    pixels.reset(new unsigned char[static_cast<std::size_t>(other.pixelSize)]);
    std::memcpy(pixels.get(), other.pixels.get(), static_cast<std::size_t>(other.pixelSize));
  } else {
    pixelSize = 0;
  }
}

QRNFSSMaterial& QRNFSSMaterial::operator=(const QRNFSSMaterial& other)
{
  if (this != &other) {
    QRNFSSMaterial copy(other);
    loaded = copy.loaded;
    dimensionsFromFile = copy.dimensionsFromFile;
    name = std::move(copy.name);
    type = std::move(copy.type);
    folder = std::move(copy.folder);
    picturePath = std::move(copy.picturePath);
    width = copy.width;
    height = copy.height;
    pixelWidth = copy.pixelWidth;
    pixelHeight = copy.pixelHeight;
    pixelSize = copy.pixelSize;
    pixels = std::move(copy.pixels);
  }
  return *this;
}

QRNFSSMaterial::~QRNFSSMaterial() = default;

QRNFSSMaterialList::QRNFSSMaterialList(const QRNFSSMaterialList& other)
    : types(other.types), materials(other.materials), owner(false)
{
}

QRNFSSMaterialList& QRNFSSMaterialList::operator=(const QRNFSSMaterialList& other)
{
  if (this != &other) {
    if (owner)
      for (QRNFSSMaterial* m : materials)
        if (std::find(other.materials.begin(), other.materials.end(), m) == other.materials.end())
          delete m;
    types = other.types;
    materials = other.materials;
    owner = false;
  }
  return *this;
}

QRNFSSMaterialList::~QRNFSSMaterialList()
{
  if (owner)
    for (QRNFSSMaterial* m : materials)
      delete m;
}

QRNFSSMaterialList& QRNFSSMaterialList::get()
{
  static QRNFSSMaterialList list;
  if (list.types.empty()) {
    list.types.insert("ANIS");
    list.types.insert("ANIS DATA");
  }
  return list;
}

void QRNFSSMaterialList::addMaterial(QRNFSSMaterial* material)
{
  if (!material)
    return;
  QRNFSSMaterialList& list = get();
  list.materials.push_back(material);
  list.types.insert(material->type);
}

void QRNFSSMaterialList::addMaterial(const std::string& name, const std::string& type, const std::string& folder)
{
  addMaterial(new QRNFSSMaterial(name, type, folder));
}

void QRNFSSMaterialList::addMaterial(const std::string& name, const std::string& type, const std::string& folder,
                                     const std::string& pictureFolder)
{
  addMaterial(new QRNFSSMaterial(name, type, folder, pictureFolder));
}

void QRNFSSMaterialList::clearList()
{
  QRNFSSMaterialList& list = get();
  for (QRNFSSMaterial* m : list.materials)
    delete m;
  list.materials.clear();
}

const std::set<std::string>& QRNFSSMaterialList::getFssTypes()
{
  return get().types;
}

bool QRNFSSMaterialList::isFssMaterialType(const std::string& type)
{
  return get().types.count(type) != 0;
}

QRNFSSMaterial* QRNFSSMaterialList::find(const std::string& name)
{
  for (QRNFSSMaterial* m : get().materials)
    if (m->name == name)
      return m;
  return nullptr;
}
