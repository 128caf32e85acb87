#pragma once
// ShapeKernel: the geodesic 2D kernel. Everything lives in QRN::ShapeKernel (the
// geodesy engine in QRN::ShapeKernel::EllipsoidicEngine, exceptions in
// QRN::EXCEPTION).
//
// Metrics. Every object is of one metric: Euclidean (planar x, y in the caller's
// unit, compared with `tolerance`) or ellipsoidal (longitude, latitude in degrees on
// the WGS84 ellipsoid; distances in metres, compared with ellipsoid.tol). Azimuths
// are degrees clockwise from north (+y in the plane); positive rotations turn
// clockwise. Ellipsoidal longitudes are kept in [-180, 180]; a latitude outside
// [-90, 90] throws OutofRange "Latitude is out of range".
//
// Handles. Point2D, Line2D, Box2D, Curve2D and the curve kinds are value handles: a
// shared pointer (atomic counts) to an implementation of one metric behind an
// interface (Interface_Point2D, ...). Copies share the implementation; points,
// lines and curves are immutable (operations return new handles), boxes change in
// place through extend and fatten (every copy sees it). The default handle is the
// process-wide null object of its kind: every operation throws InvalidGeometry
// "Invalid geometric object", the metric and kind queries answer false.
// toEuclidean/toEllipsoidic, and any argument of the other metric, throw
// IncompatibleGeometry "Incompatible geometry".
//
// Making objects. Factories.h: the metric-free factories dispatch on one point's
// implementation, so that point's metric chooses the class built; the factories by
// MetricType turn bare coordinate pairs into points first. Curve kinds that are not
// built yet throw NotImplemented "<class>::<operation>".
//
// Threads. Handles may be copied, read and released on any thread. The settings
// (Settings.h) are plain globals read without a lock: set them before building
// geometry. Tree2D serialises its queries under its own lock. The kernel starts no
// thread.

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/KernelLog.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/MathHelpers.h>
#include <ShapeKernel/MetricType.h>
#include <ShapeKernel/MinimalCone.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/Tree2D.h>
