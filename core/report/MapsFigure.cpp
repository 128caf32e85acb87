// The picture of one channel part: the coloured section drawn with its axes
// in the back buffer and read back, then the markers, their labels and the
// velocity lines painted over it.
#include <CoreRT/Report/MapsBuilder.h>

#include <CoreRT/Application.h>
#include <CoreRT/CartesianAxes.h>
#include <CoreRT/Distance.h>
#include <CoreRT/DistanceValue.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/Marker.h>
#include <CoreRT/Project.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/PropagationVelocity.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/RoundToInt.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManager.h>

#include <Framework/OpenGL/Color.h>
#include "GLState.h"
#include <Framework/OpenGL/Image.h>
#include <Framework/OpenGL/Renderer.h>

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QStringList>

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <memory>

namespace CoreRT {
namespace Report {

namespace {

// Measuring and painting both go through this one font, so a box from computeTextBox fits the text
// drawTextBox puts in it. It is built on the first call, not at program start, because a QFont
// needs the Qt application to exist.
const QFont& mapsLabelFont()
{
    static const QFont font("Verdana", 11);
    return font;
}

// Falls back to metres when there is no Application instance to ask; mapsDepthUnit does the same.
// The two settings are separate, so a picture may show distances and depths in different units.
Distance mapsDistanceUnit()
{
    return Application::_sharedThis ? Application::_sharedThis->localeSettings().distanceUnits()
                                    : Distance::meters();
}

Distance mapsDepthUnit()
{
    return Application::_sharedThis ? Application::_sharedThis->localeSettings().depthUnits() : Distance::meters();
}

// Takes metres only. With feet as the unit, 3.048 comes back as 10.
double mapsInUnit(double metres, const Distance& unit)
{
    return DistanceValue(metres, Distance::meters()).convertTo(unit).value();
}

// Smallest power of two not below the value: 600 gives 1024, 512 stays 512, and zero or less gives
// 1.
int mapsPowerOfTwo(int value)
{
    int size = 1;
    while (size < value)
        size *= 2;
    return size;
}

// Owns one OpenGL texture name for the time a part is drawn.
class MapsTexture {
public:
    MapsTexture() { glGenTextures(1, &_name); }
    ~MapsTexture() { glDeleteTextures(1, &_name); }
    // A copy would hold the same texture name and delete it a second time. Construction and
    // destruction both call OpenGL, so the context must be current for the object's whole life.
    MapsTexture(const MapsTexture&) = delete;
    MapsTexture& operator=(const MapsTexture&) = delete;
    GLuint name() const { return _name; }

private:
    GLuint _name = 0;
};

}  // namespace

int MapsBuilder::labelLineHeight()
{
    return QFontMetrics(mapsLabelFont()).height();
}

// The argument is in centimetres per nanosecond whatever the settings are; the depth unit only
// picks how it is written. 10 gives "10.0 cm/ns" with a metric unit and "3.9 in/ns" with an
// imperial one. A unit that is neither gives an empty string.
QString MapsBuilder::velocityText(double centimetersPerNanosecond)
{
    const Distance unit = mapsDepthUnit();
    if (unit.isMetricUnit())
        return QString::number(centimetersPerNanosecond, 'f', 1) + " cm/ns";
    if (unit.isImperialUnit()) {
        const double inches =
            DistanceValue(centimetersPerNanosecond, Distance::centimeters()).convertTo(Distance::inches()).value();
        return QString::number(inches, 'f', 1) + " in/ns";
    }
    return QString();
}

// Expects t and depth in metres and converts each to its own unit. The result has a line each for
// name, position, velocity and comment; an empty comment still leaves its blank last line, which
// computeTextBox counts. Cutting name and comment to 32 characters limits how wide the box can
// grow.
QString MapsBuilder::markerLabel(const QString& name, const QString& comment, double t, double depth,
                                 double centimetersPerNanosecond)
{
    const Distance distanceUnit = mapsDistanceUnit();
    const Distance depthUnit = mapsDepthUnit();
    return QString("%1\n(%2%3;%4%5)\n%6\n%7")
        .arg(name.left(32))
        .arg(QString::number(mapsInUnit(t, distanceUnit), 'f', 2))
        .arg(QString::fromStdString(distanceUnit.symbol()))
        .arg(QString::number(mapsInUnit(depth, depthUnit), 'f', 2))
        .arg(QString::fromStdString(depthUnit.symbol()))
        .arg(QString("v: %1").arg(velocityText(centimetersPerNanosecond)))
        .arg(comment.left(32));
}

QRect MapsBuilder::computeTextBox(const QString& text, const QPoint& anchor)
{
    const QStringList lines = text.split('\n');
    QString widest;
    for (const QString& line : lines)
        if (line.size() > widest.size())
            widest = line;
    const QFontMetrics metrics(mapsLabelFont());
    const int width = metrics.horizontalAdvance(widest);
    // The anchor is the top left corner, and QRect counts both corners as inside. Four lines of 14
    // pixels at y 100 end at 159, so height() is 60. The extra pixels are the padding that
    // drawTextBox uses up with its text offsets.
    return QRect(QPoint(anchor.x(), anchor.y()),
                 QPoint(anchor.x() + width + 7, anchor.y() + lines.size() * metrics.height() + 3));
}

// Needs the same text and anchor that placeLabel worked with, or the frame covers another area
// than the one kept free. The white fill comes first so that lines already painted do not show
// through the text. Painter state is saved and restored, so the caller's pen and font survive.
void MapsBuilder::drawTextBox(const QString& text, const QPoint& anchor, QColor& colour, QPainter* painter)
{
    const QRect frame = computeTextBox(text, anchor);
    const int lineHeight = labelLineHeight();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillRect(frame, Qt::white);
    painter->setPen(QPen(colour, 2));
    painter->drawRect(frame);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setPen(QPen(Qt::black, 1));
    painter->setFont(mapsLabelFont());
    const QStringList lines = text.split('\n');
    // drawText takes the baseline, not the top of the line, hence i + 1: with 14-pixel lines the
    // first baseline is 15 pixels below the frame's top.
    for (int i = 0; i < lines.size(); ++i)
        painter->drawText(QPoint(frame.left() + 4, frame.top() + 1 + (i + 1) * lineHeight), lines[i]);
    painter->restore();
}

// Searches for a free spot by stepping down past occupied boxes, then to the next column when the
// height runs out. The result is a best effort: when no free spot turns up, the last anchor tried
// is returned, even if it overlaps.
QPoint MapsBuilder::placeLabel(const QString& text, int x, const QRect& lower, const std::vector<QRect>& placed)
{
    // Four line heights keep the labels below the two velocity lines that buildImageMap writes at
    // the top of the same area.
    const int y0 = lower.top() + 4 * labelLineHeight();
    QPoint anchor(x, y0);
    // Moving right to avoid a box and left again to stay inside can alternate without end, so the
    // rounds are capped. A move may also land on a box tested earlier in the round, which is why
    // only a round without moves counts as settled.
    for (int round = 0; round < kMaxPlacementRounds; ++round) {
        bool moved = false;
        for (const QRect& box : placed) {
            if (!box.intersects(computeTextBox(text, anchor)))
                continue;
            // Steps by the size of the box that is in the way, plus a gap of 8. With a 60-pixel
            // box and the anchor at y 356, the next try is y 424, provided 356 + 128 does not pass
            // the bottom; otherwise it goes one box width to the right and back to y0.
            if (anchor.y() + 2 * box.height() + 8 > lower.bottom())
                anchor = QPoint(anchor.x() + box.width() + 8, y0);
            else
                anchor.setY(anchor.y() + box.height() + 8);
            moved = true;
        }
        const QRect frame = computeTextBox(text, anchor);
        // The strict test also fails for a frame that merely touches the edge. One reaching 40
        // pixels past the right side is pulled back by 40 and checked again against the placed
        // boxes; one that fails in another way is accepted where it stands.
        if (!lower.contains(frame, true)) {
            if (frame.right() > lower.right()) {
                anchor = QPoint(anchor.x() - (frame.right() - lower.right()), y0);
                continue;
            }
            break;
        }
        if (!moved)
            break;
    }
    return anchor;
}

// Paints the RGBA samples stretched over screenBox, with the first pixel row along the box's lower
// edge. Only the box's size and lower y are used, so it has to start at x 0, as the one from
// buildImageMap does. The model view matrix is put back at the end, while the blend function stays
// as set here.
void MapsBuilder::drawData(unsigned char* pixels, int columns, int rows, const glm::box3& screenBox,
                           OpenGL::Renderer& renderer)
{
    const glm::dmat4 saved = renderer.modelViewMatrix();
    const int textureWidth = mapsPowerOfTwo(columns);
    const int textureHeight = mapsPowerOfTwo(rows);
    const glm::dvec3 size = screenBox.isEmpty(1e-8) ? glm::dvec3(0.0) : screenBox.size();
    glm::dmat4 modelView = glm::translate(glm::dmat4(1.0), glm::dvec3(0.0, static_cast<int>(screenBox.min.y), 0.0));
    modelView = glm::scale(modelView, glm::dvec3(size.x, size.y, 1.0));
    renderer.setModelView(modelView);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    {
        MapsTexture texture;
        glBindTexture(GL_TEXTURE_2D, texture.name());
        // Zeroed texels are fully transparent, so null pixels, or the unused rest of the texture,
        // let the background show.
        std::vector<unsigned char> zeros(static_cast<std::size_t>(textureWidth) * textureHeight * 4, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     zeros.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The default minifying filter expects mipmaps; without this line the texture would be
        // incomplete and not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (pixels)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, textureHeight - rows, columns, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels);
        {
            CoreRT::gl::AttribGuard enables(GL_ENABLE_BIT);
            glEnable(GL_BLEND);
            glActiveTexture(GL_TEXTURE0);
            glEnable(GL_TEXTURE_2D);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            // The data sits at the high-t end of the texture. For 300 columns and 600 rows the
            // texture is 512 by 1024, the upload starts at row 424, s is 300/512 and t is
            // 424/1024, so the quad covers just the data.
            const double s = static_cast<double>(columns) / textureWidth;
            const double t = 1.0 - static_cast<double>(rows) / textureHeight;
            glBegin(GL_TRIANGLE_STRIP);
            glTexCoord2d(0.0, 1.0);
            glVertex2d(0.0, 1.0);
            glTexCoord2d(0.0, t);
            glVertex2d(0.0, 0.0);
            glTexCoord2d(s, 1.0);
            glVertex2d(1.0, 1.0);
            glTexCoord2d(s, t);
            glVertex2d(1.0, 0.0);
            glEnd();
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    renderer.setModelView(saved);
}

// Needs a current OpenGL context and a non-null project. Null pixels still give axes and labels on
// white. Returns a new element, or null if nothing could be read back.
ImageElement* MapsBuilder::buildImageMap(Project* project, int channel, unsigned char* pixels, const glm::box3& box,
                                         int columns, int rows, OpenGL::Renderer& renderer)
{
    const glm::ivec4 viewport = renderer.viewport();
    const int W = viewport[2];
    const int H = viewport[3];
    // Multiplying before dividing keeps the integer result from dropping to 0. A part with half of
    // _sweepsPerPart is drawn half as wide, so the distance scale is the same from part to part.
    const int w = (W - kRightMargin) * columns / _sweepsPerPart;
    // Over 1024 samples the data would pass the bottom of the viewport.
    const int h = std::min(((H - kTopMargin) * rows / _referenceSamples) / 2, H - kTopMargin);
    // The same area is kept twice: dataRect counts y downwards for QPainter, dataBox counts it
    // upwards for OpenGL. The top edge is kTopMargin in one and H - kTopMargin in the other, so
    // change both together.
    const QRect dataRect(0, kTopMargin, w, h);
    const QRect lowerRect(0, h + kTopMargin, W, H - h - kTopMargin);
    glm::box3 dataBox;
    dataBox.extend(glm::dvec3(0.0, H - h - kTopMargin, 0.0));
    dataBox.extend(glm::dvec3(w, H - kTopMargin, 0.0));

    const Distance distanceUnit = mapsDistanceUnit();
    const Distance depthUnit = mapsDepthUnit();
    std::unique_ptr<OpenGL::Image> read;
    {
        CoreRT::gl::AttribGuard callerState(GL_ALL_ATTRIB_BITS);
        renderer.setClearColor(OpenGL::Color::white());
        renderer.clearBackground();
        renderer.setScreenSpaceProjection();
        renderer.setModelView(glm::dmat4(1.0));

        CartesianAxes axes;
        axes.setFonts(&GraphicResources::blackfonts, 12.0f);
        axes.enable(true);
        const double depthMaximum = mapsInUnit(box.max.y, depthUnit);
        axes.setXAxis(glm::dvec3(0.0, H - kTopMargin, 0.0), glm::dvec3(w, H - kTopMargin, 0.0),
                      mapsInUnit(box.min.x, distanceUnit), mapsInUnit(box.max.x, distanceUnit), true, true);
        // Runs from the top of the right edge down, so depth values grow downwards.
        axes.setYAxis(glm::dvec3(w, H - kTopMargin, 0.0), glm::dvec3(w, H - h - kTopMargin, 0.0),
                      mapsInUnit(box.min.y, depthUnit), depthMaximum, true, true);
        for (Axis* axis : {&axes.xAxis(), &axes.yAxis()}) {
            axis->setColor(OpenGL::Color::black());
            axis->setTickSide(0);
        }
        axes.xAxis().layoutLabel(distanceUnit.symbol(), 0.5);
        axes.yAxis().layoutLabel(depthUnit.symbol(), 0.5);
        axes.xAxis().setStyle(2);
        axes.yAxis().setStyle(depthMaximum < 100.0 ? 2 : 1);

        drawData(pixels, columns, rows, dataBox, renderer);
        glm::box3 whole;
        whole.extend(glm::dvec3(0.0));
        whole.extend(glm::dvec3(W, H, 0.0));
        axes.update(whole, 1.0);
        axes.draw(&renderer);
        // Axis::draw passes its labels on through addText, so this has to follow axes.draw and
        // precede the read-back.
        renderer.drawText();
        glFinish();
        read.reset(renderer.readBuffer(0, 0, 0, W, H));
    }
    if (!read || read->isEmpty())
        return nullptr;

    const QImage::Format format = read->numChannels() == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB888;
    // This QImage only wraps the buffer of read, which therefore must live until the pixmap has
    // been made. The vertical flip is needed because OpenGL's rows start at the bottom and Qt's at
    // the top.
    const QImage drawn(read->pixels(), read->width(), read->height(), read->width() * read->numChannels(), format);
    QPixmap pixmap = QPixmap::fromImage(drawn.rgbSwapped().mirrored(false, true));
    read.reset();

    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setFont(mapsLabelFont());
        const ProjectData* data = project->data();
        const PropagationVelocity v = data ? data->propagationVelocity() : PropagationVelocity(1e9);
        const int swath = project->currentTrackID();
        const int lineHeight = labelLineHeight();

        struct PlacedLabel {
            QPoint anchor;
            QString text;
            QColor colour;
        };
        std::vector<PlacedLabel> labels;
        std::vector<QRect> boxes;
        for (Target* target : TargetManager::targetsByChannel(channel)) {
            for (const Marker* marker : target->markers()) {
                const double t = marker->tCoord();
                // The range is half open, so a marker exactly on the border of two adjoining parts
                // appears in the later one only. It also rejects every marker when the box has no
                // width, which keeps the division for x below from dividing by zero.
                if (marker->swath() != swath || marker->channel() != channel || !(box.min.x <= t && t < box.max.x))
                    continue;
                // The project-wide velocity places the circle, while the label states the marker's
                // own depth and velocity, so the two depths can differ.
                const double d = marker->depth(v);
                // With 800 pixels for 10 to 20 metres, a marker at 12.5 lands at x 200.
                const int x = static_cast<int>(
                    roundToInt(dataRect.left() + dataRect.width() * (t - box.min.x) / (box.max.x - box.min.x)));
                const int y = dataRect.top() + static_cast<int>(dataRect.height() * d / (box.max.y - box.min.y));
                const QString text = markerLabel(QString::fromStdWString(target->name()),
                                                 QString::fromStdWString(target->comment()), t, marker->depth(),
                                                 marker->propagationVelocity().asCM_NS());
                const QPoint anchor = placeLabel(text, x, lowerRect, boxes);
                const uint8_t* rgb = target->color();
                const QColor colour(rgb[0], rgb[1], rgb[2], 255);
                labels.push_back({anchor, text, colour});
                // Later markers avoid this box, so the order of targets and markers decides who
                // gets the nearest spot.
                boxes.push_back(computeTextBox(text, anchor));
                painter.setPen(QPen(colour, 2));
                painter.drawLine(QPoint(x, y + 4), anchor);
                painter.drawEllipse(QPoint(x, y), 4, 4);
            }
        }
        painter.setPen(QPen(Qt::black, 1));
        const QPoint first(lowerRect.left(), lowerRect.top() + lineHeight + 5);
        painter.drawText(first, QCoreApplication::translate("CoreRT::Report::MapsBuilder", "Propagation velocity: %1")
                                    .arg(velocityText(v.asCM_NS())));
        painter.drawText(first + QPoint(0, lineHeight),
                         QCoreApplication::translate("CoreRT::Report::MapsBuilder", "v: propagation velocity of marker"));
        // Boxes are painted after all the connecting lines, so that no line crosses a label's
        // text.
        for (PlacedLabel& label : labels)
            drawTextBox(label.text, label.anchor, label.colour, &painter);
    }

    QImage result = pixmap.toImage();
    const bool alpha = result.hasAlphaChannel();
    result = result.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    const int channels = alpha ? 4 : 3;
    const int rowBytes = result.width() * channels;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(rowBytes) * result.height());
    // QImage pads each row to a multiple of four bytes: 101 RGB pixels use 303 bytes but occupy
    // 304. Copying row by row drops the padding.
    for (int y = 0; y < result.height(); ++y)
        std::memcpy(bytes.data() + static_cast<std::size_t>(y) * rowBytes, result.constScanLine(y), rowBytes);
    return new ImageElement(result.width(), result.height(), channels, bytes.data(), box);
}

}  // namespace Report
}  // namespace CoreRT
