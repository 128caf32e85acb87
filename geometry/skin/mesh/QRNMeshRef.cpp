#include <SkinForge/QRNMeshRef.h>
#include <SurfKit/QRNPainter.h>

QRNPainter* QRNMeshRef::painter = nullptr;

QRNMeshRef::QRNMeshRef(QRNSkinParameters* record) : QRNMeshObject(record, MESH_REF) {}

void QRNMeshRef::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNMeshRef::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}
