// The web map choice and the coordinate-system picker as a user meets them:
// offscreen dialogs driven by clicks and typing, the shipped tile-source
// descriptions read by gdalinfo, a copy of one fetched by gdal_translate from
// a tile server of the test's own on 127.0.0.1, and the picker's rows against
// PROJ's database through sqlite3.
#include "GeocodingDialog.h"
#include "LocalTileServer.h"
#include "ProjectionFilterModel.h"
#include "SelectCRSDialog.h"
#include "WMSDialog.h"

#include <CoreRT/Projection.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Scandor::SelectCRSDialog;
using Scandor::WMSDialog;

namespace {

// Set by the build. The tests expect the tile-source descriptions directly in this folder and the
// coordinate-system tables in its nad subfolder.
const QString kAppFolder = QStringLiteral(GPR_APP_FOLDER);

// Runs a tool to its end while the event loop keeps serving (the tile
// server lives in this process); the standard output.
QString runTool(const QString& program, const QStringList& arguments, const QStringList& environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Entries are NAME=value, split at the first equals sign, so a value may hold more of them.
    // They are added to the inherited environment and replace a variable of the same name.
    for (const QString& entry : environment)
        env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted(10000)) << program.toStdString();
    QElapsedTimer clock;
    clock.start();
    // Alternates short turns of the event loop with short waits for the process, so neither
    // starves the other; the loop gives up after 60 seconds.
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        process.waitForFinished(10);
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Widgets are looked up by object name throughout these tests, so renaming one in the dialog makes
// findChild return null here.
QListView* listOf(WMSDialog& dialog) { return dialog.findChild<QListView*>("listView"); }

// Clicks the middle of an item as a user would. The view must already be shown and laid out, since
// the click goes to the item's place on screen.
void clickRow(QAbstractItemView* view, const QModelIndex& index)
{
    // Scrolling comes first because visualRect() gives the position in the viewport at this
    // moment, and a row scrolled out of sight could not be hit. The rectangle is in viewport
    // coordinates, hence the click on viewport() and not on the view.
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// Runs the dialog modally and presses a button as soon as it shows.
int execPressing(QDialog& dialog, const char* button)
{
    // The timer is queued before exec() blocks, so it fires inside the dialog's own event loop.
    // The press must close the dialog, or exec() would not return.
    QTimer::singleShot(0, &dialog, [&dialog, button] {
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    });
    return dialog.exec();
}

}  // namespace

TEST(WMSDialog, ServicesInUseAreGreyedAndTheFirstFreeOneIsChosen)
{
    // One starting situation: the names passed as in use, the service then expected to be
    // selected, and the rows expected to be disabled.
    struct Case {
        const char* name;
        QStringList inUse;
        QString chosen;  // empty: nothing selected
        QList<int> greyed;
    };
    const QList<Case> cases = {
        {"nothing in use", {}, "Google Satellite", {}},
        {"satellite in use", {"Google Satellite"}, "Google Street", {0}},
        {"other letter case matches nothing", {"google satellite"}, "Google Satellite", {}},
        {"a name given twice", {"Google Street", "Google Street"}, "Google Satellite", {1}},
        {"an unknown name", {"Bing"}, "Google Satellite", {}},
        {"every service in use",
         {"Google Satellite", "Google Street", "Google Terrain", "Google Hybrid", "Open Street Map", "Virtual Earth"},
         "",
         {0, 1, 2, 3, 4, 5}},
    };
    // File names by row, in the order the list shows the services; row 1, Google Street, belongs
    // to google_p.xml.
    const QStringList files = {"google_s.xml", "google_p.xml", "google_t.xml", "google_y.xml", "openstreetmap.xml",
                               "virtualearth.xml"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so no selection or greyed row carries over from the one
        // before.
        WMSDialog dialog(nullptr);
        QAbstractItemModel* model = listOf(dialog)->model();
        // Checks the model's consistency from here on, including during disableServices(), and
        // aborts the test at the first violation.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        ASSERT_EQ(model->rowCount(), 6);
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(model->index(row, 0).data(Qt::UserRole).toString(), files[row]);
        dialog.disableServices(c.inUse);
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(bool(model->flags(model->index(row, 0)) & Qt::ItemIsEnabled), !c.greyed.contains(row)) << row;
        // Ok stays enabled even with every service greyed, so the dialog can be accepted with an
        // empty selection; the branch below pins down that callers then receive an empty list.
        EXPECT_TRUE(dialog.findChild<QPushButton*>("pushButtonOk")->isEnabled());
        const QList<WMSDialog::Service> result = dialog.selectedServices();
        if (c.chosen.isEmpty()) {
            EXPECT_TRUE(result.isEmpty());
            EXPECT_EQ(execPressing(dialog, "pushButtonOk"), QDialog::Accepted);
            EXPECT_TRUE(dialog.selectedServices().isEmpty());
        } else {
            ASSERT_EQ(result.size(), 1);
            EXPECT_EQ(result[0].first, c.chosen);
            // Looks up the row of the expected name and takes the file of that row: "Google
            // Street" is found in row 1, so the second half of the pair must be google_p.xml.
            EXPECT_EQ(result[0].second, files[model->match(model->index(0, 0), Qt::DisplayRole, c.chosen).first().row()]);
            // The service carries a bare file name without a folder, so whoever opens the file has
            // to add the folder.
            EXPECT_FALSE(result[0].second.contains('/'));
        }
    }
}

TEST(WMSDialog, ClickingARowChoosesItAndCancelReturnsNothing)
{
    WMSDialog dialog(nullptr);
    dialog.disableServices({"Google Satellite"});
    // Shown without exec(), so the test keeps control while the rows have real positions to click.
    dialog.show();
    QListView* list = listOf(dialog);
    // Row 4 is Open Street Map. The later click on disabled row 0 must leave this choice in place,
    // which the single selected service below confirms.
    clickRow(list, list->model()->index(4, 0));
    EXPECT_TRUE(dialog.findChild<QPushButton*>("pushButtonOk")->isEnabled());
    // A greyed row cannot be chosen by a click.
    clickRow(list, list->model()->index(0, 0));
    ASSERT_EQ(dialog.selectedServices().size(), 1);
    EXPECT_EQ(dialog.selectedServices()[0], WMSDialog::Service("Open Street Map", "openstreetmap.xml"));
    EXPECT_EQ(execPressing(dialog, "pushButtonOk"), QDialog::Accepted);
    WMSDialog cancelled(nullptr);
    cancelled.disableServices({});
    EXPECT_EQ(execPressing(cancelled, "pushButtonCancel"), QDialog::Rejected);
    // Leaves a picture in the temporary folder for a person to look at; nothing is checked on it.
    dialog.grab().save(QDir::temp().filePath("wmsdialog.png"));
}

// Each shipped description opens in GDAL as a web-mercator raster, without
// fetching a tile (any fetch would go to a closed local port).
TEST(WMSDialog, ShippedDescriptionsOpenAsWebMercatorRasters)
{
    struct Case {
        const char* file;
        qint64 size;  // 256 pixels times 2^level
    };
    // 268435456 is 256 times 2^20, so those sources reach level 20; 134217728 is 256 times 2^19,
    // one level less.
    const Case cases[] = {{"google_s.xml", 268435456}, {"google_p.xml", 268435456}, {"google_t.xml", 268435456},
                          {"google_y.xml", 268435456}, {"openstreetmap.xml", 134217728},
                          {"virtualearth.xml", 134217728}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = QDir(kAppFolder).filePath(c.file);
        ASSERT_TRUE(QFile::exists(path));
        const QString info = runTool("gdalinfo", {"-json", path}, {"GDAL_HTTP_PROXY=127.0.0.1:9"});
        // arg() fills both places marked %1, so width and height must each equal the expected
        // size; the optional white space keeps the match independent of how the JSON is laid out.
        EXPECT_TRUE(info.contains(QRegularExpression(QString("\"size\":\\s*\\[\\s*%1,\\s*%1\\s*\\]").arg(c.size))));
        // The coordinate system is WKT inside a JSON string, so its quotes appear with a
        // backslash. Requiring two closing brackets and then the string's own quote ties the match
        // to the last identifier, that of the whole system and not of a part such as its base
        // system.
        EXPECT_TRUE(info.contains(QRegularExpression("ID\\[\\\\\"EPSG\\\\\",3857\\]\\]\"")));
    }
}

TEST(WMSDialog, ACopyAimedAtALocalTileServerFeedsGdalTranslate)
{
    LocalTileServer server(QColor(10, 200, 30));
    ASSERT_NE(server.port(), 0);
    QTemporaryDir dir;
    QFile shipped(QDir(kAppFolder).filePath("google_s.xml"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(shipped.readAll());
    // Only the address is swapped, so size, projection and tile layout are still those of the
    // shipped description. GDAL itself fills in ${z}, ${x} and ${y}; arg() replaces just the port.
    text.replace(QRegularExpression("<ServerUrl>[^<]*</ServerUrl>"),
                 QString("<ServerUrl>http://127.0.0.1:%1/tiles/${z}/${x}/${y}.png</ServerUrl>").arg(server.port()));
    const QString copy = dir.filePath("local.xml"), out = dir.filePath("world.png");
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closing writes out the buffered text before another process reads the file.
    file.close();
    // Shrinking the full raster to 256 by 256 is a reduction by 2^20, which is level 0, where one
    // tile covers the world. That is why exactly one request, /tiles/0/0/0.png, is expected.
    runTool("gdal_translate", {"-q", "-of", "PNG", "-outsize", "256", "256", copy, out},
            {"GDAL_DISABLE_READDIR_ON_OPEN=EMPTY_DIR"});
    EXPECT_EQ(server.paths(), QStringList{"/tiles/0/0/0.png"});
    const QImage world(out);
    ASSERT_FALSE(world.isNull());
    EXPECT_EQ(world.size(), QSize(256, 256));
    // PNG is lossless, both as the tile served and as the file written, so the colour can be
    // compared exactly.
    EXPECT_EQ(world.pixelColor(128, 128), QColor(10, 200, 30));
}

namespace {

// The EPSG tables beside the program, made from PROJ's database.
bool loadProgramTables()
{
    // init() is given the folder with its closing slash, here and in the test that writes its own
    // tables.
    return CoreRT::Projection::init(QDir(kAppFolder).filePath("nad/").toStdWString());
}

// Asks PROJ's database directly, as a source of expected values independent of the program's
// tables. The trailing newline is trimmed so that a name can be compared as it is; several columns
// come back separated by a vertical bar.
QString sqlite(const QString& query)
{
    return runTool("sqlite3", {"/usr/share/proj/proj.db", query}).trimmed();
}

QTreeView* treeOf(SelectCRSDialog& dialog) { return dialog.findChild<QTreeView*>("treeViewProjections"); }

// The two groups of the tree as the view shows them, geographic first.
QModelIndex group(SelectCRSDialog& dialog, int row) { return treeOf(dialog)->model()->index(row, 0); }

}  // namespace

TEST(SelectCRSDialog, RowsAreTheTablesOfProjsDatabaseSortedByName)
{
    loadProgramTables();
    SelectCRSDialog dialog(nullptr);
    QAbstractItemModel* view = treeOf(dialog)->model();
    auto proxy = qobject_cast<QSortFilterProxyModel*>(view);
    ASSERT_TRUE(proxy);
    // The view shows a sorting and filtering proxy, so the tester is attached to the source model
    // beneath it, the one that supplies the rows.
    QAbstractItemModelTester tester(proxy->sourceModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(view->headerData(0, Qt::Horizontal).toString(), "Spatial Reference Systems");
    EXPECT_EQ(view->headerData(1, Qt::Horizontal).toString(), "Authority ID");
    ASSERT_EQ(view->rowCount(), 2);
    EXPECT_EQ(group(dialog, 0).data().toString(), "Geographical Coordinate Systems");
    EXPECT_EQ(group(dialog, 1).data().toString(), "Projected Coordinate Systems");
    // The counts match only if the program's tables were made from the same release of the
    // database as the one installed here.
    EXPECT_EQ(view->rowCount(group(dialog, 0)),
              sqlite("SELECT count(*) FROM geodetic_crs WHERE auth_name='EPSG' AND type='geographic 2D'").toInt());
    EXPECT_EQ(view->rowCount(group(dialog, 1)), sqlite("SELECT count(*) FROM projected_crs WHERE auth_name='EPSG'").toInt());
    // Compares each row with the one before it, by character code and with case counting. Equal
    // names may follow each other, and a group with fewer than two rows passes without a
    // comparison.
    for (int g = 0; g < 2; ++g)
        for (int row = 1; row < view->rowCount(group(dialog, g)); ++row)
            ASSERT_LE(QString::compare(view->index(row - 1, 0, group(dialog, g)).data().toString(),
                                       view->index(row, 0, group(dialog, g)).data().toString()),
                      0)
                << g << " " << row;
    // One system row: name, "EPSG:<code>", the code under the first user
    // role plus one on both items.
    const QString name = sqlite("SELECT name FROM projected_crs WHERE auth_name='EPSG' AND code='32633'");
    // match() searches the siblings of its start index, so starting at the first child of the
    // projected group keeps the search in that group. It stops at the first hit, so a size of 1
    // means found, not unique.
    const QModelIndexList found = view->match(view->index(0, 0, group(dialog, 1)), Qt::DisplayRole, name, 1,
                                              Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].siblingAtColumn(1).data().toString(), "EPSG:32633");
    EXPECT_EQ(found[0].data(SelectCRSDialog::CodeRole).toInt(), 32633);
    EXPECT_EQ(found[0].siblingAtColumn(1).data(SelectCRSDialog::CodeRole).toInt(), 32633);
    // A group row carries no code at all, which is how it can be told from a system row.
    EXPECT_FALSE(group(dialog, 0).data(SelectCRSDialog::CodeRole).isValid());
}

TEST(SelectCRSDialog, FilterExpandsClearsAndChoosesAsAUserWould)
{
    loadProgramTables();
    SelectCRSDialog dialog(nullptr);
    dialog.setFileName("/data/roads.shp");
    dialog.show();
    QTreeView* tree = treeOf(dialog);
    QAbstractItemModel* view = tree->model();
    QLineEdit* filter = dialog.findChild<QLineEdit*>("lineEditFilter");
    QPushButton* ok = dialog.findChild<QPushButton*>("pushButtonOk");
    // With nothing chosen yet there is nothing to accept, and both groups start collapsed.
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(tree->isExpanded(group(dialog, 0)));

    struct Case {
        const char* typed;
        int geographic, projected;  // visible system rows
    };
    // Builds one query with two subqueries, so the answer is a line such as "3|40": element 0 is
    // the geographic count, element 1 the projected one.
    const auto count = [](const QString& where) {
        return sqlite("SELECT (SELECT count(*) FROM geodetic_crs WHERE auth_name='EPSG' AND type='geographic 2D' AND " +
                      where + "), (SELECT count(*) FROM projected_crs WHERE auth_name='EPSG' AND " + where + ")")
            .split('|');
    };
    // sqlite's LIKE ignores the case of ASCII letters, as the filter does.
    const QStringList utm = count("name LIKE '%utm zone 33n%'"), digits = count("name LIKE '%32633%'");
    const Case cases[] = {
        {"utm zone 33n", utm[0].toInt(), utm[1].toInt()},
        {"32633", digits[0].toInt(), digits[1].toInt()},
        {"no such system qq", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // keyClicks() adds to the text already there, so the previous case has to be cleared
        // first.
        filter->clear();
        QTest::keyClicks(filter, c.typed);
        // The two groups stay visible even when no system under them matches, so rows 0 and 1
        // remain valid to ask for in the case with no hits.
        ASSERT_EQ(view->rowCount(), 2);
        EXPECT_EQ(view->rowCount(group(dialog, 0)), c.geographic);
        EXPECT_EQ(view->rowCount(group(dialog, 1)), c.projected);
        EXPECT_TRUE(tree->isExpanded(group(dialog, 1)));
        for (int row = 0; row < view->rowCount(group(dialog, 1)); ++row)
            EXPECT_TRUE(view->index(row, 0, group(dialog, 1)).data().toString().contains(c.typed, Qt::CaseInsensitive));
    }
    // Guards the loop above: if the database gave 0 for the first case, the comparisons could pass
    // without showing that the filter finds anything.
    EXPECT_GT(cases[0].projected, 0);

    // The clear button shows every system again and collapses the tree.
    QTest::mouseClick(dialog.findChild<QToolButton*>("toolButtonClearFilter"), Qt::LeftButton);
    EXPECT_TRUE(filter->text().isEmpty());
    EXPECT_FALSE(tree->isExpanded(group(dialog, 1)));
    EXPECT_EQ(view->rowCount(group(dialog, 1)), int(CoreRT::Projection::projectedCRSList().size()));

    // Clicking a system row (either column) enables Ok; a group disables it.
    QTest::keyClicks(filter, "UTM zone 33N");
    // Taken after typing, because a plain QModelIndex does not follow the rows when the filter
    // changes. Column 1 is used here and column 0 further down, to show that both lead to the same
    // code.
    const QModelIndex system = view->index(0, 1, group(dialog, 1));
    clickRow(tree, system);
    EXPECT_TRUE(ok->isEnabled());
    const int code = system.data(SelectCRSDialog::CodeRole).toInt();
    EXPECT_GT(code, 0);
    EXPECT_EQ(dialog.selectedEPSG(), code);
    // Choosing a group replaces the earlier system as the current row, so the code falls back to
    // 0, the value for no system.
    clickRow(tree, group(dialog, 0));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(dialog.selectedEPSG(), 0);
    clickRow(tree, view->index(0, 0, group(dialog, 1)));
    EXPECT_EQ(dialog.selectedEPSG(), code);
    dialog.grab().save(QDir::temp().filePath("selectcrsdialog.png"));

    // A filter that hides the clicked row leaves Ok enabled; the code is 0.
    filter->clear();
    QTest::keyClicks(filter, "no such system qq");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(execPressing(dialog, "pushButtonOk"), QDialog::Accepted);
    // An accepted dialog can thus report 0, so the result of exec() alone does not tell a caller
    // that a system was chosen.
    EXPECT_EQ(dialog.selectedEPSG(), 0);
}

TEST(SelectCRSDialog, HidingTheMessageShrinksTheDialog)
{
    loadProgramTables();
    SelectCRSDialog dialog(nullptr);
    dialog.show();
    QTest::qWaitForWindowExposed(&dialog);
    // Starts from the preferred height with the message showing, so the comparison below measures
    // the message and not some spare space the window opened with.
    dialog.resize(dialog.sizeHint());
    const int withMessage = dialog.height();
    // The dialog has to shrink within this call, since its height is read straight afterwards with
    // no event loop turn between.
    dialog.setMessageVisible(false);
    EXPECT_LT(dialog.height(), withMessage);
    EXPECT_EQ(execPressing(dialog, "pushButtonCancel"), QDialog::Rejected);
}

// Tables of this test's own (the tables are process-wide: each case runs in
// a process of its own under ctest).
TEST(SelectCRSDialog, NamesDifferingInCaseAndEmptyTables)
{
    QTemporaryDir dir;
    QFile gcs(dir.filePath("gcs.csv")), pcs(dir.filePath("pcs.csv"));
    ASSERT_TRUE(gcs.open(QIODevice::WriteOnly) && pcs.open(QIODevice::WriteOnly));
    // Neither file order (abc, Abc, ABC) nor code order (Abc, abc, ABC) is the expected order, so
    // only sorting by name can pass. Capitals have lower character codes than small letters, which
    // gives ABC, Abc, abc.
    gcs.write("COORD_REF_SYS_CODE,COORD_REF_SYS_NAME\n4002,abc\n4001,Abc\n4003,ABC\n");
    // A heading without rows stands for an empty table.
    pcs.write("COORD_REF_SYS_CODE,COORD_REF_SYS_NAME\n");
    gcs.close();
    pcs.close();
    // Has to be asked before init(): once another test in the same process has loaded tables, the
    // three rows expected below could not be relied on.
    if (!CoreRT::Projection::geographicalCRSList().empty())
        GTEST_SKIP() << "the tables are already loaded in this process";
    CoreRT::Projection::init((dir.path() + "/").toStdWString());
    SelectCRSDialog dialog(nullptr);
    QAbstractItemModel* view = treeOf(dialog)->model();
    ASSERT_EQ(view->rowCount(group(dialog, 0)), 3);
    EXPECT_EQ(view->index(0, 0, group(dialog, 0)).data().toString(), "ABC");
    EXPECT_EQ(view->index(1, 0, group(dialog, 0)).data().toString(), "Abc");
    EXPECT_EQ(view->index(2, 0, group(dialog, 0)).data().toString(), "abc");
    // No projected systems: the group stays, without children.
    EXPECT_EQ(view->rowCount(group(dialog, 1)), 0);
}

// The panel's dialogs have the panel as parent: each must still be a window
// of its own (a child widget would sit hidden inside the panel while its
// modal loop waits) with a close button as its only button.
TEST(MapLayersDialogs, ParentedDialogsAreWindowsWithOnlyACloseButton)
{
    loadProgramTables();
    QWidget panel;
    // Functions instead of ready dialogs, so each dialog is made in its own turn of the loop and
    // is gone before the next one opens.
    const std::function<QDialog*()> makers[] = {
        [&] { return new WMSDialog(&panel); },
        [&] { return new SelectCRSDialog(&panel); },
        [&] { return new Scandor::GeocodingDialog(&panel); },
    };
    for (const auto& make : makers) {
        // Both the pointer and the panel own the dialog. Deleting it through the pointer first
        // takes it off the panel's list of children, so it is not deleted twice.
        std::unique_ptr<QDialog> dialog(make());
        SCOPED_TRACE(dialog->metaObject()->className());
        EXPECT_TRUE(dialog->isWindow());
        EXPECT_EQ(dialog->windowType(), Qt::Dialog);
        // This hint turns off the window manager's default decorations, so that just the buttons
        // asked for explicitly appear.
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // Qt adds the title and the system menu a close button needs, no more.
        EXPECT_EQ(dialog->windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint),
                  Qt::WindowFlags());
        // Runs inside the modal loop that exec() starts below. The check is an EXPECT because an
        // ASSERT would leave the function before reject(), and exec() would then wait on.
        QTimer::singleShot(0, dialog.get(), [&] {
            EXPECT_EQ(QApplication::activeModalWidget(), dialog.get());
            dialog->reject();
        });
        EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    }
}
