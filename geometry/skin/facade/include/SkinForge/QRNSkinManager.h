#pragma once
// The process-wide skin manager that outside clients reach through
// getSkinManager: it creates skins, owns them and walks them with one
// cursor. One thread at a time.

#include <SkinForge/QRNSkinInterfaces.h>
#include <SkinForge/SkinForgeExport.h>

#include <list>

namespace QRN {
namespace CompGeom {
namespace Mesher {

class SkinManager
{
public:
  virtual Skin* newSkin(int kind, void* data) = 0;
  virtual Skin* newSkin() = 0;
  virtual void deleteSkin(Skin* skin) = 0;
  virtual Skin* getFirstSkin() = 0;
  virtual Skin* getNextSkin() = 0;
  virtual int getNumSkins() = 0;
  virtual bool containsSkin(Skin* skin) = 0;
  virtual void deleteAllSkins() = 0;

protected:
  ~SkinManager() = default;
};

class SKINFORGE_EXPORT QRNSkinManager final : public SkinManager
{
public:
  QRNSkinManager() = default;
  QRNSkinManager(const QRNSkinManager&) = delete;
  QRNSkinManager& operator=(const QRNSkinManager&) = delete;
  // The list goes, the skins still in it are not destroyed.
  virtual ~QRNSkinManager() = default;

  // Null when making the skin throws a standard exception.
  Skin* newSkin(int kind, void* data) override;
  Skin* newSkin() override;
  // Deleting the skin under the cursor moves the cursor back, so that
  // getNextSkin answers the skin that followed it.
  void deleteSkin(Skin* skin) override;
  Skin* getFirstSkin() override;
  // Null before any getFirstSkin, and after the last skin until the next
  // getFirstSkin.
  Skin* getNextSkin() override;
  int getNumSkins() override;
  bool containsSkin(Skin* skin) override;
  void deleteAllSkins() override;

private:
  enum class Cursor
  {
    None,
    At,
    BeforeFirst,
    End,
  };

  std::list<Skin*> skins;
  std::list<Skin*>::iterator cursor = skins.end();
  Cursor state = Cursor::None;
};

}  // namespace Mesher
}  // namespace CompGeom
}  // namespace QRN

extern "C" SKINFORGE_EXPORT QRN::CompGeom::Mesher::SkinManager* getSkinManager();
