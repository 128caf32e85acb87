#pragma once
// One region of the shell tree: the shell that encloses it (null for the
// unbounded region) and the shells of its holes. Owns no shell.

#include <SkinForge/QRNTopologicalObject.h>
#include <SkinForge/SkinForgeExport.h>

#include <cstdint>
#include <cstdio>
#include <set>

class QRNShell;
class QRNShellTreeNode;

class SKINFORGE_EXPORT QRNBody : public QRNTopologicalObject
{
public:
  // The node's shell encloses the body, its children's shells are the
  // borders; all of them point to this body afterwards.
  QRNBody(QRNSkinParameters* parameters, QRNShellTreeNode* node);
  QRNBody(const QRNBody& other);
  QRNBody& operator=(const QRNBody& other);
  ~QRNBody() override = default;

  QRNShell* GetContaining() const { return containing; }
  std::set<QRNShell*>::const_iterator firstBorder() const { return borders.begin(); }
  std::set<QRNShell*>::const_iterator lastBorder() const { return borders.end(); }
  int GetIndex() const { return index; }
  void SetIndex(int value) { index = value; }

  // Always empty: a body is its shells' region, not a thing of its own.
  QRNBox getBox() const override { return QRNBox(); }
  // "B%d :", " S%d (" (" S- (" for the unbounded region), " S%d" per
  // border, " )\n".
  void print(std::FILE* file) const;

private:
  std::int32_t index = 0;
  QRNShell* containing = nullptr;
  std::set<QRNShell*> borders;
};
