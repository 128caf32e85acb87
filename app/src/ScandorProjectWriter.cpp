/*
 * Turns a review project into the XML text of a project description file and puts it on disk in
 * one replacing step. write() first has document() build the whole text in memory, and only then
 * opens the file, so the disk work deals with finished bytes. document() opens the root and hands
 * one stream writer down through the node methods, which append in call order; their sequence is
 * therefore the file's layout, and each must close what it opens. Binary parts, the grid and the
 * targets, are collected in memory and embedded as Base64. The targets come from the process-wide
 * registry, not from the project passed in.
 */
#include "ScandorProjectWriter.h"

#include <CoreRT/Application.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/CartographyManager.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/Project.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/Projection.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/VectorLayer.h>

#include <AppSteward/PositioningSystem.h>

#include <QDir>
#include <QSaveFile>
#include <QString>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Scandor {

namespace {

// Fixed notation with two decimals: 3.14159 gives "3.14" and 1.0e8 gives "100000000.00", with no
// exponent. NaN and infinity become "0.00", so the file holds no "nan" or "inf" text where a
// number is expected.
QString realText(double value) { return QString::number(std::isfinite(value) ? value : 0.0, 'f', 2); }

// Takes the widest signed type so that codes, track numbers and dates share one path.
// QString::number ignores the user's locale, so no digit grouping gets into the file.
QString integerText(long long value) { return QString::number(value); }

// A layer file inside the project folder is stored relative to it, so that
// the folder can move; any other path as it was given.
QString storedLayerPath(const CoreRT::Project& project, const QString& file)
{
    // Made absolute and cleaned so that "..", doubled separators and the like don't defeat the
    // prefix test below, which compares plain text.
    const QString folder = QDir::cleanPath(QDir(QString::fromStdWString(project.folder())).absolutePath());
    // A relative path is already in stored form. An empty project folder would make QDir stand for
    // the working directory, and files below that would wrongly be stored relative to it.
    if (!QDir::isAbsolutePath(file) || project.folder().empty())
        return file;
    // The slash added to the folder makes the match end at a whole folder name. With the folder
    // C:/jobs/a, the file C:/jobs/a/maps/x.tif is stored as maps/x.tif, while C:/jobs/ab/x.tif
    // doesn't match and stays absolute.
    const QString clean = QDir::cleanPath(file);
    if (!clean.startsWith(folder + QLatin1Char('/')))
        return file;
    return QDir(folder).relativeFilePath(clean);
}

// Used for open layers and for those the reader could not open, so both look the same in the file.
// Enabled is a constant here, not a state taken from the layer.
void vectorLayerElement(QXmlStreamWriter& xml, int epsg, const QString& path)
{
    xml.writeStartElement(QStringLiteral("Layer"));
    xml.writeAttribute(QStringLiteral("EPSG"), integerText(epsg));
    xml.writeAttribute(QStringLiteral("Enabled"), QStringLiteral("true"));
    // The path goes in after the attributes, because the stream writer accepts attributes only
    // until the element gets content. It also escapes characters such as the ampersand, so the
    // path needs no preparation.
    xml.writeCharacters(path);
    xml.writeEndElement();
}

// Raster counterpart of vectorLayerElement: it carries the WMS flag in place of an EPSG code.
// Transparency and Enabled are constants. The caller decides whether the path is made relative,
// since a web map's name must not be.
void rasterLayerElement(QXmlStreamWriter& xml, bool wms, const QString& path)
{
    xml.writeStartElement(QStringLiteral("Layer"));
    xml.writeAttribute(QStringLiteral("WMS"), wms ? QStringLiteral("true") : QStringLiteral("false"));
    xml.writeAttribute(QStringLiteral("Transparency"), QStringLiteral("1.0"));
    xml.writeAttribute(QStringLiteral("Enabled"), QStringLiteral("true"));
    xml.writeCharacters(path);
    xml.writeEndElement();
}

// Any value other than the two grid directions falls through to "GPS", so an unexpected type still
// yields a valid word.
QString writerTrackTypeText(int type)
{
    if (type == CoreRT::Track::Transversal)
        return QStringLiteral("Transversal");
    if (type == CoreRT::Track::Longitudinal)
        return QStringLiteral("Longitudinal");
    return QStringLiteral("GPS");
}

// Both the positioning and the settings nodes ask here, so a project without a positioning system
// is treated alike in the two places.
int positioningTypeOf(const CoreRT::Project& project)
{
    const AppSteward::PositioningSystem* system = project.getPositioningSystem();
    // No positioning system is the internal one: the odometer alone.
    return system ? system->type() : AppSteward::PositioningSystem::Internal;
}

// Passes the length explicitly, so zero bytes inside the binary data don't cut it short. Base64
// output is plain ASCII, which makes the Latin-1 conversion exact.
QString base64Of(const std::string& bytes)
{
    return QString::fromLatin1(QByteArray(bytes.data(), static_cast<int>(bytes.size())).toBase64());
}

// Empty text gives a single self-closing element; writeTextElement would give a start and end pair
// instead. The name must be plain Latin-1 text.
void textElement(QXmlStreamWriter& xml, const char* name, const QString& text)
{
    if (text.isEmpty())
        xml.writeEmptyElement(QLatin1String(name));
    else
        xml.writeTextElement(QLatin1String(name), text);
}

// North, South, East, West as reals with two decimals.
void boundsElement(QXmlStreamWriter& xml, double north, double south, double east, double west)
{
    // Serves both the survey's own bounds and those inside Swaths. Four doubles in a row are easy
    // to swap at a call: the order is north, south, east, west, not left, top, right, bottom.
    xml.writeStartElement(QStringLiteral("Bounds"));
    textElement(xml, "North", realText(north));
    textElement(xml, "South", realText(south));
    textElement(xml, "East", realText(east));
    textElement(xml, "West", realText(west));
    xml.writeEndElement();
}

}  // namespace

