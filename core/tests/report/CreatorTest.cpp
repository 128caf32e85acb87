// The survey report writer over a hand-made document of three targets:
// numbering, scales, units, fonts and the files it writes, read back with
// poppler's tools, libxml2's HTML parser and Qt's image reader.
#include <CoreTesting/ReportSupport.h>

#include <CoreRT/Application.h>
#include <CoreRT/Distance.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/Report/Area.h>
#include <CoreRT/Report/Creator.h>
#include <CoreRT/Report/Document.h>
#include <CoreRT/Report/Header.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/Report/Survey.h>
#include <CoreRT/Report/TargetElement.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <memory>
#include <vector>

using namespace CoreRT::Report;

namespace {

// A grey picture covering a square box of `side` units at (x0, y0).
ImageElement* creatorPicture(double x0, double y0, double side, int scale, unsigned char grey = 120)
{
    // One grey value fills all 64 x 64 x 3 bytes. The pixel size stays the same whatever `side`
    // is, so only the box tells the writer how much ground the picture covers.
    std::vector<unsigned char> pixels(64 * 64 * 3, grey);
    glm::box3 box;
    // Two opposite corners are enough to span the square; z stays 0 because the maps are flat.
    box.extend(glm::dvec3(x0, y0, 0.0));
    box.extend(glm::dvec3(x0 + side, y0 + side, 0.0));
    ImageElement* element = new ImageElement(64, 64, 3, pixels.data(), box);
    // A scale of 0 leaves the choice to the writer, while a value such as 400 is printed as given,
    // "Scale 1:400".
    element->setScale(scale);
    return element;
}

ImageElement* creatorFigure(int width, int height)
{
    // The cast comes first so that the whole product is computed as size_t: 40 x 20 x 3 gives 2400
    // bytes. Figures get a default box because they show no map area.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3, 200);
    return new ImageElement(width, height, 3, pixels.data(), glm::box3());
}

// Builds a two-marker pipe and registers it with the process-wide target manager, so it may only
// be used between the resets of the fixture's SetUp and TearDown.
CoreRT::Target* creatorPipe(const std::wstring& name, const std::wstring& comment, double depth)
{
    auto* pipe = new CoreRT::TargetPipe;
    pipe->setName(name);
    pipe->setComment(comment);
    pipe->setColor(200, 30, 40);
    // Both markers share one depth, so the smallest and largest depth are the same known number:
    // 1.234 m becomes 123.40 in the centimetre columns. The x of 10.5 is the value the unit checks
    // look for.
    pipe->addMarkers({report::markerAt(10.5, 20.25, depth), report::markerAt(12.0, 22.0, depth)});
    CoreRT::TargetManager::addTarget(pipe);
    return pipe;
}

// Targets and units are kept outside the fixture, in the target manager and the application's
// settings, so each test sets them up first and puts them back afterwards.
class CreatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoreRT::TargetManager::reset();
        // Depths and distances get different units on purpose: a column formatted with the wrong
        // one would miss the expected "123.40" or "34.45".
        locale().setDepthUnits(CoreRT::Distance::centimeters());
        locale().setDistanceUnits(CoreRT::Distance::feet());
    }
    void TearDown() override
    {
        CoreRT::TargetManager::reset();
        // The settings outlive the test, so centimetres and feet would otherwise carry over into
        // whatever test runs next.
        locale().resetToDefaults();
    }
    // Returns a reference, so the setters change the application's own settings and not a copy.
    // The application object must exist before the fixture runs.
    static CoreRT::LocaleSettings& locale() { return CoreRT::Application::_sharedThis->localeSettings(); }

    // Three targets: the overview (scale chosen when laid out: 20 units on
    // A4 need 1:110, so 1:200) and one detail map each (1:400, 1:400 and a
    // 1100-unit box that needs 1:6052, so 1:10000).
    std::unique_ptr<Document> document(const std::string& projection = std::string())
    {
        auto doc = std::make_unique<Document>();
        // Page sizes of the document are in metres, whereas the size given to `write` is in
        // points: 0.210 m / 0.0254 x 72 is about 595.
        doc->setPageWidth(0.210);
        doc->setPageHeight(0.297);
        Header* header = new Header;
        header->setCompanyName(L"Acme Survey");
        header->setProjectName(L"Harbour");
        header->setLocation(L"Main Street");
        header->setTitle(L"Utilities detection");
        header->setDisclaimer(L"Not every pipe can be found.");
        header->setLogoImage(creatorFigure(40, 20));
        doc->setHeader(header);

        Survey* survey = new Survey;
        survey->setName(L"Harbour survey");
        survey->setLocation(L"Main Street");
        survey->setOperatorName(L"Jo");
        // The line break matters: the system picture and its caption, Figure 2.1, are expected
        // between the two synopsis lines.
        survey->setSurveySynopsis(L"First synopsis line\nSecond synopsis line");
        // The system name doubles as the caption of the system picture.
        survey->setSystemName(L"QRN Arcada Ground Penetrating Radar");
        survey->setSystemImage(creatorFigure(30, 20));
        // A zero date stands for "not known" and gets no line in the report; with a real end date
        // beside it, one document covers both cases.
        survey->setStartAcquisitionDate(0);
        survey->setEndAcquisitionDate(1700000000);
        survey->setPositioningSystemTypeStr(L"with GPS");
        // With a projection name the marker coordinates are written in metres; without one they
        // follow the locale's distance unit, feet here.
        survey->setProjectionTypeStr(projection);
        survey->setNote(L"Dry ground");
        // Four different bounds show which one each label takes: "West 1.00m" is min.x and "North
        // 40.00m" is max.y. They stay in metres although the locale asks for feet.
        survey->setBox(glm::box3(glm::dvec3(1.0, 2.0, 0.0), glm::dvec3(812.5, 40.0, 0.0)));

        // A braced list is evaluated from left to right, so the pipes are registered as P1, P2,
        // P3, in the order of the sections 4.1 to 4.3.
        const std::vector<CoreRT::Target*> targets = {creatorPipe(L"P1", L"gas", 1.234),
                                                      creatorPipe(L"P2", L"water", 0.5),
                                                      creatorPipe(L"P3", L"", 2.0)};
        // The overview has to be added first, since the tests fetch it as the front of the area
        // list.
        Area* overview = new Area;
        // Both scales left to the writer come from the same usable width: 20 / 110 and 1100 / 6052
        // are each about 0.182 m.
        overview->addImage(creatorPicture(0, 0, 20, 0));
        for (CoreRT::Target* target : targets)
            overview->addTarget(new TargetElement(target));
        survey->addArea(overview);
        // At 1:400 a side of 10 units takes only 25 mm of paper, so the given scale can stay. The
        // 0 of the third map makes the writer work one out.
        const double sides[] = {10, 10, 1100};
        const int scales[] = {400, 400, 0};
        for (int i = 0; i < 3; ++i) {
            Area* area = new Area;
            // Detail areas count from 1, as in the builder's documents, where 0 is the overview.
            area->setId(static_cast<uint32_t>(i + 1));
            area->setName(targets[i]->name());
            area->addImage(creatorPicture(0, 0, sides[i], scales[i]));
            // The same target now sits in two areas, each with a TargetElement of its own.
            area->addTarget(new TargetElement(targets[i]));
            survey->addArea(area);
        }
        // The proportions differ, two wide figures around a tall one, so placement is tried with
        // both shapes.
        survey->setFigures({{creatorFigure(50, 40), L"North wall"},
                            {creatorFigure(40, 50), L"Gate"},
                            {creatorFigure(60, 30), L"Kerb"}});
        doc->setSurvey(survey);
        return doc;
    }
};

