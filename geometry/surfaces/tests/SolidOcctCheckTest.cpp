// Torus boxes against Open CASCADE's optimal box of the same toroidal
// surface: the ring seen at an angle is where a corner rule goes wrong.
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNTorus.h>
#include <SurfKit/Rotations.h>

#include <BndLib_AddSurface.hxx>
#include <Bnd_Box.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <gp_Ax3.hxx>

#include <gtest/gtest.h>

namespace solid_occt_check {

gp_Pnt pnt(const QRNReal3D& p) { return gp_Pnt(p.x, p.y, p.z); }
gp_Dir dir(const QRNReal3D& p) { return gp_Dir(p.x, p.y, p.z); }

TEST(SolidOcctCheck, TorusBoxesAreTight)
{
  QRNSkinParameters record;
  const QRNReal3D centre(1.5, -2, 0.25);
  const QRNMatrix3D frames[] = {QRNMatrix3D(), rotationMatrix(0.3, 0.9, -0.4), rotationMatrix(-1.2, 0.2, 2.0),
                                rotationMatrix(0, 1.5707963267948966, 0)};
  for (const QRNMatrix3D& frame : frames) {
    // Inner radius 1 and section 0.4: the tube centre runs at 1.4.
    QRNTorus torus(&record, centre, 1.0, 0.4, frame);
    torus.computeBoundingBox();
    const gp_Ax3 axes(pnt(centre), dir(frame.column(2)), dir(frame.column(0)));
    Handle(Geom_ToroidalSurface) surface = new Geom_ToroidalSurface(axes, 1.4, 0.4);
    Bnd_Box occt;
    BndLib_AddSurface::AddOptimal(GeomAdaptor_Surface(surface), 1e-9, occt);
    double x0, y0, z0, x1, y1, z1;
    occt.Get(x0, y0, z0, x1, y1, z1);
    const QRNBox& box = torus.getBoundingBox();
    EXPECT_NEAR(box.min.x, x0, 1e-6);
    EXPECT_NEAR(box.min.y, y0, 1e-6);
    EXPECT_NEAR(box.min.z, z0, 1e-6);
    EXPECT_NEAR(box.max.x, x1, 1e-6);
    EXPECT_NEAR(box.max.y, y1, 1e-6);
    EXPECT_NEAR(box.max.z, z1, 1e-6);
  }
}

}  // namespace solid_occt_check
