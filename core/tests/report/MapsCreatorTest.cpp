// The data-analysis report writer: pages, page headers and HTML pictures,
// read back with poppler's tools and Qt's HTML reader.
#include <CoreTesting/ReportSupport.h>

#include <CoreRT/Report/Document.h>
#include <CoreRT/Report/Header.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/Report/Map.h>
#include <CoreRT/Report/MapsCreator.h>
#include <CoreRT/Report/Survey.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

#include <memory>
#include <vector>

using namespace CoreRT::Report;

namespace {

// Builds small report documents in memory, has MapsCreator print or write them, and reads the
// results back to check pages, texts and picture names. The tests start from mapsDocument, which
// fills its maps and optional logo through mapsPicture, a one-grey RGB picture whose box carries
// the range from..to in x and 0 to 2 in y. PDF output is read through pdfinfo and pdftotext, HTML
// output through QTextDocument. Expected counts and numbers follow from the fixture's four
// pictures and its logo, so changing the fixture means recalculating them.
ImageElement* mapsPicture(int width, int height, unsigned char grey, double from, double to)
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3, grey);
    glm::box3 box;
    box.extend(glm::dvec3(from, 0.0, 0.0));
    box.extend(glm::dvec3(to, 2.0, 0.0));
    return new ImageElement(width, height, 3, pixels.data(), box);
}

// Two maps of three and one pictures (channels 1 and 2).
Document* mapsDocument(bool logo)
{
    Document* document = new Document;
    Header* header = new Header;
    header->setCompanyName(L"Acme Survey");
    header->setProjectName(L"Harbour");
    header->setDisclaimer(L"For planning only");
    if (logo)
        header->setLogoImage(mapsPicture(40, 20, 90, 0, 0));
    Survey* survey = new Survey;
    survey->setNumberOfSwaths(1);
    for (int channel = 1; channel <= 2; ++channel) {
        Map* map = new Map;
        map->setId(channel);
        map->setSwathId(1);
        map->setChannelId(channel);
        // Channel 1 gets the ranges 0-15, 15-30 and 30-45 in greys 0, 60 and 120; channel 2 gets
        // only 0-15. The second range is the one the PDF test looks for as [15.00m;30.00m].
        for (int j = 0; j < (channel == 1 ? 3 : 1); ++j)
            map->addImage(mapsPicture(1024, 682, static_cast<unsigned char>(60 * j), 15.0 * j, 15.0 * (j + 1)));
        survey->addMap(map);
    }
    document->setHeader(header);
    document->setSurvey(survey);
    return document;
}

TEST(MapsCreator, PdfPagesAndHeaders)
{
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        QPageSize::PageSizeId paper;
        QString size;
    };
    // Landscape sizes in points: A4 is 297 x 210 mm, about 842 x 595, and A3 is 420 x 297 mm,
    // about 1191 x 842.
    for (const Case& c : {Case{QPageSize::A4, "842 x 595 pts"}, Case{QPageSize::A3, "1191 x 842 pts"}}) {
        std::unique_ptr<Document> document(mapsDocument(true));
        // The first four characters keep the two files apart in the shared folder: "842 .pdf",
        // with a space, and "1191.pdf".
        const QString path = folder.filePath(c.size.left(4) + ".pdf");
        {
            // The inner block destroys the printer before the tools open its file.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setPageLayout(QPageLayout(QPageSize(c.paper), QPageLayout::Landscape, QMarginsF()));
            MapsCreator(*document).print(&printer);
        }
        const QString info = report::runTool("pdfinfo", {path});
        SCOPED_TRACE(info.toStdString());
        EXPECT_TRUE(info.contains(c.size));
        // One page more than the four pictures. The line end in the pattern keeps a count such as
        // 50 from matching.
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+5\\n")));
        const QString text = report::runTool("pdftotext", {"-layout", path, "-"});
        // The part numbers restart with the map: three parts for channel 1, then 1/1 for channel
        // 2.
        for (const char* part : {"Part 1/3", "Part 2/3", "Part 3/3", "Part 1/1", "Shallow", "Deep",
                                 "DATA ANALYSIS REPORT", "Harbour", "[15.00m;30.00m]"})
            EXPECT_TRUE(text.contains(part)) << part;
    }
}

