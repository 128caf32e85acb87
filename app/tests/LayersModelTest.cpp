// The layers model under QAbstractItemModelTester and in a table view with
// its delegate, driven by clicks, keys and the opacity slider.
#include "LayerItemDelegate.h"
#include "LayersModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using Scandor::LayerItem;
using Scandor::LayerItemDelegate;
using Scandor::LayersModel;

namespace {

// Ids are offset from keys (key 8 has id 108), so a test notices when one is returned for the
// other. Opacity and the enabled flag keep their defaults, which the tests expect to be 100 and
// on.
LayerItem item(int key, const QString& name, bool raster)
{
    LayerItem row;
    row.key = key;
    row.layerId = 100 + key;
    row.name = name;
    row.raster = raster;
    row.webMap = raster && name.startsWith("Google");
    row.file = name + (raster ? ".tif" : ".shp");
    return row;
}

QStringList names(const LayersModel& model)
{
    QStringList out;
    for (const LayerItem& row : model.layers())
        out << row.name;
    return out;
}

}  // namespace

TEST(LayersModel, RowsLandWhereTheyAreAnnouncedAndSelectionsFollowThem)
{
    struct Case {
        const char* name;
        QList<LayerItem> added;
        QStringList order;
        QList<int> insertedAt;  // row of each announcement
    };
    // In the last case R1 goes to row 0, R2 to row 0 above it, V to row 0 above all rasters, and
    // R3 to row 1, just below V and ahead of R2. Vectors instead append to their own group, which
    // is why W lands at row 1 after V.
    const QList<Case> cases = {
        {"vector before raster", {item(1, "R1", true), item(2, "V", false)}, {"V", "R1"}, {0, 0}},
        {"vector rows in their order", {item(1, "R1", true), item(2, "V", false), item(3, "W", false)},
         {"V", "W", "R1"}, {0, 0, 1}},
        {"a new raster row first among rasters, the others keep order",
         {item(1, "R1", true), item(2, "R2", true), item(3, "V", false), item(4, "R3", true)},
         {"V", "R3", "R2", "R1"}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayersModel model(nullptr);
        // Checks the model's signals and indexes at every change and aborts the run on a
        // violation, so it must be attached before the first row is added.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QItemSelectionModel selection(&model);
        for (const LayerItem& row : c.added) {
            model.addLayer(row);
            // Key 1 is added first in every case, so at this moment it is at row 0; later
            // insertions above it must carry the selection along.
            if (row.key == 1)
                selection.select(model.index(0, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        EXPECT_EQ(names(model), c.order);
        ASSERT_EQ(inserted.size(), c.added.size());
        // Argument 1 of rowsInserted is the first new row, as argument 0 is the parent index.
        for (int k = 0; k < inserted.size(); ++k)
            EXPECT_EQ(inserted[k][1].toInt(), c.insertedAt[k]) << k;
        // The selection still holds the first row added: Remove takes it.
        ASSERT_EQ(selection.selectedRows(1).size(), 1);
        const int selectedRow = selection.selectedRows(1).first().row();
        EXPECT_EQ(model.data(model.index(selectedRow, 1), LayersModel::KeyRole).toInt(), 1);
        // Removal goes by row, whereas layer() looks up by key, so the selected row has to be
        // found before and the key checked after.
        model.removeLayer(selectedRow);
        EXPECT_FALSE(model.layer(1).has_value());
        EXPECT_EQ(model.rowCount(), c.added.size() - 1);
        model.removeLayer(99);  // no such row
        EXPECT_EQ(model.rowCount(), c.added.size() - 1);
    }
}

TEST(LayersModel, CellsRolesAndFlags)
{
    LayersModel model(nullptr);
    model.addLayer(item(7, "Roads", false));
    model.addLayer(item(8, "Ortho", true));
    // The list is flat: a cell has no child rows, though the column count stays 3 for any parent.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 3);
    // Column 0 is the switch, 1 the name and 2 the opacity. The vector layer is at row 0 and the
    // raster at row 1.
    const QModelIndex vectorSwitch = model.index(0, 0), rasterOpacity = model.index(1, 2);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), "Roads");
    EXPECT_FALSE(model.data(vectorSwitch, Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.data(rasterOpacity, Qt::DisplayRole).isValid());
    EXPECT_EQ(model.data(vectorSwitch, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::CheckStateRole).isValid());
    EXPECT_EQ(model.data(rasterOpacity, Qt::EditRole).toInt(), 100);
    EXPECT_EQ(model.data(model.index(1, 1), LayersModel::LayerIdRole).toInt(), 108);
    EXPECT_TRUE(model.data(model.index(1, 0), LayersModel::RasterRole).toBool());
    // Row 5 doesn't exist, so index() gives an invalid index, and data() must answer that with an
    // empty value.
    EXPECT_FALSE(model.data(model.index(5, 0), LayersModel::KeyRole).isValid());
    EXPECT_TRUE(model.flags(vectorSwitch) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model.flags(rasterOpacity) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, 1)) & (Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEditable));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(rasterOpacity, 140, Qt::EditRole));
    EXPECT_EQ(model.layer(8)->opacity, 100);  // clamped into the percent range
    EXPECT_TRUE(model.setData(rasterOpacity, 37, Qt::EditRole));
    EXPECT_TRUE(model.setData(vectorSwitch, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(model.index(0, 1), "other", Qt::EditRole));  // nothing written
    EXPECT_EQ(model.layer(8)->opacity, 37);
    EXPECT_FALSE(model.layer(7)->enabled);
    EXPECT_EQ(model.layer(7)->name, "Roads");
    // Four calls returned true but only three signals came, so a true result from setData() does
    // not imply that dataChanged was emitted.
    EXPECT_EQ(changed.size(), 3);
}

TEST(LayerItemDelegate, SwitchAndSliderAsAUserUsesThem)
{
    LayersModel model(nullptr);
    model.addLayer(item(1, "Roads", false));
    model.addLayer(item(2, "Google Satellite", true));
    QTableView view;
    LayerItemDelegate delegate(&view);
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.setEditTriggers(QAbstractItemView::AllEditTriggers);
    view.resize(400, 200);
    view.show();
    // Cell rectangles and mouse clicks depend on the final layout, so the window has to be on
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 1)).height(), 32);

    // A click on the switch: the signal first (the row still on), then the row off.
    QSignalSpy switched(&delegate, &LayerItemDelegate::layerSetEnabled);
    bool enabledDuringSignal = false;
    // The lambda runs directly inside the emit, so it reads the model as it is at that moment.
    // Listeners get the layer's key and its new state as arguments and must not read the state
    // from the model, which still holds the old one.
    QObject::connect(&delegate, &LayerItemDelegate::layerSetEnabled, [&] { enabledDuringSignal = model.layer(1)->enabled; });
    const QRect switchCell = view.visualRect(model.index(0, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, switchCell.center());
    ASSERT_EQ(switched.size(), 1);
    EXPECT_EQ(switched[0][0].toInt(), 1);
    EXPECT_FALSE(switched[0][1].toBool());
    EXPECT_TRUE(enabledDuringSignal);
    EXPECT_FALSE(model.layer(1)->enabled);
    // Space on the current switch cell turns it on again.
    view.setCurrentIndex(model.index(0, 0));
    QTest::keyClick(view.viewport(), Qt::Key_Space);
    ASSERT_EQ(switched.size(), 2);
    EXPECT_TRUE(switched[1][1].toBool());
    EXPECT_TRUE(model.layer(1)->enabled);
    // A release outside the cell and a double-click alone do not toggle.
    QStyleOptionViewItem option;
    option.rect = switchCell;
    // Five pixels beyond the cell's bottom right corner. The event is passed to the delegate
    // directly, with the cell's rectangle in `option`, because the view would route such a release
    // elsewhere.
    QMouseEvent outside(QEvent::MouseButtonRelease, switchCell.bottomRight() + QPoint(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, switchCell.center(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QAbstractItemDelegate& base = delegate;  // editorEvent is public there
    EXPECT_FALSE(base.editorEvent(&outside, &model, option, model.index(0, 0)));
    EXPECT_FALSE(base.editorEvent(&twice, &model, option, model.index(0, 0)));
    EXPECT_EQ(switched.size(), 2);

    // The vector row's opacity cell has no editor; the raster row's commits 37.
    EXPECT_FALSE(view.isPersistentEditorOpen(model.index(0, 2)));
    view.edit(model.index(0, 2));
    // A slider widget exists only while an editor is open, so finding none means the vector row
    // refused to open one.
    EXPECT_EQ(view.findChild<QSlider*>(), nullptr);
    QSignalSpy faded(&delegate, &LayerItemDelegate::layerOpacityChanged);
    view.edit(model.index(1, 2));
    auto slider = view.findChild<QSlider*>();
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->value(), 100);
    slider->setValue(37);
    EXPECT_EQ(model.layer(2)->opacity, 100);  // moving does not commit
    // Emitting the signal by hand makes the view write the editor's value to the model, as it does
    // when editing ends normally.
    emit delegate.commitData(slider);
    ASSERT_EQ(faded.size(), 1);
    EXPECT_EQ(faded[0][0].toInt(), 2);
    EXPECT_EQ(faded[0][1].toInt(), 37);
    EXPECT_EQ(model.layer(2)->opacity, 37);
    // Closes the editor before the picture is taken, so the slider checked below is the one
    // painted by the delegate and not the live widget.
    emit delegate.closeEditor(slider);

    // The on switch is drawn in green in its cell.
    const QImage picture = view.grab().toImage();
    picture.save(QDir::temp().filePath("layersview.png"));
    // The cell is in viewport coordinates but the picture covers the whole view with its headers,
    // so the point has to be shifted by the viewport's position.
    const QPoint centre = view.viewport()->mapTo(&view, switchCell.center());
    int green = 0;
    // Samples 41 pixels along the middle line of the switch; each one that is clearly green adds
    // 1.
    for (int dx = -20; dx <= 20; ++dx) {
        const QColor c = picture.pixelColor(centre + QPoint(dx, 0));
        green += c.green() > 120 && c.red() < 80 && c.blue() < 100;
    }
    EXPECT_GT(green, 5);
    // The slider is drawn in the raster row's opacity cell, not the vector row's.
    const auto marked = [&](const QModelIndex& index) {
        // Trimming 3 pixels from each side keeps grid lines out of the count, so an empty cell can
        // give exactly 0. The shift by the viewport's position is the same as for the switch.
        const QRect cell = view.visualRect(index).adjusted(3, 3, -3, -3).translated(view.viewport()->mapTo(&view, QPoint()));
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                count += picture.pixelColor(x, y).lightness() < 200;
        return count;
    };
    EXPECT_EQ(marked(model.index(0, 2)), 0);
    // Far more than a few stray dark pixels, without tying the test to the exact look of the
    // slider.
    EXPECT_GT(marked(model.index(1, 2)), 50);
}
