// The project description file: written, read back and written again; a
// fixture written by hand; every reader error from broken files; a save
// interrupted half-way; paths that lead out of the project folder; map
// layers anywhere, and those that cannot be opened.
#include "ProgramRun.h"

#include "ScandorMainWindow.h"
#include "ScandorProjectReader.h"
#include "ScandorProjectWriter.h"

#include <CoreRT/Application.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/VectorLayer.h>
#include <CoreRT/Marker.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/PropagationVelocity.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/Projection.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TargetPipe.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>
#include <CoreRT/UtmProjection.h>

#include <AppSteward/PositioningSystem.h>

#include <QDate>
#include <QDir>
#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QTemporaryDir>

#include <TestSupport/FileDialogAnswer.h>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ScandorTest;

namespace {

// An unreadable file and an empty one both give an empty array, so two failed reads would compare
// as equal. The tests therefore assert that a write succeeded before they compare its bytes.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The assertion sits in a void helper, so a failed open returns from the helper alone and the
// calling test goes on. Truncating matters where a path is written again with shorter content: no
// tail of the old text remains. The file is flushed and closed when the local QFile goes out of
// scope.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The application object the reader loads configurations through, and a
// copy of the hand-written survey folder.
class ProjectFile : public ::testing::Test {
protected:
    // Tests rewrite the survey file, so each works on a fresh copy in a temporary folder and the
    // fixture in the source tree stays as it is. A fatal assertion here keeps the test body from
    // running.
    void SetUp() override
    {
        // Targets live in a static store shared by the whole process, not in the fixture object.
        // Clearing it here and in TearDown keeps the targets of one test out of the next one's
        // counts.
        CoreRT::TargetManager::reset();
        ASSERT_TRUE(folder.isValid());
        const QString source = QStringLiteral(GPR_TEST_SOURCE_DIR "/fixtures/Survey");
        // QFile::copy does not create folders, so the deepest one is made first; mkpath creates
        // Survey and Data on the way.
        QDir().mkpath(survey() + QStringLiteral("/Data/Antennas"));
        for (const char* file : {"/Survey.svy", "/Data/Arcada.xml", "/Data/Antennas/Arcada600.xml"})
            ASSERT_TRUE(QFile::copy(source + QLatin1String(file), survey() + QLatin1String(file))) << file;
    }
    void TearDown() override { CoreRT::TargetManager::reset(); }

    QString survey() const { return folder.path() + QStringLiteral("/Survey"); }
    QString svy() const { return survey() + QStringLiteral("/Survey.svy"); }

    // Null stands for two results: the reader failed, or it gave a project that is not a review
    // project. The reader is local, so its error text is copied out before it goes; a caller that
    // does not want the text leaves the pointer null.
    std::unique_ptr<CoreRT::ProjectReview> read(const QString& path, std::wstring* error = nullptr)
    {
        Scandor::ScandorProjectReader reader;
        std::unique_ptr<CoreRT::Project> project(reader.read(path.toStdWString()));
        if (error)
            *error = reader.lastError();
        return std::unique_ptr<CoreRT::ProjectReview>(dynamic_cast<CoreRT::ProjectReview*>(project.release()));
    }

    // Members are built in this order and destroyed in reverse, so the application object exists
    // before SetUp runs and outlives the temporary folder.
    ProgramFolders folders;
    // The first two strings come back in saved files as Version="7310FX 1.4.0", which the layout
    // check in the write-read-write test expects. Change them in both places together.
    CoreRT::Application application{"7310FX", "1.4.0", "QRN", "qrn.example"};
    QTemporaryDir folder;
};

}  // namespace