ScandorProjectWriter::~ScandorProjectWriter() = default;

// Returns true only once the new file has replaced the old one. On failure it returns false with a
// text in _lastError, which is cleared at the start so that an earlier failure doesn't linger.
bool ScandorProjectWriter::write(CoreRT::Project* project, const std::wstring& path)
{
    _lastError.clear();
    const QString fileName = QString::fromStdWString(path);
    if (!project) {
        _lastError = L"No project to write to " + path;
        return false;
    }
    // Built before the file is opened, so nothing that happens while the project is gathered can
    // touch the file on disk.
    const QByteArray bytes = document(project);

    // A temporary file beside the old one, renamed over it once complete.
    // Unbuffered: a write that fails (a full disk) fails here, where it is
    // seen, not in a flush at the rename.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        _lastError = L"Error opening file " + path;
        return false;
    }
    // The order matters: commit() does the rename and is reached only if the full length was
    // written, the flush succeeded and no error is pending. A short write counts as a failure too.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError ||
        !file.commit()) {
        // Drops the temporary file, so the file that was there before keeps its content.
        file.cancelWriting();
        _lastError = L"Error writing file " + path + L": " + file.errorString().toStdWString();
        return false;
    }
    return true;
}

// Returns the complete file content, or an empty array for a null project. It changes neither the
// project nor the last error, so it can be called without writing anything.
QByteArray ScandorProjectWriter::document(const CoreRT::Project* project) const
{
    QByteArray bytes;
    if (!project)
        return bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);

    // May be null, in which case Version is written as an empty attribute. The name and version
    // are filled in by one arg() call, so a percent sign in the name isn't taken for a
    // placeholder.
    const CoreRT::Application* application = CoreRT::Application::_sharedThis;
    xml.writeStartElement(QStringLiteral("Project"));
    xml.writeAttribute(QStringLiteral("SVY"), QStringLiteral("2"));
    xml.writeAttribute(QStringLiteral("Version"),
                       application ? QStringLiteral("%1 %2").arg(QString::fromStdString(application->name()),
                                                                 QString::fromStdString(application->version()))
                                   : QString());
    writeSurveyNode(xml, *project);
    xml.writeEndElement();
    // Auto-formatting starts with a line feed where a declaration would be,
    // and ends the root without one: the format has none before the root
    // and two after it.
    while (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    // Strips however many line feeds there are and then appends exactly two, so the ending doesn't
    // depend on how many the stream writer emits.
    while (bytes.endsWith('\n'))
        bytes.chop(1);
    bytes.append("\n\n");
    return bytes;
}

