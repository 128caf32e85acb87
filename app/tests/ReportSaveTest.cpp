// Save from the report dialog with real map drawing (an X display: run
// under xvfb-run; skipped otherwise): a survey of two tracks and three
// targets saved as PDF on A4 and A3 and as HTML, the files read back with
// poppler's tools, libxml2's HTML parser and Qt's image reader; the file
// names of the data-analysis report; and a project folder in which no
// Reports folder can be made.
#include "CreateReportDialog.h"
#include <CoreTesting/ReportSupport.h>

#include <CoreRT/Application.h>
#include <CoreRT/Distance.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/ProjectReview.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <memory>

using Scandor::CreateReportDialog;

namespace {

// Filled from the timer of saveAnswerBox while the save is still running. Both strings stay empty
// when no message box turns up, so a save that ends silently fails the title and text comparisons.
struct SavedBox {
    QString title;
    QString text;
};

// Closes the next message box and keeps its title and text.
void saveAnswerBox(SavedBox& seen)
{
    // The timer is on the heap because it has to outlive this call: it fires later, in the event
    // loop that runs while a modal box is open. It deletes itself once it has met a box or its
    // deadline has passed.
    auto* timer = new QTimer;
    timer->setInterval(10);
    const QDeadlineTimer deadline(120000);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, deadline]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A modal widget of another kind counts as no box, so the poll goes on past it. At one
        // look every 10 ms and a deadline of 120000 ms, it gives up after two minutes.
        if (!box && !deadline.hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        box->close();
    });
    timer->start();
}

class ReportSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from here and leaves out the test body, but TearDown still runs, so
        // TearDown has to work after a set-up that stopped at any of these lines.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "drawing needs an X display (run under xvfb-run)";
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
            QStandardPaths::findExecutable("xmllint").isEmpty())
            GTEST_SKIP() << "poppler-utils or libxml2-utils missing";
        ASSERT_TRUE(CoreRT::GraphicResources::init(GPR_FONT_DIR));
        // Whatever an earlier run stored under this settings group would otherwise reach the new
        // dialog and could change what the cases expect of its defaults.
        QSettings().remove("Settings/Report");
        CoreRT::TargetManager::reset();
        // Centimetres make the printed depth differ from the stored number: the Gas markers, set
        // to 1.234 below, have to appear as 123.40 beside a [cm] heading in the PDF case.
        CoreRT::Application::_sharedThis->localeSettings().setDepthUnits(CoreRT::Distance::centimeters());
        ASSERT_TRUE(folder.isValid());
        project.setName(L"P");
        project.setFolder(folder.path().toStdWString());
        report::addTracks(project, {report::planTrack(1, 0, 0, 4, 30), report::planTrack(2, 0, 10, 4, 30)});
        // Each target has one dominant channel: red 220 against 30, blue 220 against 30, green 180
        // against 30. The pixel count of the PDF case relies on this to tell the three lines
        // apart.
        CoreRT::Target* deep = report::addPipe(L"Gas", 220, 30, 30, {{5, 2}, {25, 2}});
        for (CoreRT::Marker* marker : deep->markers())
            marker->setCoords(0.0, 0.0, 1.234);
        report::addPipe(L"Water", 30, 30, 220, {{5, 12}, {25, 12}});
        report::addPipe(L"Cable", 30, 180, 30, {{15, 0}, {15, 13}});
    }
    void TearDown() override
    {
        CoreRT::TargetManager::reset();
        if (CoreRT::Application::_sharedThis)
            CoreRT::Application::_sharedThis->localeSettings().resetToDefaults();
    }

    // The answer has to be armed before the click, because click() runs the save to its end. The
    // message box holds the click up, the timer reads and closes the box, and the click then
    // returns with the strings filled in.
    SavedBox save(CreateReportDialog& dialog)
    {
        SavedBox box;
        saveAnswerBox(box);
        dialog.findChild<QPushButton*>("pushButtonSave")->click();
        return box;
    }

    // Declared before the project and so destroyed after it: the directory on disk outlasts the
    // project that points to it.
    QTemporaryDir folder;
    report::SurveyProject project;
};

