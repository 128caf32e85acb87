/*
 * Turns one scan into the drawable geometry of a swath and recolours it when the contrast changes.
 * create() sets the depth of the scan's vertices, keeps the sample amplitudes in _values and fills
 * the group with a spline strip (one channel) or with a mesh followed by its outline.
 * updateContrastRange() then maps _values to greys for that strip or mesh, so it has no effect
 * before create() has run. The remaining methods pass requests on to the group or read its points
 * back.
 */
#include <CoreRT/Swath.h>

#include <CoreRT/CScanGL.h>

#include "PlanLevels.h"

#include <Framework/OpenGL/Renderer.h>

#include <Framework/Objects/VGroup.h>
#include <Framework/Objects/VMesh.h>
#include <Framework/Objects/VPolyLine.h>
#include <Framework/Objects/VSplineStrip.h>
#include <Framework/Objects/VStyle.h>

#include <algorithm>
#include <cmath>

namespace CoreRT {

namespace {

VGroup* groupOf(const std::shared_ptr<VObject>& geometry) { return dynamic_cast<VGroup*>(geometry.get()); }

// The mesh of a swath of several channels: columns of P points. Seen from
// afar, with many columns to a pixel, it gives the driver every 2^L-th
// column only, at the live slice's levels: the driver keeps each triangle it
// is given until the next frame, a whole swath of them (2,000 m: 40 MB).
class SwathMesh : public VMesh {
public:
    SwathMesh(const std::vector<glm::dvec3>& points, const std::vector<unsigned int>& indices, size_t channels)
        : VMesh(points, indices), _channels(channels)
    {
    }

protected:
    const std::vector<unsigned int>& drawnIndices(const OpenGL::Renderer& renderer) const override
    {
        const size_t P = _channels;
        // Point (column, channel) sits at column * P + channel: with P = 4, channel 1 of column 2
        // is point 9. P below 2 counts as no columns, which also keeps the division clear of zero.
        // If P does not divide the point count, the lookup below would not fit, so the full
        // indices are used.
        const size_t columns = P > 1 ? points().size() / P : 0;
        if (columns < 3 || columns * P != points().size())
            return indices();
        const std::vector<glm::dvec3>& at = points();
        const int level =
            plan::planLevelOf(renderer.projectionMatrix() * renderer.modelViewMatrix(), renderer.viewport(),
                              [&at, P](size_t column, size_t channel) { return at[column * P + channel]; }, P, 0,
                              columns - 1);
        if (level == 0)
            return indices();
        // The quads are rebuilt when the level changes, not on each frame. Level 0 returns above
        // without touching the cache, so _level still tells what _coarse holds when the view zooms
        // out again.
        if (level != _level) {
            // Swapping with an empty vector gives the old memory back; clear() would keep the
            // capacity of a finer, larger list.
            std::vector<unsigned int>().swap(_coarse);
            plan::appendQuads(_coarse, columns, P, size_t(1) << level);
            _level = level;
        }
        return _coarse;
    }

private:
    size_t _channels;
    mutable int _level = 0;
    mutable std::vector<unsigned int> _coarse;  // the quads of _level
};

}  // namespace

Swath::Swath() : _geometry(VGroup::New()) {}

Swath::~Swath() = default;

void Swath::create(unsigned int index, CScanGL* scan, const OpenGL::Color& color)
{
    if (!scan || !scan->data())
        return;
    _channelCount = scan->data()->firstSize();
    _arrayId = static_cast<int>(scan->array());
    _subsamplingFactor = scan->subsamplingFactor();

    // A plane of its own for every swath: whole-number depths would put the
    // first 999 swaths on one plane, where they fight over every pixel.
    const double z = -0.001 * (static_cast<double>(index) + 1.0);
    // Has to come before the strip, mesh and outline are built from these vertices. Index 0 gives
    // z = -0.001, index 999 gives -1.0.
    for (glm::dvec3& vertex : scan->vertices())
        vertex.z = z;

    VGroup* group = groupOf(_geometry);
    if (!group)
        return;

    // The values of the grid the mesh (or the strip) was built from, so
    // that there is one colour per point.
    const Scan::Field field = scan->subSampledData();
    _values.clear();
    _values.reserve(field.elementCount());
    // Bare amplitudes for now: updateContrastRange() at the end replaces them with greys scaled to
    // the scan's contrast.
    std::vector<glm::vec4> colours;
    colours.reserve(field.elementCount());
    const Scan::Field::Cell* cells = field.elements();
    for (size_t e = 0; e < field.elementCount(); ++e) {
        const float a = Scan::amplitude(cells[e].value);
        _values.push_back(a);
        colours.push_back(glm::vec4(a, a, a, 1.0f));
    }

    if (_channelCount == 1) {
        VStyle style;
        style.setBaseColor(color);
        style.setPenSize(0.0f);
        auto strip = VSplineStrip::New(scan->vertices(), scan->width(), 8);
        strip->setStyle(style);
        strip->setColors(colours);
        group->addObject(strip);
    } else {
        auto mesh = std::make_shared<SwathMesh>(scan->vertices(), scan->indices(), static_cast<size_t>(_channelCount));
        mesh->setVertexColors(colours);
        // The mesh goes in ahead of its outline, because SwathMerger::merge() looks at the group's
        // first object alone.
        group->addObject(mesh);
        for (glm::dvec3& point : scan->borders())
            point.z = z;
        auto outline = VPolyLine::New(scan->borders());
        outline->setColor(color);
        group->addObject(outline);
    }

    updateContrastRange(scan->minContrast(), scan->maxContrast());
    group->enableSelection(false);
}

// Recomputes the greys from the stored amplitudes, not from the current colours, so repeated
// changes of range lose nothing.
void Swath::updateContrastRange(float minimum, float maximum)
{
    VGroup* group = groupOf(_geometry);
    if (!group)
        return;
    // The tiny width avoids a division by zero. With minimum 5 and maximum 5 each value is clamped
    // to 5, so g is 0 and the swath turns black. With 20 and 60, an amplitude of 30 gives 10 / 40
    // = 0.25.
    const float r = minimum >= maximum ? 1e-6f : std::fabs(maximum - minimum);
    std::vector<glm::vec4> colours;
    colours.reserve(_values.size());
    for (float v : _values) {
        v = std::min(v, maximum);
        v = std::max(v, minimum);
        const float g = (v - minimum) / r;
        colours.push_back(glm::vec4(g, g, g, 1.0f));
    }
    // The loop stops at the first mesh or strip, which takes one colour per entry of _values; the
    // outline keeps its own colour.
    for (const std::shared_ptr<VObject>& object : group->objects()) {
        if (object->type() == VObject::MeshType) {
            static_cast<VMesh*>(object.get())->setVertexColors(colours);
            break;
        }
        if (object->type() == VObject::SplineStripType) {
            static_cast<VSplineStrip*>(object.get())->setColors(colours);
            break;
        }
    }
}

// A single-channel swath answers with the centre line of its strip, one of several channels with
// the points of its outline; the mesh itself matches neither type and is passed over.
std::vector<glm::dvec3> Swath::borders() const
{
    std::vector<glm::dvec3> points;
    VGroup* group = groupOf(_geometry);
    if (!group)
        return points;
    for (const std::shared_ptr<VObject>& object : group->objects()) {
        if (object->type() == VObject::SplineStripType) {
            const auto& line = static_cast<VSplineStrip*>(object.get())->centerLine();
            points.insert(points.end(), line.begin(), line.end());
        } else if (object->type() == VObject::PolyLineType) {
            const auto& line = static_cast<VPolyLine*>(object.get())->points();
            points.insert(points.end(), line.begin(), line.end());
        }
    }
    return points;
}

glm::box3 Swath::boundingBox() const { return _geometry ? _geometry->boundingBox() : glm::box3(); }

void Swath::setColor(const OpenGL::Color& color)
{
    if (_geometry)
        _geometry->setColor(color);
}

void Swath::enableSelection(bool enable)
{
    if (_geometry)
        _geometry->enableSelection(enable);
}

bool Swath::isSelected() const { return _geometry && _geometry->isSelected(); }

}  // namespace CoreRT