bool creatorHasPoppler()
{
    // `findExecutable` returns an empty string for a program that is not on the path. Both tools
    // are needed, so a machine with only one skips the test.
    return !QStandardPaths::findExecutable("pdfinfo").isEmpty() &&
           !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

// The block whose text starts with `start`, or an invalid one.
QTextBlock creatorBlock(const QTextDocument& text, const QString& start)
{
    // The first match in document order wins, so `start` must not also begin an earlier block. The
    // loop ends because `next()` of the last block is invalid.
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
        if (block.text().startsWith(start))
            return block;
    return QTextBlock();
}

// Gives -1 if no block matches or no run of the block begins with the whole text, so a failed
// lookup can't equal an expected size.
int creatorPointSize(const QTextDocument& text, const QString& start)
{
    const QTextBlock block = creatorBlock(text, start);
    if (!block.isValid())
        return -1;
    // A fragment is a run of one character format. A heading whose number and title were formatted
    // differently would be split, and "1 Disclaimer" would start no fragment.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().text().startsWith(start))
            return it.fragment().charFormat().font().pointSize();
    return -1;
}

TEST_F(CreatorTest, PdfPagesAndTexts)
{
    if (!creatorHasPoppler())
        GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        QPageSize::PageSizeId paper;
        QString size;
    };
    // The paper comes from the printer, while the document says A4 both times. 210 x 297 mm is 595
    // x 842 points and A3 is 842 x 1191; the expected scales are the same on both.
    for (const Case& c : {Case{QPageSize::A4, "595 x 842 pts"}, Case{QPageSize::A3, "842 x 1191 pts"}}) {
        SCOPED_TRACE(c.size.toStdString());
        std::unique_ptr<Document> doc = document();
        // The first three characters of the size name the files "595.pdf" and "842.pdf", so the
        // second print doesn't overwrite the first.
        const QString path = folder.filePath(c.size.left(3) + ".pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageLayout(QPageLayout(QPageSize(c.paper), QPageLayout::Portrait, QMarginsF()));
        EXPECT_TRUE(Creator(doc.get()).print(&printer));
        const QString info = report::runTool("pdfinfo", {path});
        EXPECT_TRUE(info.contains(c.size)) << info.toStdString();
        // "-layout" keeps table columns side by side as on the page, and "-" sends the text to
        // standard output, where `runTool` picks it up.
        const QString text = report::runTool("pdftotext", {"-layout", path, "-"});
        for (const char* part : {"SURVEY REPORT", "1 Disclaimer", "Figure 3.1 Survey planimetry: Main Street",
                                 "Table 3.1 Targets key", "Scale 1:200", "Scale 1:400", "Scale 1:10000", "[cm]",
                                 "123.40", "Figure 5.3 Kerb", "North 40.00m", "West 1.00m"})
            EXPECT_TRUE(text.contains(part)) << part;
        // The cover fills the first page, the disclaimer opens the second.
        EXPECT_TRUE(report::runTool("pdftotext", {"-f", "2", "-l", "2", path, "-"}).startsWith("1 Disclaimer"));
    }
}

TEST_F(CreatorTest, NumberingAndPlacement)
{
    QTemporaryDir folder;
    std::unique_ptr<Document> doc = document();
    // The creator is a named object because its text document is read after writing. It is
    // declared after `doc`, and so destroyed before the document it points to.
    Creator creator(doc.get());
    ASSERT_TRUE(creator.write(folder.filePath("report.odt"), QSizeF(595, 842)));
    const QTextDocument& text = creator.textDocument();
    const QString plain = text.toPlainText();

    // Headings, captions and tables in order, with their numbers.
    const QStringList order = {"1 Disclaimer",
                               "2 Survey synopsis",
                               "First synopsis line",
                               "Figure 2.1 QRN Arcada Ground Penetrating Radar",
                               "Second synopsis line",
                               "End acquisition date:",
                               "Geographical positioning: with GPS",
                               "Additional notes:",
                               "3 Survey planimetry",
                               "Figure 3.1 Survey planimetry: Main Street",
                               "Table 3.1 Targets key",
                               "Min\ndepth\n[cm]",  // line breaks inside one cell
                               "4 Detailed survey planimetries",
                               "Total number of detected targets: 3",
                               "4.1 Target \"P1\" details",
                               "Figure 4.1 Target \"P1\" detailed picture",
                               "Table 4.1 Target P1 Color",
                               "Notes: gas",
                               "4.2 Target \"P2\" details",
                               "Figure 4.2 Target \"P2\" detailed picture",
                               "Table 4.2 Target P2",
                               "4.3 Target \"P3\" details",
                               "5 Figures",
                               "Figure 5.1 North wall",
                               "Figure 5.2 Gate",
                               "Figure 5.3 Kerb"};
    int at = 0;
    for (const QString& part : order) {
        // Each search starts where the last part was found, which proves the order and not just
        // the presence. A missing part leaves `at` unchanged, so one failure doesn't hide the
        // rest.
        const int found = plain.indexOf(part, at);
        EXPECT_GE(found, 0) << part.toStdString();
        if (found >= 0)
            at = found;
    }
    // The start date is 0: no line for it. The end has its time of day.
    EXPECT_FALSE(plain.contains("Start acquisition date:"));
    // The expected text is built at run time because both the time zone and the short date format
    // depend on the machine.
    const QString end = QLocale::system().toString(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC).toLocalTime(),
                                                   QLocale::ShortFormat);
    EXPECT_TRUE(plain.contains("End acquisition date: " + end)) << end.toStdString();
    // This checks the expected string itself: a short format without the time would make the
    // comparison above prove nothing about the time of day.
    EXPECT_TRUE(end.contains(QLocale::system().toString(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC).toLocalTime().time(),
                                                        QLocale::ShortFormat)));
    // Distances in feet: 10.5 m is 34.45 ft; depths in cm.
    EXPECT_TRUE(plain.contains("X [ft]"));
    EXPECT_TRUE(plain.contains("34.45"));
    EXPECT_TRUE(plain.contains("Depth [cm]"));
    EXPECT_TRUE(plain.contains("123.40"));
    // The area descriptions became their captions.
    EXPECT_EQ(doc->survey()->areas().front()->description(), L"Survey planimetry: Main Street");

    // The second and third figure start a page, the first does not.
    for (const auto& c : {std::make_pair("Figure 5.1", false), std::make_pair("Figure 5.2", true),
                          std::make_pair("Figure 5.3", true)}) {
        // The picture sits in the block just before its caption. The break must be there, since a
        // break on the caption would part it from its picture.
        const QTextBlock caption = creatorBlock(text, c.first);
        ASSERT_TRUE(caption.isValid()) << c.first;
        const bool pageBreak =
            caption.previous().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        EXPECT_EQ(pageBreak, c.second) << c.first;
    }
    // Pictures numbered through the report: 4 maps and 3 figures.
    for (int n = 1; n <= 7; ++n)
        EXPECT_TRUE(text.resource(QTextDocument::ImageResource, QUrl(QString("image%1.png").arg(n))).isValid()) << n;
    // Only maps and figures take numbers, 4 + 3 = 7; the logo and the system picture have names of
    // their own and must not shift the count.
    EXPECT_FALSE(text.resource(QTextDocument::ImageResource, QUrl("image8.png")).isValid());
}