// Attributes come first, since none can be added once a child element has begun. Without a radar
// configuration the Configuration attribute is still present, but empty.
void ScandorProjectWriter::writeSurveyNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const
{
    const std::shared_ptr<RadarSetup::RadarConfiguration> configuration = project.getRadarConfiguration();
    xml.writeStartElement(QStringLiteral("Survey"));
    xml.writeAttribute(QStringLiteral("Name"), QString::fromStdWString(project.name()));
    xml.writeAttribute(QStringLiteral("Configuration"),
                       configuration ? QString::fromStdString(configuration->name()) : QString());
    xml.writeAttribute(QStringLiteral("StartTime"), integerText(project.startAcquisitionDate()));
    xml.writeAttribute(QStringLiteral("EndTime"), integerText(project.endAcquisitionDate()));
    writePositioningSystemNode(xml, project);
    writeSettingsNode(xml, project);
    writeSpatialReferenceSystemNode(xml, project);
    writeBoundsNode(xml, project);
    writeLayersNode(xml, project);
    writeGridNode(xml, project);
    writeSwathsNode(xml, project);
    writeTargetsNode(xml, project);
    xml.writeEndElement();
}

void ScandorProjectWriter::writePositioningSystemNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const
{
    // Indexed by the positioning type's numeric value, so the order here must follow that
    // enumeration. A type outside 0 to 3 gives an empty Type attribute instead of reading past the
    // array.
    static const char* const names[] = {"Internal", "GPS", "PPS", "TS"};
    const int type = positioningTypeOf(project);
    xml.writeStartElement(QStringLiteral("PositioningSystem"));
    xml.writeAttribute(QStringLiteral("Type"), type >= 0 && type <= 3 ? QLatin1String(names[type]) : QLatin1String(""));
    const AppSteward::PositioningSystem* system = project.getPositioningSystem();
    if (type == AppSteward::PositioningSystem::PPS && system) {
        // Attributes written after writeEmptyElement still belong to that element, and it needs no
        // end call. The writeEndElement below closes PositioningSystem.
        xml.writeEmptyElement(QStringLiteral("PPS"));
        xml.writeAttribute(QStringLiteral("Type"), integerText(system->ppsType()));
        xml.writeAttribute(QStringLiteral("SignalLevel"), integerText(system->ppsSignalLevel()));
        xml.writeAttribute(QStringLiteral("PortBaudRate"), integerText(system->ppsBaudRate()));
        xml.writeAttribute(QStringLiteral("PortStopBits"), integerText(system->ppsStopBits()));
        xml.writeAttribute(QStringLiteral("PortParity"), integerText(system->ppsParity()));
    }
    xml.writeEndElement();
}