TEST_F(ProjectFile, TheHandWrittenFixtureReadsToTheExpectedProject)
{
    std::wstring error;
    const std::unique_ptr<CoreRT::ProjectReview> project = read(svy(), &error);
    ASSERT_TRUE(project) << QString::fromStdWString(error).toStdString();
    EXPECT_EQ(QString::fromStdWString(project->name()), QStringLiteral("Site 7 \u2013 Via Roma"));
    EXPECT_EQ(QString::fromStdWString(project->folder()), survey());
    EXPECT_EQ(project->getRadarConfiguration()->name(), "Arcada");
    // The two dates differ by 3600, so a reader that exchanged them or used one for both would be
    // caught.
    EXPECT_EQ(project->startAcquisitionDate(), 1463040000);
    EXPECT_EQ(project->endAcquisitionDate(), 1463043600);

    // This is the PPS port, apart from the serial line in the settings further down: 115200 baud
    // here, 38400 there. Held in 16 bits, 115200 would come back as 115200 - 65536 = 49664.
    const AppSteward::PositioningSystem* positioning = project->getPositioningSystem();
    ASSERT_NE(positioning, nullptr);
    EXPECT_EQ(positioning->type(), AppSteward::PositioningSystem::PPS);
    EXPECT_EQ(positioning->ppsType(), 1);
    EXPECT_EQ(positioning->ppsSignalLevel(), 2);
    // Full range: not a 16-bit wrap.
    EXPECT_EQ(positioning->ppsBaudRate(), 115200);
    EXPECT_EQ(positioning->ppsStopBits(), 2);
    EXPECT_EQ(positioning->ppsParity(), 1);

    ASSERT_NE(project->settings(), nullptr);
    EXPECT_EQ(project->settings()->serialPort(), "/dev/ttyUSB0");
    EXPECT_EQ(project->settings()->serialBaudRate(), 38400);
    EXPECT_TRUE(project->settings()->serialLogEnabled());
    EXPECT_EQ(project->settings()->positioningStringFilter(), "$GPGGA");
    // The survey file gives just the name Arcada. The reader turns it into the full path of the
    // copy in the Data folder beside the survey file, which is why the tests save their new files
    // in that same folder.
    EXPECT_EQ(QString::fromStdString(project->settings()->configurationFilename()),
              survey() + QStringLiteral("/Data/Arcada.xml"));

    // Asserted, not merely expected, because the next line dereferences the projection.
    ASSERT_TRUE(project->getSRS().hasProjection());
    EXPECT_EQ(project->getSRS().projection()->EPSGCode(), 32632u);
    // North is top and east is right. The four values all differ, so exchanged edges would show;
    // the area is 45.62 wide and 67.89 high.
    EXPECT_DOUBLE_EQ(project->bounds().top, 5034567.89);
    EXPECT_DOUBLE_EQ(project->bounds().bottom, 5034500.00);
    EXPECT_DOUBLE_EQ(project->bounds().right, 512345.67);
    EXPECT_DOUBLE_EQ(project->bounds().left, 512300.05);
    EXPECT_FALSE(project->isAssisted());

    const CoreRT::TrackManager* tracks = project->trackManager();
    // The ids are 1, 2 and 4. The gap shows that a track is found by the id in the file and not by
    // its position in the list.
    ASSERT_EQ(tracks->trackCount(), 3);
    struct Expected {
        unsigned id;
        CoreRT::Track::Type type;
        CoreRT::Track::Direction direction;
    };
    for (const Expected& e : {Expected{1, CoreRT::Track::Transversal, CoreRT::Track::Pull},
                              Expected{2, CoreRT::Track::Longitudinal, CoreRT::Track::Push},
                              // Without attributes: push, GPS, no grid line.
                              Expected{4, CoreRT::Track::GPS, CoreRT::Track::Push}}) {
        const std::shared_ptr<CoreRT::Track> track = tracks->track(e.id);
        ASSERT_TRUE(track) << e.id;
        EXPECT_EQ(track->type(), e.type) << e.id;
        EXPECT_EQ(track->direction(), e.direction) << e.id;
        // -1 stands for no grid line. The transversal and longitudinal tracks have it too, since
        // this project has no assisted grid.
        EXPECT_EQ(track->gridIndex(), -1) << e.id;
        EXPECT_EQ(track->originalType(), e.type) << e.id;
    }
}