TEST_F(CreatorTest, ProjectedCoordinatesStayInMetres)
{
    QTemporaryDir folder;
    // The name "UTM" is all that differs from the other documents: 10.5 then prints as "10.50"
    // instead of "34.45", with the locale still set to feet.
    std::unique_ptr<Document> doc = document("UTM");
    Creator creator(doc.get());
    ASSERT_TRUE(creator.write(folder.filePath("report.txt"), QSizeF(595, 842)));
    const QString plain = creator.textDocument().toPlainText();
    EXPECT_TRUE(plain.contains("Geographical coordinate system: UTM"));
    EXPECT_TRUE(plain.contains("X [m]"));
    EXPECT_TRUE(plain.contains("10.50"));
    EXPECT_FALSE(plain.contains("X [ft]"));
}

TEST_F(CreatorTest, FontSizesWrittenAndPrinted)
{
    QTemporaryDir folder;
    struct Case {
        bool print;
        int body, heading, company, project;
    };
    // Printed sizes are three quarters of the written ones: 12 to 9, 16 to 12, 24 to 18 and 20 to
    // 15.
    for (const Case& c : {Case{false, 12, 16, 24, 20}, Case{true, 9, 12, 18, 15}}) {
        SCOPED_TRACE(c.print ? "print" : "write");
        std::unique_ptr<Document> doc = document();
        Creator creator(doc.get());
        if (c.print) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(folder.filePath("fonts.pdf"));
            ASSERT_TRUE(creator.print(&printer));
        } else {
            ASSERT_TRUE(creator.write(folder.filePath("fonts.html"), QSizeF(595, 842)));
        }
        const QTextDocument& text = creator.textDocument();
        EXPECT_EQ(creatorPointSize(text, "Not every pipe"), c.body);
        EXPECT_EQ(creatorPointSize(text, "1 Disclaimer"), c.heading);
        EXPECT_EQ(creatorPointSize(text, "Acme Survey"), c.company);
        EXPECT_EQ(creatorPointSize(text, "Project: Harbour"), c.project);
        // Style is read from the heading's first run. `family()` gives the font asked for, not the
        // one found, so this holds on machines without Arial.
        const QFont heading = creatorBlock(text, "1 Disclaimer").begin().fragment().charFormat().font();
        EXPECT_TRUE(heading.italic());
        EXPECT_EQ(heading.weight(), QFont::Bold);
        EXPECT_EQ(heading.family(), QString("Arial"));
    }
}

