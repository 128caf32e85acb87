#pragma once
// Builds the survey report document of a recorded project from a filled
// template, drawing its map pictures itself: one overview map of all tracks
// and one detail map per target, each rendered with the framework renderer
// into the BACK BUFFER of the OpenGL context current on the calling thread,
// read back, flipped to rows top first and compressed (JPEG, quality 95).
//
// Calling order (the report dialog): fill a Template; make current a hidden
// QGLWidget that shares QtFwk::GLGraphicsView::getSharedGLWidget(), resized
// to width x height (a hidden widget's native window keeps the size it was
// made with, so resize its windowHandle() too: the back buffer is the
// window's); build(project, &template, width, height); take
// document(); destroy the widget, the builder and the template; hand the
// document to a writer and later delete it. Nothing else may draw into the
// context during the build.
//
// Failures: build returns false and keeps the previous document when the
// project or the template is null, when width or height is not positive,
// when the template's scale or page size is not above zero, or when no
// OpenGL context is current. In those cases the template's pictures stay the
// caller's. On success they belong to the new document.
//
// Scales: a detail map is drawn at the template's scale when its target
// (markers' box x 1.2, at least 1 x 1 map unit) fits 80 % of the paper at
// that scale; otherwise at the first standard scale that fits (50, 100,
// 200, 400, 500, 800), else 1000 with the box cut to what fits the page.
//
// GUI thread only.

#include <CoreRT/CoreExport.h>

#include <GlmBox/box3.h>

#include <string>

namespace OpenGL {
class Renderer;
}

namespace CoreRT {

class Project;

namespace Report {

class Area;
class Document;
class Header;
class Survey;
class Template;

class CORE_EXPORT Builder {
public:
    static constexpr double kOverviewMarginFactor = 1.02;
    static constexpr double kOverlapTolerance = 2e-8;
    static constexpr double kMarkerBoxFactor = 1.2;
    static constexpr double kMinimumDetailExtent = 0.5;
    static constexpr double kUsablePageFraction = 0.8;
    static constexpr double kNearPlane = -50.0;
    static constexpr double kFarPlane = 50.0;
    static constexpr int kCompressionQuality = 95;
    static constexpr int kLargestScale = 1000;

    Builder() = default;
    // Leaves the last document alone: the caller owns it.
    ~Builder() = default;
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // width, height: the pixel size of every map picture, the size of the
    // current drawable. See the header comment for failures.
    bool build(Project* project, Template* tmpl, int width, int height);
    // The document of the last successful build, or null.
    Document* document() const { return _document; }

    // The text of a positioning type: 0 "none", 1 "with GPS", 2 "with GPS
    // and PPS", 3 "with Total Station", any other empty.
    static std::wstring positioningSystemTypeText(int type);
    // The scale of a detail map whose target needs 1:required to fill 80 %
    // of the paper, when the caller asked for 1:wanted.
    static int detailScale(double required, int wanted);

private:
    Header* buildHeader(Project* project, Template* tmpl);
    Survey* buildSurvey(Project* project, Template* tmpl, int width, int height);
    Area* buildArea(Project* project, int width, int height, OpenGL::Renderer& renderer, const glm::box3& box,
                    int scale);
    void destroy();

    Document* _document = nullptr;
};

}  // namespace Report
}  // namespace CoreRT