TEST_F(ProjectFile, WriteReadWriteGivesIdenticalBytesAndKeepsEveryTrack)
{
    // The two written files are compared with each other, not with the fixture, because the first
    // save may spell out what the hand-written file leaves open. Track 4, for example, has no
    // attributes there but is saved with Direction="push" and Type="GPS".
    std::unique_ptr<CoreRT::ProjectReview> project = read(svy());
    ASSERT_TRUE(project);
    const QString first = survey() + QStringLiteral("/First.svy");
    Scandor::ScandorProjectWriter writer;
    ASSERT_TRUE(writer.write(project.get(), first.toStdWString()));

    const std::unique_ptr<CoreRT::ProjectReview> again = read(first);
    ASSERT_TRUE(again);
    const QString second = survey() + QStringLiteral("/Second.svy");
    ASSERT_TRUE(writer.write(again.get(), second.toStdWString()));
    EXPECT_EQ(fileBytes(first).toStdString(), fileBytes(second).toStdString());

    const QByteArray text = fileBytes(second);
    // The tracks read have no swaths (no engine data): all three are kept,
    // under finite bounds.
    EXPECT_EQ(text.count("<SwathID"), 3);
    // The search covers the whole text, so a survey name or path in the fixture that held the
    // letters "inf" or "nan" would fail it as well.
    EXPECT_FALSE(text.contains("inf")) << text.toStdString();
    EXPECT_FALSE(text.contains("nan")) << text.toStdString();
    // The layout: no declaration, one-space indents, two line feeds at the end.
    EXPECT_TRUE(text.startsWith("<Project SVY=\"2\" Version=\"7310FX 1.4.0\">\n <Survey Name=\"Site 7 \xE2\x80\x93 Via Roma\""))
        << text.left(120).toStdString();
    EXPECT_TRUE(text.endsWith("</Project>\n\n"));
    EXPECT_TRUE(text.contains("\n  <PositioningSystem Type=\"PPS\">\n   <PPS Type=\"1\" SignalLevel=\"2\" "
                              "PortBaudRate=\"115200\" PortStopBits=\"2\" PortParity=\"1\"/>\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("<North>5034567.89</North>"));
    EXPECT_TRUE(text.contains("<SwathID Direction=\"push\" Type=\"GPS\">4</SwathID>"));
    EXPECT_FALSE(text.contains('\r'));
}

TEST_F(ProjectFile, LayerPathsStayAsTheFileHoldsThemAndACopiedSurveyOpens)
{
    // A vector file inside the project folder, named relative to it.
    QDir().mkpath(survey() + QStringLiteral("/layers"));
    // The shapefile is made on the spot from a small GeoJSON text, so ogr2ogr must be installed
    // and on the path when this test runs.
    const QString json = survey() + QStringLiteral("/layers/pipes.geojson");
    writeBytes(json, R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{},)"
                     R"("geometry":{"type":"LineString","coordinates":[[512300,5034500],[512340,5034560]]}}]})");
    QProcess ogr;
    // The coordinates are already UTM metres. -a_srs just labels them with that system and
    // converts nothing; without it they would be taken for degrees, the GeoJSON default. ogr2ogr
    // takes the destination before the source.
    ogr.start(QStringLiteral("ogr2ogr"), {QStringLiteral("-a_srs"), QStringLiteral("EPSG:32632"),
                                          survey() + QStringLiteral("/layers/pipes.shp"), json});
    // This is false after 60 seconds and also when the program could not be started, so the exit
    // code below is read from a process that really ended.
    ASSERT_TRUE(ogr.waitForFinished(60000));
    ASSERT_EQ(ogr.exitCode(), 0) << ogr.readAllStandardError().toStdString();
    QFile::remove(json);
    // The same string is the input here and the expected output after the save, so it has to
    // follow the writer's attribute order and spell out Enabled.
    const QByteArray layer = "<Layer EPSG=\"32632\" Enabled=\"true\">layers/pipes.shp</Layer>";
    // The old text is read in full before writeBytes truncates the file, as arguments are
    // evaluated before the call. Were the empty Layers element not found, the text would stay
    // unchanged and the layer count below would fail.
    writeBytes(svy(), fileBytes(svy()).replace("<Layers/>", "<Layers>\n   " + layer + "\n  </Layers>"));

    std::wstring error;
    std::unique_ptr<CoreRT::ProjectReview> project = read(svy(), &error);
    ASSERT_TRUE(project) << QString::fromStdWString(error).toStdString();
    ASSERT_EQ(project->layerStore()->layers().size(), 1u);
    EXPECT_EQ(project->layerStore()->layers().begin()->second->filename(), L"layers/pipes.shp");
    const QString first = survey() + QStringLiteral("/First.svy");
    Scandor::ScandorProjectWriter writer;
    ASSERT_TRUE(writer.write(project.get(), first.toStdWString()));
    const QByteArray written = fileBytes(first);
    EXPECT_TRUE(written.contains("\n   " + layer + "\n")) << written.toStdString();

    // The survey copied to another folder opens there and saves the same bytes.
    const QString copy = folder.path() + QStringLiteral("/Copy");
    // A shapefile is a set of files that belong together, so the index, attribute and projection
    // files travel with the .shp. The survey file copied is the saved one, not the hand-written
    // one.
    for (const char* file : {"/First.svy", "/Data/Arcada.xml", "/Data/Antennas/Arcada600.xml", "/layers/pipes.shp",
                             "/layers/pipes.shx", "/layers/pipes.dbf", "/layers/pipes.prj"}) {
        QDir().mkpath(QFileInfo(copy + QLatin1String(file)).path());
        ASSERT_TRUE(QFile::copy(survey() + QLatin1String(file), copy + QLatin1String(file))) << file;
    }
    // The project is let go before its folder is removed. With the original gone, an absolute path
    // left in the saved file could no longer be opened, so the read below proves that the copy
    // stands on its own.
    project.reset();
    QDir(survey()).removeRecursively();
    const std::unique_ptr<CoreRT::ProjectReview> again = read(copy + QStringLiteral("/First.svy"), &error);
    ASSERT_TRUE(again) << QString::fromStdWString(error).toStdString();
    const QString second = copy + QStringLiteral("/Second.svy");
    ASSERT_TRUE(writer.write(again.get(), second.toStdWString()));
    EXPECT_EQ(fileBytes(second).toStdString(), written.toStdString());
}

TEST_F(ProjectFile, ProjectionsOtherThanUtmReopenAsThemselves)
{
    std::unique_ptr<CoreRT::ProjectReview> project = read(svy());
    ASSERT_TRUE(project);
    // Monte Mario / Italy zone 1.
    struct Other : CoreRT::Projection {
        Other() : Projection(3003, "Monte Mario / Italy zone 1") {}
        Projection* clone() const override { return new Other(*this); }
    };
    // Takes the place of the UTM projection with code 32632 that the fixture brought, so the code
    // and name found after reopening must come from the saved file.
    project->getSRS().setProjection(new Other);
    const QString path = survey() + QStringLiteral("/Other.svy");
    ASSERT_TRUE(Scandor::ScandorProjectWriter().write(project.get(), path.toStdWString()));
    const std::unique_ptr<CoreRT::ProjectReview> again = read(path);
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->getSRS().hasProjection());
    EXPECT_EQ(again->getSRS().projection()->EPSGCode(), 3003u);
    EXPECT_EQ(again->getSRS().projection()->name(), "Monte Mario / Italy zone 1");
    // The right code alone would not do: the reader must not rebuild this projection as a UTM one.
    EXPECT_EQ(dynamic_cast<const CoreRT::UtmProjection*>(again->getSRS().projection()), nullptr);
}