// The src of every picture of the HTML, read by libxml2's HTML parser.
QStringList creatorHtmlSources(const QString& path)
{
    // The parser prints the attributes themselves, as src="...", so the names still have to be cut
    // out of the quotes.
    const QString out = report::runTool("xmllint", {"--html", "--xpath", "//img/@src", path});
    QStringList sources;
    // Matching anything but a quote stops at the end of each value, so neighbouring attributes
    // don't merge into one.
    const QRegularExpression src("src=\"([^\"]*)\"");
    for (auto it = src.globalMatch(out); it.hasNext();)
        sources << it.next().captured(1);
    return sources;
}

TEST_F(CreatorTest, HtmlPicturesBesideTheFile)
{
    if (QStandardPaths::findExecutable("xmllint").isEmpty())
        GTEST_SKIP() << "libxml2-utils missing";
    // All three spellings must be taken as HTML, whatever the case. Each gets a fresh folder, so
    // pictures left by an earlier round can't satisfy the check.
    for (const QString& name : {QString("P.html"), QString("P.HTML"), QString("P.htm")}) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir folder;
        std::unique_ptr<Document> doc = document();
        // The creator is gone at the end of this statement, so everything read below comes from
        // the disk.
        ASSERT_TRUE(Creator(doc.get()).write(folder.filePath(name), QSizeF(595, 842)));
        const QStringList sources = creatorHtmlSources(folder.filePath(name));
        EXPECT_EQ(sources.size(), 9);  // logo, system picture, 4 maps, 3 figures
        EXPECT_TRUE(sources.contains("logo.png"));
        EXPECT_TRUE(sources.contains("systemImage.png"));
        for (const QString& source : sources) {
            // The source is resolved against the HTML file's folder, so it has to be a relative
            // name. The image is null both when the file is missing and when it can't be decoded.
            const QImage picture(folder.filePath(source));
            EXPECT_FALSE(picture.isNull()) << source.toStdString();
        }
    }
}

