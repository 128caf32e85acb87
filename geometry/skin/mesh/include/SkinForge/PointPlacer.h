#pragma once
// Where the adaptive mesher puts the inner vertices of a patch, in the
// surface's parameter plane, with the map of (u, v) into the planar working
// plane it triangulates in and the clearance from the boundary below which
// a placed point is dropped.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal2D.h>

#include <cstdint>
#include <set>
#include <vector>

class QRNComputation;
class QRNPatch;
class QRNSkinParameters;
class QRNSurface;
class AdaptivePointPlacer;

// What a placer reads of the mesher: the leading part of AdaptiveMesher.
struct SKINFORGE_EXPORT AdaptiveMesherSettings
{
  QRNSkinParameters* skin = nullptr;
  QRNPatch* patch = nullptr;
  QRNSurface* surface = nullptr;
};

class SKINFORGE_EXPORT PointPlacer
{
public:
  PointPlacer() = default;
  PointPlacer(const PointPlacer&) = default;
  PointPlacer& operator=(const PointPlacer&) = default;

  // A new placer of the same type and contents, owned by the caller.
  virtual PointPlacer* copy() const = 0;
  virtual ~PointPlacer();
  virtual bool run(const AdaptiveMesherSettings& settings, QRNComputation& computation) = 0;
  virtual const std::vector<QRNReal2D>& get_points() const = 0;
  // (u, v) into the working plane, in place; the identity here.
  virtual void deform_param(double* u, double* v) const;
  // The largest finite double here: nothing is dropped.
  virtual double min_boundary_distance() const;
};

// Raised inside AdaptivePointPlacer::run for a rectangle without area (or a
// surface box that is not finite) and for a cancel; run catches it.
struct RectangleException
{
};

// One quadrilateral of the parameter-plane partition.
struct SKINFORGE_EXPORT PlacerRectangle
{
  QRNReal2D corners[4];
  QRNReal2D dir1, dir2;
  double size1 = 0.0, size2 = 0.0;
  double edge_key = 0.0;
  double error_key = 0.0;
  double du_norm = 0.0, dv_norm = 0.0;
  double area = 0.0;
  bool curvature_split = false;

  // Fills every field but the corners and the flag from the surface.
  void analyse(const AdaptivePointPlacer& placer, QRNSurface& surface);

  // Queue order: edge_key descending, then error_key descending.
  struct Order
  {
    bool operator()(const PlacerRectangle& a, const PlacerRectangle& b) const
    {
      if (a.edge_key != b.edge_key)
        return a.edge_key > b.edge_key;
      return a.error_key > b.error_key;
    }
  };
};

class SKINFORGE_EXPORT AdaptivePointPlacer : public PointPlacer
{
public:
  // The working-plane shape maps: identity, or one for each collapsed side.
  enum class Shape : std::int32_t
  {
    IDENTITY,
    COLLAPSED_U0,
    COLLAPSED_U1,
    COLLAPSED_V0,
    COLLAPSED_V1,
  };

  AdaptivePointPlacer();
  AdaptivePointPlacer(const AdaptivePointPlacer& other) = default;
  AdaptivePointPlacer& operator=(const AdaptivePointPlacer& other) = default;

  PointPlacer* copy() const override;
  ~AdaptivePointPlacer() override;
  bool run(const AdaptiveMesherSettings& settings, QRNComputation& computation) override;
  const std::vector<QRNReal2D>& get_points() const override { return points; }
  void deform_param(double* u, double* v) const override;
  // min(2 distance(), max_grid_step() / 4).
  double min_boundary_distance() const override;

  // Setters store the value as given; getters give the effective value.
  AdaptivePointPlacer& distance(double value);
  double distance() const;  // the value when positive, else 1e16
  AdaptivePointPlacer& max_edge_length(double value);
  double max_edge_length() const;  // sqrt(2) x the value when positive, else 1e16
  double max_grid_step() const;    // max_edge_length() / sqrt(2)
  AdaptivePointPlacer& point_boost(double value);
  double point_boost() const;  // the value when positive, else 1.0
  AdaptivePointPlacer& pretty_cone(bool value);
  bool pretty_cone() const { return prettyCone; }

  double get_u_scale() const { return u_scale; }
  double get_v_scale() const { return v_scale; }
  Shape get_shape() const { return shape; }

private:
  using Queue = std::multiset<PlacerRectangle, PlacerRectangle::Order>;

  void compute_shape();
  void reset_internals();
  void refine(Queue& queue, QRNComputation& computation) const;
  static void split(const PlacerRectangle& r, PlacerRectangle& first, PlacerRectangle& second);

  double distanceSetting = -1.0;
  double maxEdgeLengthSetting = -1.0;
  double pointBoostSetting = 0.5;
  bool prettyCone = true;
  std::vector<QRNReal2D> points;
  double u_scale = 1.0;
  double v_scale = 1.0;
  Shape shape = Shape::IDENTITY;
  QRNSurface* surface = nullptr;
};

class SKINFORGE_EXPORT IsoparametricPointPlacer : public PointPlacer
{
public:
  IsoparametricPointPlacer() : IsoparametricPointPlacer(2, 2) {}
  IsoparametricPointPlacer(std::int32_t u, std::int32_t v) : steps_u(u), steps_v(v) {}

  PointPlacer* copy() const override { return new IsoparametricPointPlacer(*this); }
  // Places nothing: false.
  bool run(const AdaptiveMesherSettings& settings, QRNComputation& computation) override;
  const std::vector<QRNReal2D>& get_points() const override { return points; }
  IsoparametricPointPlacer& num_steps(std::int32_t u, std::int32_t v);

  std::int32_t steps_u;
  std::int32_t steps_v;

private:
  std::vector<QRNReal2D> points;
};