// Without a Settings node the line settings are the defaults, and a copy
// written from it reopens with the same settings.
TEST_F(ProjectFile, AFileWithoutSettingsReadsTheDefaultLineSettings)
{
    QByteArray text = fileBytes(svy());
    const int from = text.indexOf("<Settings>");
    const int to = text.indexOf("</Settings>");
    // indexOf gives -1 for a missing tag, and the removal below would then cut at the wrong place.
    ASSERT_TRUE(from >= 0 && to > from);
    // sizeof counts the closing zero of the literal, hence the - 1: 12 - 1 = 11 characters for the
    // end tag. The cut runs from the start of the opening tag to just behind the closing one.
    text.remove(from, to + int(sizeof "</Settings>") - 1 - from);
    writeBytes(svy(), text);
    std::wstring error;
    const std::unique_ptr<CoreRT::ProjectReview> project = read(svy(), &error);
    ASSERT_TRUE(project) << QString::fromStdWString(error).toStdString();
    const CoreRT::ProjectSettings* settings = project->settings();
    ASSERT_NE(settings, nullptr);
    // The defaults differ from the fixture's own /dev/ttyUSB0 and 38400, so these values cannot
    // come from a Settings node that was still there.
    EXPECT_EQ(settings->serialPort(), "COM1");
    EXPECT_EQ(settings->serialBaudRate(), 9600);
    EXPECT_EQ(settings->serialBitStop(), 1);
    EXPECT_EQ(settings->serialByteSize(), 8);
}

