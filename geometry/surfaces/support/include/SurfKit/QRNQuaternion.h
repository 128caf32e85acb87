#pragma once
// A rotation quaternion, scalar part first. The 4x4 matrices exchanged with it
// are 16 doubles in column-major order.

#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>

struct QRNQuaternion
{
  double w = 1.0;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  QRNQuaternion() = default;
  QRNQuaternion(double pw, double px, double py, double pz) : w(pw), x(px), y(py), z(pz) {}

  // A zero axis gives the identity rotation.
  void setAxisAngle(double angle, double ax, double ay, double az);
  // Angle in [0, 2pi); all zero for a zero quaternion or vector part.
  void getAxisAngle(double& angle, double& ax, double& ay, double& az) const;
  QRNQuaternion operator/(double s) const;
  // The vector part of q (0, v) q^-1.
  QRNReal3D operator*(const QRNReal3D& v) const;
  // The vector part of q^-1 (0, v) q.
  QRNReal3D rotateInverse(const QRNReal3D& v) const;
  QRNMatrix3D toMatrix3D() const;
  void toMatrix(double matrix[16]) const;
  void setFromMatrix(const double matrix[16]);
};
