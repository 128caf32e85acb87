#pragma once
// Builds the document of a data-analysis report: for every track of a
// project and every channel of its radar configuration a Map holding one
// picture per part of at most 1500 sweeps of the channel's processed data,
// drawn with axes, the targets' markers, their labels and the velocity
// lines. The caller makes an OpenGL context current before build() (a
// hidden QGLWidget of the report dialog: resize its windowHandle() too, or
// its back buffer keeps the size it was created with) and keeps it current
// until build() returns.
//
// The builder owns the document only until its next build; whoever takes
// document() destroys it.
#include <CoreRT/CoreExport.h>

#include <AppSteward/ChannelData.h>

#include <GlmBox/box3.h>

#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <string>
#include <vector>

class QColor;
class QPainter;

namespace OpenGL {
class Renderer;
}

namespace CoreRT {

class ColorMap;
class Project;

namespace Report {

class Document;
class Header;
class ImageElement;
class Map;
class Survey;
class Template;

class CORE_EXPORT MapsBuilder {
public:
    static constexpr int kTopMargin = 40;    // distance axis above the data
    static constexpr int kRightMargin = 60;  // depth axis right of the data
    static constexpr int kDataType = 2;
    static constexpr float kSampleScale = 1.5259021893143654e-05f;
    static constexpr float kSmallestRange = 1e-6f;
    // Label placement gives up after this many rounds and keeps the label
    // where it stands (a full lower rectangle has no free place).
    static constexpr int kMaxPlacementRounds = 64;

    MapsBuilder() = default;
    ~MapsBuilder() = default;
    MapsBuilder(const MapsBuilder&) = default;
    MapsBuilder& operator=(const MapsBuilder&) = default;

    bool build(Project* project, Template* tmpl, int width, int height);
    Document* document() const { return _document; }

    // The survey report's type texts differ for 3 ("with Total Station").
    static std::wstring positioningSystemTypeText(int type);

    // Packed RGBA rows, bottom row first (the shallowest sample last); null
    // for a null grid. The caller deletes[] the array.
    static unsigned char* updateData(const AppSteward::ChannelData::Grid* grid, const ColorMap& palette,
                                     double minimum, double maximum);
    // The palette index of one sample for the display range.
    static int colorIndex(short sample, double minimum, double maximum);

    // The frame of a label whose top-left corner is at anchor.
    static QRect computeTextBox(const QString& text, const QPoint& anchor);
    static void drawTextBox(const QString& text, const QPoint& anchor, QColor& colour, QPainter* painter);
    // Where a label with its marker at x goes among the boxes already placed,
    // inside the lower rectangle.
    static QPoint placeLabel(const QString& text, int x, const QRect& lower, const std::vector<QRect>& placed);
    // "3.9 in/ns" and the like for the depth unit's system; empty for a
    // system neither metric nor imperial.
    static QString velocityText(double centimetersPerNanosecond);
    static int labelLineHeight();
    // A marker's label: name and comment cut to 32 characters, position and
    // stored depth in the display units, the marker's own velocity.
    static QString markerLabel(const QString& name, const QString& comment, double t, double depth,
                               double centimetersPerNanosecond);

    // The part loop over one channel's data: calls part(grid, box, columns,
    // rows) for each part, in along-track order. Works on any source with
    // the channel data's calls. Ends when no sweep comes, when a part does
    // not move the position on (t' <= t) or when the position passes the
    // channel's last sweep, so a source repeating its last page cannot make
    // endless parts.
    template <class Source, class PartFn>
    static int forEachPart(Source& source, int sweepsPerPart, PartFn part);

private:
    friend struct MapsBuilderProbe;  // the picture tests draw single parts

    Header* buildHeader(Project* project, Template* tmpl);
    Survey* buildSurvey(Project* project, Template* tmpl, int width, int height);
    void buildParts(Project* project, Map* map, int channel, OpenGL::Renderer& renderer);
    ImageElement* buildImageMap(Project* project, int channel, unsigned char* pixels, const glm::box3& box,
                                int columns, int rows, OpenGL::Renderer& renderer);
    void drawData(unsigned char* pixels, int columns, int rows, const glm::box3& screenBox,
                  OpenGL::Renderer& renderer);
    void destroy();

    Document* _document = nullptr;
    int _sweepsPerPart = 1500;
    int _referenceSamples = 512;
};

template <class Source, class PartFn>
int MapsBuilder::forEachPart(Source& source, int sweepsPerPart, PartFn part)
{
    const auto type = static_cast<DataManager::DataType>(kDataType);
    source.updateInfo(type);
    if (sweepsPerPart > 0 && sweepsPerPart != source.pageSize())
        source.setPageSize(sweepsPerPart);
    int parts = 0;
    float t = source.tMin();
    const float last = source.tMax();
    for (;;) {
        if (t > last)
            break;
        const int n = std::min(source.pageSize(), source.sweepCount());
        source.updateData(type, t, t + source.sweepSize() * n);
        const auto* grid = source.data();
        const int columns = grid ? grid->secondSize() : 0;
        const int rows = grid ? grid->firstSize() : 0;
        if (columns < 1 || rows < 1)
            break;
        const float next = t + source.sweepSize() * columns;
        glm::box3 box;
        box.extend(glm::dvec3(t, 0.0, 0.0));
        box.extend(glm::dvec3(next, source.depth(), 0.0));
        part(grid, box, columns, rows);
        ++parts;
        if (!(next > t))
            break;
        t = next;
    }
    return parts;
}

}  // namespace Report
}  // namespace CoreRT