TEST_F(ProjectFile, EveryReaderErrorFromABrokenFile)
{
    const QByteArray good = fileBytes(svy());
    // replace changes its array in place, so each case starts from its own copy of the good text.
    // A pattern that no longer matches leaves the file readable, and the case then fails because a
    // project comes back.
    auto replaced = [&](const char* from, const char* to) { return QByteArray(good).replace(from, to); };
    struct Case {
        const char* name;
        QByteArray bytes;
        std::string error;  // the start of the last error
    };
    // Renamed tags such as Serialx and Boundsx keep the XML well formed, so the error comes from
    // the missing node and not from the parser. The bounds case matches on North 10.00 to hit the
    // swaths' own bounds and leave alone the survey's, whose north is 5034567.89.
    const Case cases[] = {
        {"not XML at all", "this is not a survey", "Error reading file "},
        {"cut short", good.left(good.size() / 2), "Error reading file "},
        {"empty", "", "Error reading file "},
        {"another root", "<Survey/>", "Invalid Project Node"},
        {"SVY 3", replaced("SVY=\"2\"", "SVY=\"3\""), "Project Version not supported"},
        {"SVY empty", replaced("SVY=\"2\"", "SVY=\"\""), "Project Version not supported"},
        {"SVY missing", replaced("SVY=\"2\" ", ""), "Project Version not supported"},
        {"no survey", "<Project SVY=\"2\"/>", "Invalid Survey Node"},
        {"configuration copy missing", replaced("Configuration=\"Arcada\"", "Configuration=\"Gone\""),
         "Unable to load radar configuration"},
        {"configuration outside the folder", replaced("Configuration=\"Arcada\"", "Configuration=\"../../Arcada\""),
         "Path outside the project folder refused: "},
        {"no string filter", replaced("<StringFilter>$GPGGA</StringFilter>", ""), "Invalid StringFilter Node"},
        {"no serial", replaced("<Serial Port=", "<Serialx Port=").replace("</Serial>", "</Serialx>"),
         "Invalid Serial Node"},
        {"swaths without bounds", replaced("<Bounds>\n    <North>10.00", "<Boundsx>\n    <North>10.00")
                                      .replace("</West>\n   </Bounds>", "</West>\n   </Boundsx>"),
         "Invalid Bounds Node"},
        {"line zero file missing", replaced("<Grid/>", "<Grid File=\"line0.bin\"/>"), "Error opening line zero file line0.bin"},
        {"line zero file outside", replaced("<Grid/>", "<Grid File=\"/etc/passwd\"/>"),
         "Path outside the project folder refused: /etc/passwd"},
        {"target file missing", replaced("<Targets/>", "<Targets><Data File=\"targets.bin\"/></Targets>"),
         "Error opening target file targets.bin"},
    };
    for (const Case& c : cases) {
        // The broken file lies beside the Data folder, so the configuration is still found and the
        // intended defect is the one reported.
        const QString path = survey() + QStringLiteral("/Broken.svy");
        writeBytes(path, c.bytes);
        std::wstring error;
        EXPECT_FALSE(read(path, &error)) << c.name;
        // Compared by its start, because some messages go on with a path or a parser detail. A
        // message shorter than the expected start fails too.
        EXPECT_EQ(QString::fromStdWString(error).toStdString().substr(0, c.error.size()), c.error) << c.name;
    }

    std::wstring error;
    EXPECT_FALSE(read(survey() + QStringLiteral("/None.svy"), &error));
    EXPECT_EQ(QString::fromStdWString(error), QStringLiteral("Error opening file ") + survey() + QStringLiteral("/None.svy"));
}