TEST_F(CreatorTest, FailuresAreReported)
{
    QTemporaryDir folder;
    // This document writes well in the other tests, so the later failures are down to the path,
    // the format or the printer alone.
    std::unique_ptr<Document> doc = document();
    // No document, no survey: nothing written, false.
    EXPECT_FALSE(Creator(nullptr).write(folder.filePath("none.html"), QSizeF(595, 842)));
    // It has a header but no survey, so the refusal is due to the survey alone.
    Document bare;
    bare.setHeader(new Header);
    EXPECT_FALSE(Creator(&bare).write(folder.filePath("bare.html"), QSizeF(595, 842)));
    // The refusal must come before the file is opened, or an empty report would be left behind.
    EXPECT_FALSE(QFile::exists(folder.filePath("bare.html")));
    // A folder that does not exist, a format the writer does not know.
    EXPECT_FALSE(Creator(doc.get()).write(folder.filePath("missing/report.html"), QSizeF(595, 842)));
    EXPECT_FALSE(Creator(doc.get()).write(folder.filePath("report.qqq"), QSizeF(595, 842)));
    // A PDF that cannot be created.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The printer accepts any file name here; the failure only shows once printing starts, and
    // `print` has to pass it on.
    printer.setOutputFileName(folder.filePath("missing/report.pdf"));
    EXPECT_FALSE(Creator(doc.get()).print(&printer));
    EXPECT_FALSE(Creator(doc.get()).print(nullptr));
}

TEST_F(CreatorTest, TargetWithoutMarkersHasEmptyDepths)
{
    QTemporaryDir folder;
    std::unique_ptr<Document> doc = document();
    // Made by hand because `creatorPipe` always adds two markers.
    auto* bare = new CoreRT::TargetPipe;
    bare->setName(L"Bare");
    CoreRT::TargetManager::addTarget(bare);
    // The bare pipe joins the overview but gets no detail map, so the total rises to 4 while the
    // detail areas stay at 3.
    doc->survey()->areas().front()->addTarget(new TargetElement(bare));
    Creator creator(doc.get());
    ASSERT_TRUE(creator.write(folder.filePath("report.txt"), QSizeF(595, 842)));
    const QString plain = creator.textDocument().toPlainText();
    // A minimum that starts at the largest double, about 1.8e+308, would show up as "e+308" if no
    // marker lowered it, and a mean over zero markers as "nan".
    EXPECT_FALSE(plain.contains("e+308"));
    EXPECT_FALSE(plain.contains("nan"));
    EXPECT_TRUE(plain.contains("Total number of detected targets: 4"));
}

}  // namespace
