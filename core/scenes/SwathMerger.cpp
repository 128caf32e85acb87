/*
 * Blends two families of swaths into one picture with off-screen passes. merge() joins the points
 * and colours of a family into a single triangulated mesh, kept in _tMesh or _lMesh. draw()
 * renders those meshes into _inputA and _inputB, lets the shader combine both into _output and
 * lays the result over the view, with the outline on top. init() has to run first, with a GL
 * context current, since draw() returns at once without the textures and the frame buffer. Alpha
 * carries coverage through the passes: 0 means that no swath covers the texel.
 */
#include <CoreRT/SwathMerger.h>

#include <CoreRT/Swath.h>

#include "GLState.h"

#include <Framework/Objects/VGroup.h>
#include <Framework/Objects/VMesh.h>
#include <Framework/Objects/VPolyLine.h>
#include <Framework/Objects/VSplineStrip.h>
#include <Framework/Objects/VStyle.h>
#include <Framework/OpenGL/Renderer.h>
#include <Framework/glm/Triangulation.h>

namespace CoreRT {

namespace {

// Takes positions as clip coordinates and derives the texture coordinates from them, -1 becoming 0
// and 1 becoming 1. That is why the blend pass draws its quad without texture coordinates.
const char* const vertexShader =
    "varying vec2 texcoord; void main() { gl_Position = gl_Vertex; texcoord = gl_Vertex.xy * 0.5 + 0.5; }";

// A texel covered in neither input is discarded and keeps the transparent clear colour. Covered in
// one input, it is copied to the other side first, so the mix returns it unchanged. Covered in
// both, it leans to the brighter one: 0.2 and 0.8 give 0.3 * 0.2 + 0.7 * 0.8 = 0.62.
const char* const fragmentShader =
    "uniform sampler2D inputA; uniform sampler2D inputB; varying vec2 texcoord; void main() { vec4 pxlA = "
    "texture2D(inputA,texcoord); vec4 pxlB = texture2D(inputB,texcoord); if( pxlA.a <= 0.0 && pxlB.a <= 0.0 ) "
    "discard; if( pxlA.a <= 0.0 ) pxlA = pxlB; if( pxlB.a <= 0.0 ) pxlB = pxlA; vec4 mx = max(pxlA,pxlB); vec4 mn "
    "= min(pxlA,pxlB); vec4 avg = mix(mn,mx,0.7); gl_FragData[0] = vec4(avg.rgb,1.0); }";

void clearToTransparent()
{
    // The clear colour belongs to the GL_COLOR_BUFFER_BIT attribute group, so this one bit covers
    // what is changed here.
    gl::AttribGuard state(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void fullViewQuad(bool textured)
{
    glBegin(GL_QUADS);
    if (textured)
        glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    if (textured)
        glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    if (textured)
        glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    if (textured)
        glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

}  // namespace

SwathMerger::SwathMerger() = default;

SwathMerger::~SwathMerger() = default;

bool SwathMerger::init()
{
    _inputA = OpenGL::Texture2D::New(4, GL_RGBA, GL_UNSIGNED_BYTE, 0, false, TextureSize, TextureSize, nullptr);
    _inputB = OpenGL::Texture2D::New(4, GL_RGBA, GL_UNSIGNED_BYTE, 0, false, TextureSize, TextureSize, nullptr);
    _output = OpenGL::Texture2D::New(4, GL_RGBA, GL_UNSIGNED_BYTE, 0, false, TextureSize, TextureSize, nullptr);
    // An input whose family has no mesh is never drawn into: it must read
    // as uncovered, not as whatever the new texture held.
    _inputA->clear();
    _inputB->clear();
    _output->clear();
    _program.attachVertexShader(vertexShader);
    _program.attachFragmentShader(fragmentShader);
    _program.compile("");
    _program.log();
    _frameBuffer.create();
    _frameBuffer.log();
    return true;
}

// Gathers the first object of each swath's group, which Swath::create() makes the mesh or the
// strip, so outlines stay out. Colours and points are appended in the same order to keep colour n
// with point n.
std::shared_ptr<VMesh> SwathMerger::merge(const std::vector<std::shared_ptr<Swath>>& swaths,
                                          const std::shared_ptr<VMesh>& previous)
{
    std::vector<glm::dvec3> points;
    std::vector<glm::vec4> colours;
    for (const std::shared_ptr<Swath>& swath : swaths) {
        if (!swath)
            continue;
        const VGroup* group = dynamic_cast<const VGroup*>(swath->getGeometry().get());
        const std::shared_ptr<VObject> first = group ? group->firstObject() : nullptr;
        if (!first)
            continue;
        if (first->type() == VObject::MeshType) {
            const VMesh* mesh = static_cast<const VMesh*>(first.get());
            colours.insert(colours.end(), mesh->vertexColors().begin(), mesh->vertexColors().end());
            const std::vector<glm::dvec3> own = mesh->getPoints();
            points.insert(points.end(), own.begin(), own.end());
        } else if (first->type() == VObject::SplineStripType) {
            const VSplineStrip* strip = static_cast<const VSplineStrip*>(first.get());
            colours.insert(colours.end(), strip->colors().begin(), strip->colors().end());
            points.insert(points.end(), strip->centerLine().begin(), strip->centerLine().end());
        }
    }
    // With nothing to merge, the family keeps the mesh it had; unmergeSwaths() is what drops it.
    if (points.empty())
        return previous;
    // The points of the whole family are triangulated together, so triangles can also span
    // neighbouring swaths; the swaths' own indices are not used.
    auto mesh = VMesh::New(points, glm::Triangulation::triangulate3D(points));
    if (!colours.empty())
        mesh->setVertexColors(colours);
    return mesh;
}

void SwathMerger::mergeTSwaths(const std::vector<std::shared_ptr<Swath>>& swaths) { _tMesh = merge(swaths, _tMesh); }

void SwathMerger::mergeLSwaths(const std::vector<std::shared_ptr<Swath>>& swaths) { _lMesh = merge(swaths, _lMesh); }

// Drops the merged meshes but leaves the textures and the outline as they are.
void SwathMerger::unmergeSwaths()
{
    _lMesh.reset();
    _tMesh.reset();
}

void SwathMerger::setBorders(const std::vector<glm::dvec3>& points, const VStyle& style)
{
    _outline = VPolyLine::New(points);
    _outline->setStyle(style);
}

// Renders one family with the renderer's view into the given texture. The texture is detached
// afterwards because the blend pass samples it, and sampling a texture that is attached to the
// bound frame buffer is undefined in OpenGL.
void SwathMerger::drawInto(const std::shared_ptr<OpenGL::Texture2D>& texture, const std::shared_ptr<VMesh>& mesh,
                           OpenGL::Renderer* renderer)
{
    _frameBuffer.attachTexture(0, texture->id());
    _frameBuffer.bind(TextureSize, TextureSize);
    clearToTransparent();
    mesh->draw(renderer);
    _frameBuffer.unbind();
    _frameBuffer.detach(0);
}

void SwathMerger::draw(OpenGL::Renderer* renderer)
{
    if (!renderer || !_inputA || !_inputB || !_output || !_frameBuffer.isCreated())
        return;
    if (_lMesh)
        drawInto(_inputA, _lMesh, renderer);
    if (_tMesh)
        drawInto(_inputB, _tMesh, renderer);

    {
        // The blend pass writes every covered texel as it is.
        gl::AttribGuard state(GL_ENABLE_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        // The units have to agree with the sampler uniforms set below: inputA reads unit 0, inputB
        // unit 1.
        _inputA->bind(0);
        _inputB->bind(1);
        _frameBuffer.attachTexture(0, _output->id());
        _frameBuffer.bind(TextureSize, TextureSize);
        clearToTransparent();
        _program.bind();
        _program.setUniform("inputA", 0);
        _program.setUniform("inputB", 1);
        fullViewQuad(false);
        _frameBuffer.unbind();
        _frameBuffer.detach(0);
        _program.unbind();
        _inputA->unbind();
        _inputB->unbind();
    }

    {
        // With both matrices at identity the quad's corners at -1 and 1 fill the viewport. The
        // block ends before the outline is drawn, as the outline is given in scene coordinates.
        gl::MatrixGuard matrices;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gl::AttribGuard state(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        // Texels no swath covers are transparent: the view shows through.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        _output->bind(0);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        fullViewQuad(true);
        _output->unbind();
    }

    if (_outline)
        _outline->draw(renderer);
}

}  // namespace CoreRT