TEST_F(ReportSave, PdfOnA4AndA3)
{
    CreateReportDialog dialog(&project);
    dialog.show();
    dialog.findChild<QLineEdit*>("lineEditSurveyLocation")->setText("Main Street");
    auto* paper = dialog.findChild<QComboBox*>("comboBoxPaperSize");
    struct Case {
        int paperIndex;
        QString size;
    };
    // Both passes save to the same P.pdf, so finding the A3 size also shows that the A4 file was
    // replaced. pdfinfo counts points of 1/72 inch: 210 mm / 25.4 * 72 gives 595 for the short
    // side of A4.
    for (const Case& c : {Case{0, "595 x 842 pts"}, Case{1, "842 x 1191 pts"}}) {
        SCOPED_TRACE(c.size.toStdString());
        paper->setCurrentIndex(c.paperIndex);
        const SavedBox box = save(dialog);
        EXPECT_EQ(box.title, QString("Done"));
        EXPECT_EQ(box.text, "Report saved correctly in " + folder.path() + "/Reports");
        const QString pdf = folder.filePath("Reports/P.pdf");
        ASSERT_TRUE(QFile::exists(pdf));
        EXPECT_TRUE(report::runTool("pdfinfo", {pdf}).contains(c.size));
        const QString text = report::runTool("pdftotext", {"-layout", pdf, "-"});
        for (const char* part : {"SURVEY REPORT", "1 Disclaimer", "Figure 3.1 Survey planimetry: Main Street",
                                 "Table 3.1 Targets key", "Scale 1:200", "[cm]", "123.40", "Target \"Water\" details",
                                 "Utilities detection with the", "Please note that not all buried pipes"})
            EXPECT_TRUE(text.contains(part)) << part;
    }

    // The planimetry page shows the map: the tracks' grey and each target's
    // colour, on white. It is the page with most grey.
    report::runTool("pdftoppm", {"-r", "60", "-png", folder.filePath("Reports/P.pdf"), folder.filePath("page")});
    // These are pages of the A3 file, the last one saved. At 60 dots per inch its 842 x 1191
    // points become about 702 x 993 pixels.
    const QStringList found = QDir(folder.path()).entryList({"page*.png"});
    ASSERT_GE(found.size(), 4);
    struct Counts {
        int grey = 0, red = 0, blue = 0, green = 0;
    } best;
    for (const QString& name : found) {
        const QImage picture(folder.filePath(name));
        Counts counts;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor p = picture.pixelColor(x, y);
                // Grey means neighbouring channels less than 12 apart and a red value from 61 to
                // 199. So 150/150/150 counts, while white paper at 255 and black print at 0 do
                // not.
                if (std::abs(p.red() - p.green()) < 12 && std::abs(p.green() - p.blue()) < 12 && p.red() > 60 &&
                    p.red() < 200)
                    ++counts.grey;
                // The targets' lines, darkened by the picture's encoding.
                if (p.red() > p.green() + 60 && p.red() > p.blue() + 60)
                    ++counts.red;
                if (p.blue() > p.red() + 60 && p.blue() > p.green() + 60)
                    ++counts.blue;
                if (p.green() > p.red() + 50 && p.green() > p.blue() + 50)
                    ++counts.green;
            }
        // The whole record is copied, so the colours checked below come from the one page that won
        // on grey and are not the best of several pages.
        if (counts.grey > best.grey)
            best = counts;
    }
    EXPECT_GT(best.grey, 200);
    EXPECT_GT(best.red, 20);
    EXPECT_GT(best.blue, 20);
    EXPECT_GT(best.green, 20);
}