// The picture names the saved HTML refers to, in document order.
QStringList mapsHtmlPictures(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty list, which fails the callers' comparisons because they
    // expect at least four names.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextDocument read;
    read.setHtml(QString::fromUtf8(file.readAll()));
    QStringList names;
    // Walking the blocks from first to last keeps document order, which HtmlNumbering compares
    // exactly.
    for (QTextBlock block = read.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                names << it.fragment().charFormat().toImageFormat().name();
    return names;
}

TEST(MapsCreator, AWideLogoStaysInItsHeaderColumn)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::unique_ptr<Document> document(mapsDocument(false));
    // The shape of a company logo in words (300 x 60).
    document->header()->setLogoImage(mapsPicture(300, 60, 90, 0, 0));
    const QString path = folder.filePath("wide.html");
    const QSizeF page(842, 595);
    // With a page width of 842 the logo may be at most 84.2 wide, so about 16.8 high at its 5:1
    // shape.
    MapsCreator(*document).write(path, page);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument read;
    read.setHtml(QString::fromUtf8(file.readAll()));
    int headerLogos = 0;
    for (QTextBlock block = read.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
            // The page headers' copies of the logo take the odd picture numbers.
            if (!image.isValid() || image.name() != QLatin1String("image1.png"))
                continue;
            ++headerLogos;
            EXPECT_LE(image.width(), 0.1 * page.width());
            EXPECT_NEAR(image.width() / image.height(), 5.0, 0.01);
        }
    // Without this count the test would pass when no fragment matched, since the size checks sit
    // inside the loop.
    EXPECT_EQ(headerLogos, 1);
}

TEST(MapsCreator, HtmlNumbering)
{
    for (const bool logo : {true, false}) {
        SCOPED_TRACE(logo ? "logo" : "no logo");
        // A fresh folder for both runs, so that files left by the run with a logo cannot affect
        // the existence checks of the one without.
        QTemporaryDir folder;
        std::unique_ptr<Document> document(mapsDocument(logo));
        MapsCreator(*document).write(folder.filePath("report.htm"), QSizeF(842, 595));
        const QStringList names = mapsHtmlPictures(folder.filePath("report.htm"));
        QStringList expected;
        // A logo adds logo.png and one header copy before the picture in all four cases: 1 + 2 * 4
        // = 9 names, against 4 without.
        if (logo)
            expected << "logo.png" << "image1.png" << "image2.png" << "image3.png" << "image4.png"
                     << "image5.png" << "image6.png" << "image7.png" << "image8.png";
        else
            expected << "image1.png" << "image2.png" << "image3.png" << "image4.png";
        EXPECT_EQ(names, expected);
        for (const QString& name : expected)
            EXPECT_TRUE(QFile::exists(folder.filePath(name))) << name.toStdString();
        // The first number past the end must be unused. With a logo the list has 9 names but
        // logo.png takes no number, so this is image9.png; without one it is 4 + 1, image5.png.
        EXPECT_FALSE(QFile::exists(folder.filePath(QString("image%1.png").arg(expected.size() + (logo ? 0 : 1)))));
        EXPECT_EQ(QFile::exists(folder.filePath("logo.png")), logo);
    }
}

TEST(MapsCreator, SuffixCaseAndMissingParts)
{
    QTemporaryDir folder;
    std::unique_ptr<Document> document(mapsDocument(true));
    // The suffix in capitals is HTML too, with its picture files.
    EXPECT_TRUE(MapsCreator(*document).write(folder.filePath("report.HTML"), QSizeF(842, 595)));
    EXPECT_TRUE(QFile::exists(folder.filePath("report.HTML")));
    EXPECT_TRUE(QFile::exists(folder.filePath("image1.png")));
    // A folder that does not exist: a failure, not a success.
    EXPECT_FALSE(MapsCreator(*document).write(folder.filePath("missing/report.html"), QSizeF(842, 595)));

    // A document without survey writes nothing.
    Document empty;
    empty.setHeader(new Header);
    EXPECT_FALSE(MapsCreator(empty).write(folder.filePath("empty.htm"), QSizeF(842, 595)));
    EXPECT_FALSE(QFile::exists(folder.filePath("empty.htm")));

    // A picture without pixels has no page.
    std::unique_ptr<Document> holed(mapsDocument(false));
    // The first map now holds four elements and the document five, but only four have pixels.
    // Without a logo the HTML has one name per drawn picture, hence the 4 below.
    holed->survey()->maps().front()->addImage(new ImageElement);
    MapsCreator creator(*holed);
    creator.write(folder.filePath("holed.htm"), QSizeF(842, 595));
    // Counts names in the HTML rather than files, because the folder still holds pictures from
    // report.HTML.
    EXPECT_EQ(mapsHtmlPictures(folder.filePath("holed.htm")).size(), 4);
}

}  // namespace
