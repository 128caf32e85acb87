#pragma once
// Marks over the whole skin: the junction search, the redraw mark, the
// all-selected test, and the translation of entity lists through an
// old-to-new table. What each answers is told at the skin's members of the
// same names.

#include <SkinForge/QRNSkin.h>

#include <map>
#include <string>

class SkinMarks
{
public:
  explicit SkinMarks(QRNSkin& skin);

  bool existsObjectWithAttrib(const std::string& id);
  void setUpdateMustDraw();
  bool isAllSelected(bool withMesh);

  template <typename T>
  static void translate(const ListImpl<T*>& source, ListImpl<T*>& target, const std::map<T*, T*>& table);

private:
  QRNSkin& skin;
};