void ScandorProjectWriter::writeSettingsNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const
{
    const CoreRT::ProjectSettings* settings = project.settings();
    // Here the node is left out altogether, unlike the grid, swaths and targets, which leave an
    // empty element when they have nothing to store.
    if (positioningTypeOf(project) == AppSteward::PositioningSystem::Internal || !settings)
        return;
    xml.writeStartElement(QStringLiteral("Settings"));
    textElement(xml, "StringFilter", QString::fromStdString(settings->positioningStringFilter()));
    xml.writeStartElement(QStringLiteral("Serial"));
    xml.writeAttribute(QStringLiteral("Port"), QString::fromStdString(settings->serialPort()));
    textElement(xml, "BaudRate", integerText(settings->serialBaudRate()));
    textElement(xml, "BitStop", integerText(settings->serialBitStop()));
    textElement(xml, "ByteSize", integerText(settings->serialByteSize()));
    textElement(xml, "Parity", integerText(settings->serialParity()));
    textElement(xml, "FlowControl", integerText(settings->serialFlowControl()));
    textElement(xml, "Log", settings->serialLogEnabled() ? QStringLiteral("true") : QStringLiteral("false"));
    xml.writeEndElement();
    xml.writeEndElement();
}

void ScandorProjectWriter::writeSpatialReferenceSystemNode(QXmlStreamWriter& xml,
                                                           const CoreRT::Project& project) const
{
    const CoreRT::SpatialReferenceSystem& srs = project.getSRS();
    // projection() is dereferenced further down, so this test has to come first.
    if (!srs.hasProjection()) {
        xml.writeEmptyElement(QStringLiteral("SpatialReferenceSystem"));
        return;
    }
    xml.writeStartElement(QStringLiteral("SpatialReferenceSystem"));
    xml.writeStartElement(QStringLiteral("Projection"));
    xml.writeAttribute(QStringLiteral("Name"), QString::fromStdString(srs.projection()->name()));
    textElement(xml, "EPSGCode", integerText(srs.projection()->EPSGCode()));
    xml.writeEndElement();
    xml.writeEndElement();
}

void ScandorProjectWriter::writeBoundsNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const
{
    const CoreRT::Project::Bounds bounds = project.bounds();
    boundsElement(xml, bounds.top, bounds.bottom, bounds.right, bounds.left);
}

// Order within the node: open vector layers, unopened vector layers, open raster layers, unopened
// raster layers. Writing the unopened ones back means that saving a project while a map file is
// unreachable doesn't lose the layer.
void ScandorProjectWriter::writeLayersNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const
{
    xml.writeStartElement(QStringLiteral("Layers"));
    // Layers the reader could not open keep their places in their kind.
    const std::vector<CoreRT::Project::UnopenedLayer>& unopened = project.unopenedLayers();
    if (const CoreRT::LayerStore* store = project.layerStore())
        for (const auto& entry : store->layers())
            if (entry.second)
                vectorLayerElement(xml, entry.second->epsg(),
                                   storedLayerPath(project, QString::fromStdWString(entry.second->filename())));
    // The path is written just as it was kept, without storedLayerPath.
    for (const CoreRT::Project::UnopenedLayer& layer : unopened)
        if (layer.vector)
            vectorLayerElement(xml, layer.epsg, QString::fromStdWString(layer.file));
    // A web map is named by its tile-source file name alone, so only the other raster layers go
    // through storedLayerPath.
    if (const CoreRT::CartographyManager* cartography = project.cartographyManager())
        for (const CoreRT::CartographyManager::Layer& layer : cartography->layers())
            rasterLayerElement(xml, layer.wms,
                               layer.wms ? QString::fromStdString(layer.file)
                                         : storedLayerPath(project, QString::fromStdString(layer.file)));
    for (const CoreRT::Project::UnopenedLayer& layer : unopened)
        if (!layer.vector)
            rasterLayerElement(xml, layer.wms, QString::fromStdWString(layer.file));
    xml.writeEndElement();
}

void ScandorProjectWriter::writeGridNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const
{
    // Also guards the use of assistedTrajectory() below, which is dereferenced without a test of
    // its own.
    if (!project.isAssisted()) {
        xml.writeEmptyElement(QStringLiteral("Grid"));
        return;
    }
    std::ostringstream binary;
    project.assistedTrajectory()->toBinary(binary);
    xml.writeStartElement(QStringLiteral("Grid"));
    textElement(xml, "Data", base64Of(binary.str()));
    xml.writeEndElement();
}