TEST_F(ReportSave, HtmlWithItsPictures)
{
    CreateReportDialog dialog(&project);
    dialog.show();
    dialog.findChild<QComboBox*>("comboBoxOutputType")->setCurrentIndex(1);
    const SavedBox box = save(dialog);
    EXPECT_EQ(box.title, QString("Done"));
    EXPECT_EQ(box.text, "Report saved correctly in " + folder.path() + "/Reports/html");
    const QString html = folder.filePath("Reports/html/P.html");
    ASSERT_TRUE(QFile::exists(html));
    const QString out = report::runTool("xmllint", {"--html", "--xpath", "//img/@src", html});
    QStringList sources;
    const QRegularExpression src("src=\"([^\"]*)\"");
    // xmllint prints each match as an attribute, such as src="logo.png"; the capture group keeps
    // the part between the quotes, which is a name relative to the html folder.
    for (auto it = src.globalMatch(out); it.hasNext();)
        sources << it.next().captured(1);
    // Logo, system picture, the overview and three detail maps.
    EXPECT_EQ(sources.size(), 6) << out.toStdString();
    for (const QString& name : sources)
        EXPECT_FALSE(QImage(folder.filePath("Reports/html/" + name)).isNull()) << name.toStdString();

    // The logo arrives as the label shows it, row for row.
    const QImage logo(folder.filePath("Reports/html/logo.png"));
    const QImage shown = dialog.findChild<QLabel*>("labelLogoPicture")->pixmap()->toImage();
    ASSERT_EQ(logo.size(), shown.size());
    // One pixel in 49 is compared, and exactly, which PNG allows because it is lossless. The sizes
    // were asserted equal first, so each position exists in both pictures.
    int differing = 0;
    for (int y = 0; y < logo.height(); y += 7)
        for (int x = 0; x < logo.width(); x += 7)
            if (logo.pixelColor(x, y).rgb() != shown.pixelColor(x, y).rgb())
                ++differing;
    EXPECT_EQ(differing, 0);
}

TEST_F(ReportSave, DataAnalysisFileNames)
{
    CoreRT::ProjectReview review;
    review.setName(L"P");
    review.setFolder(folder.path().toStdWString());
    CreateReportDialog dialog(&review);
    dialog.show();
    // This kind of report puts _maps into the file name and, for HTML, into the folder name too,
    // so it does not overwrite the P.pdf or html/P.html of the survey report.
    dialog.findChild<QRadioButton*>("radioButtonDataAnalysisReport")->setChecked(true);
    struct Case {
        int output;
        QString folder, file;
    };
    for (const Case& c : {Case{0, "/Reports", "/Reports/P_maps.pdf"},
                          Case{1, "/Reports/html_maps", "/Reports/html_maps/P_maps.html"}}) {
        SCOPED_TRACE(c.file.toStdString());
        dialog.findChild<QComboBox*>("comboBoxOutputType")->setCurrentIndex(c.output);
        const SavedBox box = save(dialog);
        EXPECT_EQ(box.title, QString("Done"));
        EXPECT_EQ(box.text, "Data Analysis Report saved correctly in " + folder.path() + c.folder);
        EXPECT_TRUE(QFile::exists(folder.path() + c.file));
    }
    // Landscape A4.
    EXPECT_TRUE(report::runTool("pdfinfo", {folder.filePath("Reports/P_maps.pdf")}).contains("842 x 595 pts"));
}

TEST_F(ReportSave, NoReportsFolder)
{
    // A plain file where the project folder should be: no folder can be
    // made below it (a read-only folder stops no one running as root).
    QFile blocker(folder.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    project.setFolder(blocker.fileName().toStdWString());
    CreateReportDialog dialog(&project);
    dialog.show();
    const SavedBox box = save(dialog);
    EXPECT_EQ(box.title, QString("Error"));
    EXPECT_EQ(box.text, QString("Unable to create reports folder."));
}

}  // namespace
