// The targets export dialog offscreen, and the targets as a vector
// workspace with their conversion (checked against PROJ's cs2cs), over the
// program's EPSG tables from the application folder.
#include "ExportDialog.h"
#include "NextModalAnswer.h"
#include "ReviewWindow.h"
#include "SelectCRSDialog.h"

#include <CoreRT/Marker.h>
#include <CoreRT/Projection.h>
#include <CoreRT/PropagationVelocity.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManager.h>
#include <LayerPort/Workspace.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <functional>
#include <memory>
#include <string>

namespace {

// Covers both halves of the targets export. ExportDialog is driven through its own widgets, step
// by step, and yields a format, a file name and a target EPSG code.
// ReviewWindow::buildTargetsWorkspace turns the targets held by TargetManager into LayerPort
// entities and converts them when the target code asks for it; -1 and 0 leave them in project
// coordinates. Tests that name or convert coordinate systems load the EPSG tables first. The
// workspace fixture clears the static TargetManager around each test.
const QString kNad = QStringLiteral(GPR_APP_FOLDER "/nad/");

void loadTables()
{
    // A static local is initialised once per process, so the tables are read on the first call and
    // later calls only check the remembered outcome. LayerPort is initialised only if the
    // projection tables loaded.
    static const bool loaded = [] {
        const std::wstring nad = kNad.toStdWString();
        return CoreRT::Projection::init(nad) && LayerPort::initialize(nad, nad, nad, nad) == LayerPort::Success;
    }();
    ASSERT_TRUE(loaded);
}

// Expected labels come from the same tables that the program reads, so the tests do not repeat the
// wording of the names.
QString authority(int code) { return QString::fromStdString(CoreRT::Projection::authorityName(code)); }

// Looks up the dialog's controls by object name. The pointers belong to the dialog and are valid
// only while it exists; a name that is not found gives null.
struct DialogParts {
    explicit DialogParts(Scandor::ExportDialog& d)
        : format(d.findChild<QComboBox*>(QStringLiteral("comboBoxFormat")))
        , name(d.findChild<QLineEdit*>(QStringLiteral("lineEditFilename")))
        , convert(d.findChild<QGroupBox*>(QStringLiteral("groupBoxConverter")))
        , label(d.findChild<QLabel*>(QStringLiteral("labelGeoFrameValue")))
        , picker(d.findChild<QToolButton*>(QStringLiteral("toolButtonSelectCRS")))
        , exportButton(d.findChild<QPushButton*>(QStringLiteral("pushButtonExport")))
        , cancel(d.findChild<QPushButton*>(QStringLiteral("pushButtonCancel")))
    {
    }
    QComboBox* format;
    QLineEdit* name;
    QGroupBox* convert;
    QLabel* label;
    QToolButton* picker;
    QPushButton* exportButton;
    QPushButton* cancel;
};

// Accepts the picker that the next click opens, with the row of `code`
// selected (0: no row).
void answerPicker(int code)
{
    AppTest::onNextModal([code](QWidget* modal) {
        auto* picker = qobject_cast<Scandor::SelectCRSDialog*>(modal);
        // Some other modal window is closed instead of being left open, as it would otherwise
        // block the click that opened it.
        if (!picker) {
            modal->close();
            return;
        }
        auto* tree = picker->findChild<QAbstractItemView*>(QStringLiteral("treeViewProjections"));
        QAbstractItemModel* model = tree->model();
        // The model has two levels, groups with the systems below them. With code 0 the loop does
        // not start, so the picker is accepted with nothing selected.
        for (int g = 0; code > 0 && g < model->rowCount(); ++g) {
            const QModelIndex group = model->index(g, 0);
            for (int r = 0; r < model->rowCount(group); ++r) {
                const QModelIndex row = model->index(r, 0, group);
                if (row.data(Scandor::SelectCRSDialog::CodeRole).toInt() != code)
                    continue;
                tree->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                // Selecting a row in code does not emit clicked(), so the slot is called by name,
                // as a mouse click would have done.
                QMetaObject::invokeMethod(picker, "on_treeViewProjections_clicked", Q_ARG(QModelIndex, row));
            }
        }
        picker->accept();
    });
}

TEST(ExportDialog, FormatsNamesConvertGroupAndPickedSystem)
{
    loadTables();
    // One action and the complete state expected after it. Later steps build on earlier ones, so
    // the order within a sequence matters.
    struct Step {
        const char* what;
        int source;  // -2: not given
        std::function<void(Scandor::ExportDialog&, DialogParts&)> act;
        int format;
        const char* name;
        bool nameEnabled;
        bool exportEnabled;
        bool convertEnabled;
        QString label;  // null: not checked
        // -1 until a system has been picked, 0 after the picker was accepted without a row,
        // otherwise the picked code.
        int target;
    };
    const QString utm = authority(32632);
    const QString wgs = authority(4326);
    const auto pick = [](int code) {
        return [code](Scandor::ExportDialog&, DialogParts& p) {
            // The answer is queued first because the click below opens the picker modally.
            answerPicker(code);
            // An unticked checkable group box disables the controls inside it, and click() on a
            // disabled button does nothing.
            p.convert->setChecked(true);
            p.picker->click();
        };
    };
    const auto toFormat = [](int index) {
        return [index](Scandor::ExportDialog&, DialogParts& p) { p.format->setCurrentIndex(index); };
    };
    const auto none = [](Scandor::ExportDialog&, DialogParts&) {};
    // Each sequence runs on one fresh dialog, step after step.
    const std::vector<std::vector<Step>> sequences = {
        {
            {"fresh", -2, none, 0, "Dataexport.dat", false, true, false, QStringLiteral("--"), -1},
            {"a projected project", 32632, none, 0, "Dataexport.dat", false, true, false, utm, -1},
            {"typed name replaced by Shapefile's", 32632,
             [](Scandor::ExportDialog&, DialogParts& p) {
                 // The name is typed under DXF and the format then changed, which replaces it with
                 // the default name of the new format.
                 p.format->setCurrentIndex(2);
                 p.name->setText(QStringLiteral("mine.dxf"));
                 p.format->setCurrentIndex(1);
             },
             1, "Dataexport.shp", true, true, true, utm, -1},
            {"cleared name", 32632, [](Scandor::ExportDialog&, DialogParts& p) { p.name->clear(); }, 1, "", true,
             false, true, utm, -1},
            {"one character", 32632, [](Scandor::ExportDialog&, DialogParts& p) { QTest::keyClick(p.name, 'a'); },
             1, "a", true, true, true, utm, -1},
            {"a separator", 32632, [](Scandor::ExportDialog&, DialogParts& p) { p.name->setText("../a.shp"); }, 1,
             "../a.shp", true, false, true, utm, -1},
            {"a backslash", 32632, [](Scandor::ExportDialog&, DialogParts& p) { p.name->setText("x\\a.shp"); }, 1,
             "x\\a.shp", true, false, true, utm, -1},
            {"dot dot", 32632, [](Scandor::ExportDialog&, DialogParts& p) { p.name->setText(".."); }, 1, "..", true,
             false, true, utm, -1},
            {"KML", 32632, toFormat(3), 3, "Dataexport.kml", true, true, false, wgs, -1},
            {"DXF", 32632, toFormat(2), 2, "Dataexport.dxf", true, true, true, utm, -1},
            {"picked WGS 84", 32632, pick(32633), 2, "Dataexport.dxf", true,
             true, true, QStringLiteral("%1 [EPSG:32633]").arg(authority(32633)), 32633},
            {"unticked after the pick", 32632,
             [](Scandor::ExportDialog&, DialogParts& p) {
                 // Unticking does not forget the pick: the target code stays 32633. The label is
                 // left out of this step by the null string.
                 p.convert->setChecked(true);
                 p.convert->setChecked(false);
             },
             2, "Dataexport.dxf", true, true, true, QString(), 32633},
            {"switched back to Shapefile", 32632, toFormat(1), 1, "Dataexport.shp", true, true, true, utm, 32633},
            {"picker accepted without a row", 32632, pick(0), 1, "Dataexport.shp", true, true, true,
             QStringLiteral("%1 [EPSG:0]").arg(authority(0)), 0},
            {"switched to the text format", 32632, toFormat(0), 0, "Dataexport.dat", false, true, false, QString(), 0},
        },
        {
            {"no projection, text", 0, none, 0, "Dataexport.dat", false, true, false, QStringLiteral("--"), -1},
            {"no projection, Shapefile", 0, toFormat(1), 1, "Dataexport.shp", true, true, false,
             QStringLiteral("--"), -1},
            {"no projection, DXF", 0, toFormat(2), 2, "Dataexport.dxf", true, true, false, QStringLiteral("--"), -1},
            {"no projection, KML", 0, toFormat(3), 3, "Dataexport.kml", true, true, false, QStringLiteral("--"), -1},
        },
    };
    for (const auto& sequence : sequences) {
        Scandor::ExportDialog dialog(nullptr);
        DialogParts parts(dialog);
        // The steps below use these pointers without further checks, so the test ends here if a
        // control was not found.
        ASSERT_TRUE(parts.format && parts.name && parts.convert && parts.label && parts.picker &&
                    parts.exportButton && parts.cancel);
        dialog.show();
        for (const Step& step : sequence) {
            SCOPED_TRACE(step.what);
            // The source is set again at every step, mostly to the same code. This must not clear
            // a picked target, as the 32633 kept over several steps shows.
            if (step.source != -2)
                dialog.setSourceEpsg(step.source);
            step.act(dialog, parts);
            // Lets pending events run before the state is read.
            QTest::qWait(0);
            EXPECT_EQ(dialog.format(), step.format);
            EXPECT_EQ(dialog.fileName(), QString::fromLatin1(step.name));
            EXPECT_EQ(parts.name->isEnabled(), step.nameEnabled);
            EXPECT_EQ(parts.exportButton->isEnabled(), step.exportEnabled);
            EXPECT_EQ(parts.convert->isEnabled(), step.convertEnabled);
            // Null is not the same as empty: QString() skips the check, while an empty text would
            // be compared.
            if (!step.label.isNull())
                EXPECT_EQ(parts.label->text(), step.label);
            EXPECT_EQ(dialog.targetEpsg(), step.target);
        }
    }
}

// Checks the fixed parts of the dialog, which need no EPSG tables.
TEST(ExportDialog, FormatSwitchesAndButtons)
{
    Scandor::ExportDialog dialog(nullptr);
    DialogParts parts(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Targets Export"));
    EXPECT_EQ(dialog.size(), QSize(405, 242));
    ASSERT_EQ(parts.format->count(), 4);
    const char* labels[] = {"QRN Plotwell", "ESRI Shapefile", "AutoDesk DXF", "OpenGIS"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(parts.format->itemText(i), QString::fromLatin1(labels[i]));
        // The item data equals the row, and that number is what format() returns. Row 3, labelled
        // "OpenGIS", is the one whose default file name ends in .kml.
        EXPECT_EQ(parts.format->itemData(i, Qt::UserRole).toInt(), i);
    }
    EXPECT_TRUE(parts.convert->isCheckable());
    EXPECT_TRUE(parts.convert->isFlat());
    EXPECT_FALSE(parts.convert->isChecked());
    EXPECT_FALSE(parts.picker->icon().isNull());
    EXPECT_EQ(parts.picker->text(), QStringLiteral("..."));

    // Single entries can only be disabled through the item model that QComboBox uses by default,
    // so the cast has to succeed before item() is called.
    auto* model = qobject_cast<QStandardItemModel*>(parts.format->model());
    dialog.setFormatEnabled(3, false);
    EXPECT_FALSE(model->item(3)->isEnabled());
    dialog.setFormatEnabled(7, false);  // no such item
    // The out-of-range call must leave the other entries as they were.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(model->item(i)->isEnabled());
    dialog.setFormatEnabled(3, true);
    EXPECT_TRUE(model->item(3)->isEnabled());

    // The dialog was never run with exec(); the buttons set result() all the same.
    parts.exportButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.setResult(0);
    parts.cancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The dialog as the user sees it, for a projected project on the DXF
// format: left as a picture in the test's build folder.
TEST(ExportDialog, Picture)
{
    loadTables();
    Scandor::ExportDialog dialog(nullptr);
    dialog.setSourceEpsg(32632);
    // The temporary DialogParts only looks up the combo box, which belongs to the dialog and
    // outlives this statement.
    DialogParts(dialog).format->setCurrentIndex(2);
    dialog.show();
    // The picture is taken once the window is on screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(GPR_TEST_BINARY_DIR "/export-dialog.png")));
}

// ---- the targets as a workspace

int projectStandIn = 0;

class TargetsWorkspace : public ::testing::Test {
protected:
    void SetUp() override
    {
        loadTables();
        CoreRT::TargetManager::reset();
        // The address of an int cast to a Project pointer: it is not null, but there is no project
        // behind it, so code reached from these tests may pass it on but must not read through it.
        CoreRT::TargetManager::setProject(reinterpret_cast<CoreRT::Project*>(&projectStandIn));
    }
    void TearDown() override
    {
        CoreRT::TargetManager::reset();
        CoreRT::TargetManager::setProject(nullptr);
    }

    // Depth counts downwards from the surface; in the workspace it becomes a negative z, 1.5
    // turning into -1.5.
    struct Xyd {
        double x, y, depth;
    };
    // Builds a target from its points and adds it to the manager. An empty list is valid and gives
    // a target without markers.
    static void addTarget(std::vector<Xyd> points, unsigned char r, unsigned char g, unsigned char b)
    {
        auto* target = new CoreRT::Target;
        std::list<CoreRT::Marker> markers;
        for (const Xyd& p : points) {
            CoreRT::Marker marker{CoreRT::PropagationVelocity(1e8)};
            // Only the depth matters here. The x and y that reach the workspace are the UTM
            // coordinates set next.
            marker.setCoords(0.0, 0.0, p.depth);
            marker.setUTMCoords(p.x, p.y);
            markers.push_back(marker);
        }
        target->addMarkers(markers);
        target->setColor(r, g, b);
        CoreRT::TargetManager::addTarget(target);
    }
    // One marker, three markers and none: the three shapes a target can take in the workspace,
    // namely a point, a line and a point entity without coordinates.
    void addThree()
    {
        addTarget({{500100.0, 5000200.0, 1.5}}, 10, 0, 255);
        addTarget({{500000.0, 5000000.0, 0.5}, {500010.0, 5000020.0, 0.75}, {500030.0, 5000020.0, 1.0}}, 255, 0, 0);
        addTarget({}, 0, 128, 1);
    }

    // The workspace and the standard output of the call.
    std::unique_ptr<LayerPort::Workspace> build(int source, int target, std::string* out)
    {
        // The conversion reports on standard output, so the capture has to surround the call. The
        // returned workspace belongs to the caller and is null when the conversion failed.
        testing::internal::CaptureStdout();
        std::unique_ptr<LayerPort::Workspace> workspace(Scandor::ReviewWindow::buildTargetsWorkspace(source, target));
        *out = testing::internal::GetCapturedStdout();
        return workspace;
    }
};

TEST_F(TargetsWorkspace, OneEntityPerTargetInProjectCoordinates)
{
    addThree();
    // Three ways to ask for no conversion: nothing picked, the picker accepted without a row, and
    // the project's own system. None of them prints a line.
    for (int target : {-1, 0, 32632}) {
        SCOPED_TRACE(target);
        std::string out;
        const auto workspace = build(32632, target, &out);
        ASSERT_TRUE(workspace);
        EXPECT_EQ(out, "");
        EXPECT_EQ(workspace->getEpsg(), 32632);
        const std::vector<LayerPort::Entity*> entities = workspace->getEntities();
        ASSERT_EQ(entities.size(), 3u);
        EXPECT_EQ(entities[0]->type, LayerPort::Entity::Point);
        ASSERT_EQ(entities[0]->points.size(), 1u);
        EXPECT_EQ(entities[0]->points[0].x, 500100.0);
        EXPECT_EQ(entities[0]->points[0].y, 5000200.0);
        EXPECT_EQ(entities[0]->points[0].z, -1.5);
        // The colour is written as six lower-case hex digits, two for each component: 10, 0, 255
        // becomes 0a00ff. Comparing the whole map also shows that there is no other attribute.
        EXPECT_EQ(entities[0]->attributes, (std::map<std::string, std::wstring>{{"Color", L"0a00ff"}}));
        EXPECT_EQ(entities[1]->type, LayerPort::Entity::Line);
        ASSERT_EQ(entities[1]->points.size(), 3u);
        EXPECT_EQ(entities[1]->points[1].x, 500010.0);
        EXPECT_EQ(entities[1]->points[2].x, 500030.0);
        EXPECT_EQ(entities[1]->points[2].z, -1.0);
        EXPECT_EQ(entities[1]->attributes.at("Color"), L"ff0000");
        EXPECT_EQ(entities[2]->type, LayerPort::Entity::Point);
        // A target without markers still gets its entity, so entities and targets keep the same
        // order and count. A reader of the workspace cannot assume that a point entity has a first
        // point.
        EXPECT_TRUE(entities[2]->points.empty());
        EXPECT_EQ(entities[2]->attributes.at("Color"), L"008001");
    }
}

TEST_F(TargetsWorkspace, ConvertedAsCs2csDoes)
{
    addThree();
    std::string out;
    const auto workspace = build(32632, 4326, &out);
    ASSERT_TRUE(workspace);
    EXPECT_EQ(out, "Workspace Converted - EPSG:32632 -> EPSG:4326Successful [ 0 features discarded ]\n");
    EXPECT_EQ(workspace->getEpsg(), 4326);
    const std::vector<LayerPort::Entity*> entities = workspace->getEntities();
    ASSERT_EQ(entities.size(), 3u);
    // The points of addThree in entity order, with depth turned into negative z. The third target
    // has none, so 1 + 3 + 0 gives four rows.
    const std::vector<std::array<double, 3>> input = {{500100.0, 5000200.0, -1.5},
                                                      {500000.0, 5000000.0, -0.5},
                                                      {500010.0, 5000020.0, -0.75},
                                                      {500030.0, 5000020.0, -1.0}};
    QString text;
    for (const auto& p : input)
        text += QStringLiteral("%1 %2\n").arg(p[0], 0, 'f', 3).arg(p[1], 0, 'f', 3);
    QProcess cs2cs;
    // Needs cs2cs on the search path. The target is spelt out as +proj=longlat to get longitude
    // first, matching x in the workspace, and -f prints decimal degrees instead of degrees,
    // minutes and seconds.
    cs2cs.start(QStringLiteral("cs2cs"), {"-f", "%.9f", "EPSG:32632", "+to", "+proj=longlat", "+datum=WGS84"});
    ASSERT_TRUE(cs2cs.waitForStarted());
    cs2cs.write(text.toLatin1());
    // cs2cs reads until its input ends, so without this it would not finish and the wait below
    // would time out.
    cs2cs.closeWriteChannel();
    ASSERT_TRUE(cs2cs.waitForFinished());
    const QStringList lines = QString::fromLatin1(cs2cs.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    std::vector<LayerPort::Point3d> converted;
    // Strings the points of all entities together, so that index i means the same point here, in
    // the input and in the lines of cs2cs.
    for (const LayerPort::Entity* entity : entities)
        converted.insert(converted.end(), entity->points.begin(), entity->points.end());
    ASSERT_EQ(converted.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The columns are separated by tabs and spaces alike. Only the first two are used, since
        // heights were not passed in.
        const QStringList fields = lines[i].split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        ASSERT_GE(fields.size(), 2);
        // 1e-7 of a degree is about one centimetre on the ground.
        EXPECT_NEAR(converted[i].x, fields[0].toDouble(), 1e-7) << i;
        EXPECT_NEAR(converted[i].y, fields[1].toDouble(), 1e-7) << i;
        // The conversion works on the plane only, so z must come back exactly as it went in.
        EXPECT_EQ(converted[i].z, input[i][2]) << i;
    }
    EXPECT_EQ(entities[0]->attributes.at("Color"), L"0a00ff");
    EXPECT_EQ(entities[1]->type, LayerPort::Entity::Line);
}

TEST_F(TargetsWorkspace, ConversionsThatFailOrHaveNothingToDo)
{
    struct Case {
        const char* what;
        bool targets;
        int source, target;
        // Whether a workspace is returned at all; false stands for a null pointer.
        bool result;
        const char* line;
    };
    // A source without projection fails only when there is something to convert: with no targets
    // the same codes succeed. With -1 as target no conversion is attempted, so even source 0 gives
    // a workspace.
    const Case cases[] = {
        {"no projection with targets", true, 0, 4326, false,
         "Workspace Converted - EPSG:0 -> EPSG:4326Failed [ 0 features discarded ]\n"},
        {"no projection without targets", false, 0, 4326, true,
         "Workspace Converted - EPSG:0 -> EPSG:4326Successful [ 0 features discarded ]\n"},
        {"empty list converted", false, 32632, 4326, true,
         "Workspace Converted - EPSG:32632 -> EPSG:4326Successful [ 0 features discarded ]\n"},
        {"unknown target code", true, 32632, 999999, false,
         "Workspace Converted - EPSG:32632 -> EPSG:999999Failed [ 0 features discarded ]\n"},
        {"no projection, nothing picked", true, 0, -1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Targets would otherwise add up from case to case, and the cases without targets need an
        // empty manager.
        CoreRT::TargetManager::reset();
        if (c.targets)
            addThree();
        std::string out;
        const auto workspace = build(c.source, c.target, &out);
        EXPECT_EQ(bool(workspace), c.result);
        // Lookup messages of the writer's library may come first.
        ASSERT_GE(out.size(), std::strlen(c.line));
        // Compares the end of the output only. The length check above keeps the subtraction from
        // going below zero, which would make substr throw.
        EXPECT_EQ(out.substr(out.size() - std::strlen(c.line)), c.line);
        if (workspace && !c.targets)
            EXPECT_TRUE(workspace->empty());
        // Without a projection the workspace takes the target's code if one was given, here 4326,
        // and is marked -1 if not.
        if (workspace && c.source == 0)
            EXPECT_EQ(workspace->getEpsg(), c.target > 0 ? c.target : -1);
    }
}

}  // namespace