// Map layers are only read: a layer file may lie anywhere, as the program
// itself stores one added from another folder (an absolute path). One that
// cannot be opened is told and left out, the project opens without it, and
// the next save names it again. A layer inside the project folder is saved
// relative to it.
TEST_F(ProjectFile, LayersAnywhereOpenAndThoseThatCannotAreLeftOutAndKept)
{
    // A line in WGS 84 inside the project folder, named by its absolute path.
    const QString kml = survey() + QStringLiteral("/roads.kml");
    writeBytes(kml, "<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><Placemark>"
                    "<LineString><coordinates>9.0,45.15 9.001,45.151</coordinates></LineString>"
                    "</Placemark></Document></kml>\n");
    // The element is the text put into the file; the second member is the full warning expected
    // for it.
    struct Layer {
        QString element;
        std::wstring leftOut;  // empty: opened
    };
    const Layer layers[] = {
        {QStringLiteral("<Layer EPSG=\"4326\">%1</Layer>").arg(kml), L""},
        {QStringLiteral("<Layer EPSG=\"32632\">/nowhere/roads.shp</Layer>"),
         L"Unable to load vector layer '/nowhere/roads.shp'"},
        {QStringLiteral("<Layer WMS=\"false\">../maps/ortho.tif</Layer>"),
         L"Unable to load raster layer '../maps/ortho.tif'"},
        {QStringLiteral("<Layer WMS=\"true\">../google_t.xml</Layer>"),
         L"Path outside the project folder refused: ../google_t.xml"},
    };
    QString list;
    std::vector<std::wstring> expected;
    // The expected warnings are gathered in file order, since the whole list is compared, order
    // included.
    for (const Layer& layer : layers) {
        list += layer.element;
        if (!layer.leftOut.empty())
            expected.push_back(layer.leftOut);
    }
    QByteArray bytes = fileBytes(svy());
    writeBytes(svy(), bytes.replace("<Layers/>", ("<Layers>" + list + "</Layers>").toUtf8()));

    // The first pass reads the edited survey and saves Again.svy; the second reads that file and
    // saves over it. Layers that could not be opened must thus survive a save and a reopening,
    // with the same warnings both times.
    for (const QString& path : {svy(), survey() + QStringLiteral("/Again.svy")}) {
        SCOPED_TRACE(path.toStdString());
        // The reader is used directly here because the fixture's read() hands out the last error
        // but not the warnings.
        Scandor::ScandorProjectReader reader;
        std::unique_ptr<CoreRT::Project> project(reader.read(path.toStdWString()));
        ASSERT_TRUE(project) << QString::fromStdWString(reader.lastError()).toStdString();
        EXPECT_EQ(reader.warnings(), expected);
        // One opened and three set aside make the four layers of the file.
        ASSERT_EQ(project->layerStore()->layers().size(), 1u);
        EXPECT_EQ(project->unopenedLayers().size(), 3u);
        // Saved again: every layer named, the one in the project relative.
        const QString again = survey() + QStringLiteral("/Again.svy");
        ASSERT_TRUE(Scandor::ScandorProjectWriter().write(project.get(), again.toStdWString()));
        const QString written = QString::fromUtf8(fileBytes(again));
        // The path went in absolute and comes out relative. Attributes the input left out, such as
        // Enabled and Transparency, are written with their defaults.
        EXPECT_TRUE(written.contains(QStringLiteral("<Layer EPSG=\"4326\" Enabled=\"true\">roads.kml</Layer>")))
            << written.toStdString();
        EXPECT_TRUE(written.contains(QStringLiteral(">/nowhere/roads.shp</Layer>")));
        EXPECT_TRUE(written.contains(QStringLiteral("<Layer WMS=\"false\" Transparency=\"1.0\" Enabled=\"true\">../maps/ortho.tif</Layer>")));
        EXPECT_TRUE(written.contains(QStringLiteral("<Layer WMS=\"true\" Transparency=\"1.0\" Enabled=\"true\">../google_t.xml</Layer>")));
    }
}

