#pragma once
// The named sections a skin model file carries beside its entities, kept in
// step with the skin: written from its state before a save, and what a
// loaded model's sections and attributes set up. What each answers is told
// at the skin's members of the same names.

#include <SkinForge/QRNSkin.h>

#include <string>

class SkinFileSections
{
public:
  explicit SkinFileSections(QRNSkin& skin);

  static const char* checkCategoryName(int id);
  static int checkCategoryIndex(const std::string& name);
  static bool isEmptyForModelLoad(const QRNSkin& skin);

  void prepareModelSectionsForSave();
  void applyModelParameters();
  void applyLoadedModel(bool wasEmpty);

private:
  QRNSkin& skin;
};