void ScandorProjectWriter::writeSwathsNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const
{
    const CoreRT::TrackManager* tracks = project.trackManager();
    if (!tracks || tracks->isEmpty()) {
        xml.writeEmptyElement(QStringLiteral("Swaths"));
        return;
    }
    xml.writeStartElement(QStringLiteral("Swaths"));
    // The corners must be finite and in order. A box with min.x 5 and max.x -5 is finite but
    // inverted, holds nothing, and so falls back to the survey's bounds. The y axis supplies north
    // and south, x east and west.
    const glm::box3 box = tracks->boundingBox();
    const bool finite = std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
                        std::isfinite(box.max.y) && box.min.x <= box.max.x && box.min.y <= box.max.y;
    if (finite) {
        boundsElement(xml, box.max.y, box.min.y, box.max.x, box.min.x);
    } else {
        // Tracks without swaths have no extent of their own: the survey's.
        const CoreRT::Project::Bounds bounds = project.bounds();
        boundsElement(xml, bounds.top, bounds.bottom, bounds.right, bounds.left);
    }

    // The saved tracks in their order, then every other track the manager
    // holds (a reopened survey's tracks are not all saved swaths of the
    // engine), so a rewrite never drops one.
    std::vector<int> ids = project.savedTrackIDs();
    // Appends only numbers not yet listed: with 3, 1 saved and 1, 2, 3 held, the result is 3, 1,
    // 2. Held keys are cast to int to match the saved list.
    for (const auto& held : tracks->tracks())
        if (std::find(ids.begin(), ids.end(), static_cast<int>(held.first)) == ids.end())
            ids.push_back(static_cast<int>(held.first));

    for (int id : ids) {
        // A saved number may no longer have a track in the manager; it is skipped, leaving no
        // element behind.
        const std::shared_ptr<CoreRT::Track> track = tracks->track(static_cast<unsigned>(id));
        if (!track)
            continue;
        xml.writeStartElement(QStringLiteral("SwathID"));
        xml.writeAttribute(QStringLiteral("Direction"),
                           track->direction() == CoreRT::Track::Pull ? QStringLiteral("pull") : QStringLiteral("push"));
        xml.writeAttribute(QStringLiteral("Type"), writerTrackTypeText(track->type()));
        if (project.isAssisted()) {
            xml.writeAttribute(QStringLiteral("GridIndex"), integerText(track->gridIndex()));
            // A negative original index means there is no original position to record, so both
            // attributes are left out. Index 0 is a real one and is written.
            if (track->originalGridIndex() >= 0) {
                xml.writeAttribute(QStringLiteral("TypeOriginal"), writerTrackTypeText(track->originalType()));
                xml.writeAttribute(QStringLiteral("GridIndexOriginal"), integerText(track->originalGridIndex()));
            }
        }
        // The track number is the element's text, so it has to follow the last attribute.
        xml.writeCharacters(integerText(track->id()));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// The project supplies just the propagation velocity, 0.00 if it has no data object. Whether there
// are targets, and which, is decided by the shared registry, so it must hold this project's
// targets at the time of the call.
void ScandorProjectWriter::writeTargetsNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const
{
    if (CoreRT::TargetManager::isEmpty()) {
        xml.writeEmptyElement(QStringLiteral("Targets"));
        return;
    }
    xml.writeStartElement(QStringLiteral("Targets"));
    const double velocity = project.data() ? project.data()->propagationVelocity().asM_S() : 0.0;
    textElement(xml, "PropagationVelocity", realText(velocity));
    std::ostringstream records;
    CoreRT::TargetManager::save(records);
    textElement(xml, "Data", base64Of(records.str()));
    xml.writeEndElement();
}

}  // namespace Scandor
