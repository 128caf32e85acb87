/*
 * Draws a closed outline with an optional fill, which may be concave or cross itself. The first
 * draw after a change runs the points through GLU's tessellator, whose callbacks gather triangles
 * in a Tessellation and append them to m_triangles. Later draws reuse that list until a setter
 * clears m_tessellated. Bounds and hit tests work from the outline points and do not need the
 * triangles.
 */
#include "Framework/Objects/VPolygon.h"

#include "DrawSupport.h"
#include "GLSupport.h"

#include <GL/glu.h>

#include <deque>

namespace {

// Collects the triangles GLU's tessellator makes of an outline.
struct Tessellation {
    // Not owned; it must be set before the tessellator runs, since flush() writes through it.
    std::vector<glm::dvec3>* out;
    GLenum mode = GL_TRIANGLES;
    // Vertices of the primitive being received; flush() empties it for the next one.
    std::vector<glm::dvec3> current;
    std::deque<glm::dvec3> created;  // stable addresses for combined vertices

    // GLU may send separate triangles, fans or strips, so each is unrolled into plain triples that
    // one GL_TRIANGLES call can draw.
    void flush()
    {
        if (mode == GL_TRIANGLES) {
            for (size_t i = 0; i + 2 < current.size(); i += 3)
                out->insert(out->end(), {current[i], current[i + 1], current[i + 2]});
        } else if (mode == GL_TRIANGLE_FAN) {
            // Each triangle shares vertex 0: five vertices give 0 1 2, 0 2 3 and 0 3 4.
            for (size_t i = 1; i + 1 < current.size(); ++i)
                out->insert(out->end(), {current[0], current[i], current[i + 1]});
        } else if (mode == GL_TRIANGLE_STRIP) {
            for (size_t i = 0; i + 2 < current.size(); ++i) {
                // A strip's winding alternates, so odd triangles swap their first two vertices to
                // keep one orientation: 0 1 2 is followed by 2 1 3.
                if (i % 2 == 0)
                    out->insert(out->end(), {current[i], current[i + 1], current[i + 2]});
                else
                    out->insert(out->end(), {current[i + 1], current[i], current[i + 2]});
            }
        }
        current.clear();
    }
};

void APIENTRY onBegin(GLenum mode, void* data)
{
    static_cast<Tessellation*>(data)->mode = mode;
}

void APIENTRY onVertex(void* vertex, void* data)
{
    // The pointer is the data given to gluTessVertex() or the one onCombine() returned, both to a
    // dvec3, and the value is copied out at once.
    static_cast<Tessellation*>(data)->current.push_back(*static_cast<glm::dvec3*>(vertex));
}

void APIENTRY onEnd(void* data)
{
    static_cast<Tessellation*>(data)->flush();
}

void APIENTRY onCombine(GLdouble coords[3], void* /*vertices*/[4], GLfloat /*weights*/[4], void** out, void* data)
{
    auto* t = static_cast<Tessellation*>(data);
    // GLU calls this where edges cross and keeps the returned address until it emits the vertex.
    // Adding to the end of a deque does not move its elements, as growing a vector could.
    t->created.emplace_back(coords[0], coords[1], coords[2]);
    *out = &t->created.back();
}

void APIENTRY onError(GLenum /*error*/, void* data)
{
    // Drops the vertices of the unfinished primitive; triangles already flushed stay in the
    // output.
    static_cast<Tessellation*>(data)->current.clear();
}

}  // namespace

VPolygon::VPolygon() = default;

VPolygon::VPolygon(const std::vector<glm::dvec3>& points) : m_points(points) {}

std::shared_ptr<VPolygon> VPolygon::New(const std::vector<glm::dvec3>& points)
{
    return std::make_shared<VPolygon>(points);
}

void VPolygon::setPoints(const std::vector<glm::dvec3>& points)
{
    m_points = points;
    // Every change to the points must reset this flag, or draw() would fill the old shape.
    m_tessellated = false;
}

bool VPolygon::setPoint(size_t index, const glm::dvec3& point)
{
    if (index >= m_points.size())
        return false;
    m_points[index] = point;
    m_tessellated = false;
    return true;
}

glm::box3 VPolygon::boundingBox() const
{
    glm::box3 box;
    for (const glm::dvec3& p : m_points)
        box.extend(p);
    return box;
}

void VPolygon::draw(OpenGL::Renderer* renderer) const
{
    if (!renderer || !isVisible() || m_points.size() < 2)
        return;
    if (!m_tessellated) {
        m_triangles.clear();
        // With two points the triangle list stays empty and only the outline can appear.
        if (m_points.size() >= 3) {
            GLUtesselator* tess = gluNewTess();
            if (tess) {
                Tessellation t;
                t.out = &m_triangles;
                using Callback = void(APIENTRY*)();
                // The _DATA callbacks receive the pointer passed to gluTessBeginPolygon(), here
                // &t. The casts are needed because gluTessCallback() takes one function type for
                // all of them.
                gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&onBegin));
                gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&onVertex));
                gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<Callback>(&onEnd));
                gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&onCombine));
                gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&onError));
                // With the odd rule, an area the outline winds around twice is left open, such as
                // the centre of a five-pointed star drawn in one stroke.
                gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
                // Fixes the projection to the xy plane, so GLU does not work out a normal from the
                // points.
                gluTessNormal(tess, 0.0, 0.0, 1.0);
                // GLU takes non-const pointers, while m_points is const in this method. It also
                // holds them until gluTessEndPolygon(), so the copy must outlive that call and
                // must not be resized before it.
                std::vector<glm::dvec3> corners = m_points;
                gluTessBeginPolygon(tess, &t);
                gluTessBeginContour(tess);
                for (glm::dvec3& c : corners)
                    gluTessVertex(tess, &c.x, &c);
                gluTessEndContour(tess);
                gluTessEndPolygon(tess);
                gluDeleteTess(tess);
            }
        }
        m_tessellated = true;
    }
    draw::ObjectState state;
    if (style().fills() && !m_triangles.empty())
        draw::arrays(renderer, GL_TRIANGLES, m_triangles, style().baseColor());
    if (style().outlines()) {
        draw::setLineWidth(style().borderSize());
        draw::arrays(renderer, GL_LINE_LOOP, m_points, style().borderColor());
    }
}

bool VPolygon::hitTest(const glm::dvec3& point, double tolerance) const
{
    // The interior counts only when it is filled; otherwise a hit must lie near the outline,
    // including its closing edge.
    if (style().fills() && draw::insidePolygon(point, m_points))
        return true;
    return draw::distanceToPolyline(point, m_points, true) <= tolerance;
}
