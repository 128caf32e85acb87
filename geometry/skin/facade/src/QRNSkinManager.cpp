// The skin manager and its exported accessor.

#include <SkinForge/QRNSkinManager.h>

#include <SkinForge/QRNSkin.h>

#include <algorithm>
#include <exception>

namespace QRN {
namespace CompGeom {
namespace Mesher {

Skin* QRNSkinManager::newSkin(int, void*)
{
  try {
    Skin* skin = new QRNSkin();
    try {
      skins.push_back(skin);
    } catch (const std::exception&) {
      delete skin;
      return nullptr;
    }
    return skin;
  } catch (const std::exception&) {
    return nullptr;
  }
}

Skin* QRNSkinManager::newSkin()
{
  Skin* skin = new QRNSkin();
  skins.push_back(skin);
  return skin;
}

void QRNSkinManager::deleteSkin(Skin* skin)
{
  const auto found = std::find(skins.begin(), skins.end(), skin);
  if (found == skins.end())
    return;
  if (state == Cursor::At && cursor == found) {
    // The next getNextSkin answers the skin that followed.
    if (found == skins.begin()) {
      state = Cursor::BeforeFirst;
    } else {
      cursor = std::prev(found);
    }
  }
  skins.erase(found);
  delete dynamic_cast<QRNSkin*>(skin);
}

Skin* QRNSkinManager::getFirstSkin()
{
  if (skins.empty())
    return nullptr;
  cursor = skins.begin();
  state = Cursor::At;
  return *cursor;
}

Skin* QRNSkinManager::getNextSkin()
{
  if (skins.empty())
    return nullptr;
  switch (state) {
  case Cursor::None:
  case Cursor::End:
    return nullptr;
  case Cursor::BeforeFirst:
    cursor = skins.begin();
    state = Cursor::At;
    return *cursor;
  case Cursor::At:
    break;
  }
  ++cursor;
  if (cursor == skins.end()) {
    state = Cursor::End;
    return nullptr;
  }
  return *cursor;
}

int QRNSkinManager::getNumSkins()
{
  return static_cast<int>(skins.size());
}

bool QRNSkinManager::containsSkin(Skin* skin)
{
  return std::find(skins.begin(), skins.end(), skin) != skins.end();
}

void QRNSkinManager::deleteAllSkins()
{
  if (skins.empty())
    return;
  for (Skin* skin : skins)
    delete dynamic_cast<QRNSkin*>(skin);
  skins.clear();
  cursor = skins.end();
  state = Cursor::None;
}

}  // namespace Mesher
}  // namespace CompGeom
}  // namespace QRN

extern "C" QRN::CompGeom::Mesher::SkinManager* getSkinManager()
{
  // Made on the first call; the skins still listed at exit are the client's.
  static QRN::CompGeom::Mesher::QRNSkinManager manager;
  return &manager;
}
