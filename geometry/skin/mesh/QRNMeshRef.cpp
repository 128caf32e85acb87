#include <SkinForge/QRNMeshRef.h>
#include <SurfKit/QRNPainter.h>

QRNPainter* QRNMeshRef::painter = nullptr;

QRNMeshRef::QRNMeshRef(QRNSkinParameters* record) : QRNMeshObject(record, MESH_REF)
{
  placement[6] = placement[10] = placement[14] = 1.0;
}

QRNReal3D QRNMeshRef::transformModelPointToSpace(const QRNReal3D& p) const
{
  const double* r = placement + 6;
  return QRNReal3D(placement[0] + r[0] * p.x + r[1] * p.y + r[2] * p.z,
                   placement[1] + r[3] * p.x + r[4] * p.y + r[5] * p.z,
                   placement[2] + r[6] * p.x + r[7] * p.y + r[8] * p.z);
}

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