TEST_F(ProjectFile, AGridGivenByItsFileIsReadFromThatFile)
{
    // An empty line zero file cannot rebuild a trajectory: the read fails,
    // which shows the file was opened and read rather than skipped.
    writeBytes(survey() + QStringLiteral("/line0.bin"), QByteArray());
    QByteArray bytes = fileBytes(svy());
    writeBytes(svy(), bytes.replace("<Grid/>", "<Grid File=\"line0.bin\"/>"));
    std::wstring error;
    EXPECT_FALSE(read(svy(), &error));
    // A missing line zero file gives an error that begins with "Error opening", as in the
    // broken-file cases. Its absence shows that the failure came from the content.
    EXPECT_EQ(error.find(L"Error opening"), std::wstring::npos) << QString::fromStdWString(error).toStdString();
}

TEST_F(ProjectFile, AFailedSaveIsReportedAndTheOldFileSurvives)
{
    std::unique_ptr<CoreRT::ProjectReview> project = read(svy());
    ASSERT_TRUE(project);
    const QByteArray before = fileBytes(svy());

    // A folder that does not exist: reported, nothing made.
    Scandor::ScandorProjectWriter writer;
    const QString nowhere = folder.path() + QStringLiteral("/missing/Survey.svy");
    EXPECT_FALSE(writer.write(project.get(), nowhere.toStdWString()));
    EXPECT_EQ(QString::fromStdWString(writer.lastError()), QStringLiteral("Error opening file ") + nowhere);
    EXPECT_FALSE(QFile::exists(nowhere));

    // Interrupted half-way: a process whose files may not grow past 64 bytes.
    const pid_t child = ::fork();
    // The child has its own copy of the process, project included, so the size limit set there
    // does not touch the test run.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends a process that passes its file size limit. Ignored, the
        // write call fails instead, and the writer gets the chance to report it.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child leaves through _exit with 0 or 3, so no destructors run in it. A normal return
        // would delete the temporary folder that the parent still has to check.
        const bool written = Scandor::ScandorProjectWriter().write(project.get(), svy().toStdWString());
        ::_exit(written ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells a child that ended by itself from one killed by a signal, for which the exit status
    // below would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the save should have failed";
    EXPECT_EQ(fileBytes(svy()).toStdString(), before.toStdString());
    EXPECT_TRUE(read(svy()));
    // No temporary file left beside it.
    EXPECT_EQ(QDir(survey()).entryList(QDir::Files).join(QLatin1Char(',')).toStdString(), "Survey.svy");
}

TEST_F(ProjectFile, NewSurveyNamesCountUp)
{
    Scandor::ScandorMainWindow window(nullptr, Qt::WindowFlags());
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
    const QDir saving(folder.path());
    EXPECT_EQ(window.defaultProjectName(saving), QStringLiteral("Survey_%1_001").arg(date));
    // With 001 and 002 taken, the next free number is 003. The folder named Survey that SetUp made
    // lies here as well and does not count.
    QDir().mkpath(folder.path() + QStringLiteral("/Survey_%1_001").arg(date));
    QDir().mkpath(folder.path() + QStringLiteral("/Survey_%1_002").arg(date));
    EXPECT_EQ(window.defaultProjectName(saving), QStringLiteral("Survey_%1_003").arg(date));
}

namespace {

// Opens the file through the main window's open command and returns the
// message box's title and text.
QString openThroughTheWindow(const QString& path)
{
    Scandor::ScandorMainWindow window(nullptr, Qt::WindowFlags());
    window.show();
    QString said;
    QTimer timer;
    // The open command blocks in its modal dialogs, so the answers come from this timer, which
    // fires inside their event loops. While no dialog is up, both casts give null and the tick
    // does nothing.
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        QWidget* modal = modalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            TestSupport::chooseInFileDialog(dialog, path);
            // Queued, so the dialog closes after this callback has returned and the choice has
            // been taken in.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            said = box->windowTitle() + QLatin1Char('|') + box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    timer.start(20);
    // The direct call returns once the command and its dialogs are over, so the text is complete
    // by then. It stays empty if no message box appeared.
    QMetaObject::invokeMethod(&window, "openProject", Qt::DirectConnection);
    return said;
}

}  // namespace

TEST_F(ProjectFile, OpeningABrokenFileShowsTheFileAndTheReadersText)
{
    const QString path = survey() + QStringLiteral("/Broken.svy");
    writeBytes(path, QByteArray(fileBytes(svy())).replace("SVY=\"2\"", "SVY=\"3\""));
    EXPECT_EQ(openThroughTheWindow(path).toStdString(),
              "Error|An error occurred loading project file " + path.toStdString() + ".\nProject Version not supported");
    // A good file opens the review window: ScandorReviewTests (it draws).
}

TEST_F(ProjectFile, TargetsAndTheirVelocityComeBack)
{
    std::unique_ptr<CoreRT::ProjectReview> project = read(svy());
    ASSERT_TRUE(project);
    project->data()->setPropagationVelocity(CoreRT::PropagationVelocity(1.1e8));
    auto* pipe = new CoreRT::TargetPipe;
    CoreRT::Marker marker(CoreRT::PropagationVelocity(1.1e8));
    marker.setCoords(5.0, 0.25, 1.5);
    marker.setSwath(1);
    pipe->addMarkers({marker});
    // The writer is handed the project alone, yet the target comes back after reopening: it is
    // saved from the static store.
    CoreRT::TargetManager::addTarget(pipe);

    const QString first = survey() + QStringLiteral("/First.svy");
    Scandor::ScandorProjectWriter writer;
    ASSERT_TRUE(writer.write(project.get(), first.toStdWString()));
    const QByteArray text = fileBytes(first);
    EXPECT_TRUE(text.contains("<PropagationVelocity>110000000.00</PropagationVelocity>")) << text.toStdString();

    // Without this the old target would still be in the store, and the count of one could be met
    // with nothing read from the file.
    CoreRT::TargetManager::reset();
    project.reset();
    const std::unique_ptr<CoreRT::ProjectReview> again = read(first);
    ASSERT_TRUE(again);
    EXPECT_EQ(CoreRT::TargetManager::targets().size(), 1u);
    EXPECT_DOUBLE_EQ(again->data()->propagationVelocity().asM_S(), 1.1e8);
    const QString second = survey() + QStringLiteral("/Second.svy");
    ASSERT_TRUE(writer.write(again.get(), second.toStdWString()));
    EXPECT_EQ(fileBytes(second).toStdString(), text.toStdString());
}

TEST_F(ProjectFile, AnAssistedGridComesBack)
{
    std::unique_ptr<CoreRT::ProjectReview> project = read(svy());
    ASSERT_TRUE(project);
    ASSERT_NE(project->enableAssistedTrajectoryManager(), nullptr);
    const QString first = survey() + QStringLiteral("/First.svy");
    Scandor::ScandorProjectWriter writer;
    ASSERT_TRUE(writer.write(project.get(), first.toStdWString()));
    const QByteArray text = fileBytes(first);
    // The fixture's empty Grid element now holds data. That, and the GridIndex attribute on the
    // tracks, sets an assisted survey apart from the plain save checked earlier.
    EXPECT_TRUE(text.contains("<Grid>\n   <Data>")) << text.toStdString();
    // Assisted tracks carry their grid line.
    EXPECT_TRUE(text.contains("<SwathID Direction=\"pull\" Type=\"Transversal\" GridIndex=\"-1\">1</SwathID>"))
        << text.toStdString();

    std::wstring error;
    const std::unique_ptr<CoreRT::ProjectReview> again = read(first, &error);
    ASSERT_TRUE(again) << QString::fromStdWString(error).toStdString();
    EXPECT_TRUE(again->isAssisted());
    const QString second = survey() + QStringLiteral("/Second.svy");
    ASSERT_TRUE(writer.write(again.get(), second.toStdWString()));
    EXPECT_EQ(fileBytes(second).toStdString(), text.toStdString());
}
