// The map layers panel over a project of the test's own: rows of the layers
// the project holds, removal, switching, georeferencing by a first layer,
// the refused raster batch and the internet probe against a local server.
#include "LayersModel.h"
#include "LayersWidget.h"

#include <AppSteward/PositioningSystem.h>
#include <CoreRT/CartographyManager.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/Project.h>
#include <CoreRT/SpatialReferenceSystem.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <TestSupport/FileDialogAnswer.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PanelProject : public CoreRT::Project {
public:
    bool isAcquisitionRunning() const override { return false; }
};

std::shared_ptr<CoreRT::VectorLayer> vectorLayer(const wchar_t* file)
{
    return std::make_shared<CoreRT::VectorLayer>(file, 0);
}

TEST(LayersWidget, LoadsTheStoreRemovesAndSwitchesRows)
{
    PanelProject project;
    project.layerStore()->addLayer(vectorLayer(L"/data/roads.v1.shp"));
    project.layerStore()->addLayer(vectorLayer(L"/data/pipes.kml"));
    QWidget host;
    Scandor::LayersWidget panel(&host, &project);
    QSignalSpy removed(&panel, &Scandor::LayersWidget::layerRemoved);
    auto* remove = panel.findChild<QToolButton*>("toolButtonRemove");
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(panel.findChild<QGroupBox*>("groupBoxLayers")->isVisibleTo(&panel));

    const QList<Scandor::LayerItem> rows = panel.model()->layers();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].key, 0);
    EXPECT_EQ(rows[0].name, "roads");
    EXPECT_EQ(rows[1].key, 1);
    EXPECT_EQ(rows[1].name, "pipes");
    EXPECT_FALSE(rows[0].raster);

    // Switching a vector row off and on reaches its layer in the store.
    QMetaObject::invokeMethod(&panel, "layerEnabled", Q_ARG(int, 1), Q_ARG(bool, false));
    EXPECT_FALSE(project.layerStore()->layer(static_cast<uint32_t>(rows[1].layerId))->isEnabled());
    QMetaObject::invokeMethod(&panel, "layerEnabled", Q_ARG(int, 1), Q_ARG(bool, true));
    EXPECT_TRUE(project.layerStore()->layer(static_cast<uint32_t>(rows[1].layerId))->isEnabled());
    QMetaObject::invokeMethod(&panel, "layerEnabled", Q_ARG(int, 99), Q_ARG(bool, false));  // no such row

    // Remove takes the selected row; without a selection nothing goes.
    auto* view = panel.findChild<QTreeView*>("treeView");
    QMetaObject::invokeMethod(&panel, "on_toolButtonRemove_clicked");
    EXPECT_EQ(panel.model()->rowCount(), 2);
    view->selectionModel()->select(panel.model()->index(1, 1),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QMetaObject::invokeMethod(&panel, "on_treeView_clicked", Q_ARG(QModelIndex, panel.model()->index(1, 1)));
    EXPECT_TRUE(remove->isEnabled());
    remove->click();
    ASSERT_EQ(panel.model()->rowCount(), 1);
    EXPECT_EQ(panel.model()->layers()[0].name, "roads");
    EXPECT_EQ(project.layerStore()->layers().size(), 1u);
    EXPECT_TRUE(remove->isEnabled());
    view->selectionModel()->select(panel.model()->index(0, 1),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    remove->click();
    EXPECT_EQ(panel.model()->rowCount(), 0);
    EXPECT_TRUE(project.layerStore()->layers().empty());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(removed.count(), 3);
}

// A layer's name is shown whole: beside no slider (a vector layer), and
// beside a raster's opacity slider in a panel as narrow as the assisted
// window's, which once showed "si...32".
TEST(LayersWidget, ANameIsShownWholeWhereThePanelHasRoom)
{
    struct Case {
        const char* name;
        bool raster;
        int width;
    };
    for (const Case c : {Case{"channel32", false, 258}, Case{"site_utm32", true, 230}}) {
        SCOPED_TRACE(c.name);
        PanelProject project;
        if (!c.raster)
            project.layerStore()->addLayer(vectorLayer(L"/data/channel32.shp"));
        QWidget host;
        host.resize(c.width, 480);
        Scandor::LayersWidget panel(&host, &project);
        if (c.raster) {
            Scandor::LayerItem row;
            row.name = QString::fromLatin1(c.name);
            row.file = QStringLiteral("/maps/site_utm32.tif");
            row.raster = true;
            panel.model()->addLayer(row);
        }
        panel.resize(c.width, 480);
        panel.findChild<QGroupBox*>("groupBoxLayers")->show();
        host.show();
        QApplication::processEvents();
        auto* view = panel.findChild<QTreeView*>("treeView");
        const QModelIndex name = panel.model()->index(0, 1);
        EXPECT_EQ(name.data().toString(), QString::fromLatin1(c.name));
        const int needed = view->fontMetrics().horizontalAdvance(QString::fromLatin1(c.name));
        EXPECT_GE(view->visualRect(name).width(), needed)
            << "switch " << view->columnWidth(0) << ", name " << view->columnWidth(1) << ", opacity "
            << view->columnWidth(2) << ", view " << view->viewport()->width();
        if (c.raster)
            EXPECT_GE(view->columnWidth(2), 40) << "the slider keeps room";
    }
}

// Answers every connection with a 200 page.
class ProbeServer : public QTcpServer {
public:
    ProbeServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                socket->disconnectFromHost();
            });
        });
    }
};

TEST(LayersWidget, ExpandingProbesTheNetwork)
{
    ProbeServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    const struct {
        quint16 port;
        bool wms;
    } cases[] = {{server.serverPort(), true}, {closedPort, false}};
    for (const auto& c : cases) {
        QSettings().setValue("Settings/MapLayers/ProbePage", QString("http://127.0.0.1:%1/").arg(c.port));
        PanelProject project;
        QWidget host;
        host.setMinimumWidth(40);
        host.setMaximumWidth(300);
        host.resize(40, 400);
        Scandor::LayersWidget panel(&host, &project);
        auto* toggle = panel.findChild<QToolButton*>("toolButtonToggle");
        auto* group = panel.findChild<QGroupBox*>("groupBoxLayers");
        toggle->click();
        QTRY_VERIFY_WITH_TIMEOUT(group->isVisibleTo(&panel), 3000);
        EXPECT_EQ(host.width(), 300);
        EXPECT_EQ(toggle->arrowType(), Qt::LeftArrow);
        EXPECT_EQ(panel.findChild<QToolButton*>("toolButtonAddWMS")->isEnabled(), c.wms) << c.port;
        toggle->click();
        QTRY_VERIFY_WITH_TIMEOUT(!group->isVisibleTo(&panel), 3000);
        EXPECT_EQ(host.width(), 40);
        EXPECT_EQ(toggle->arrowType(), Qt::RightArrow);
    }
    QSettings().remove("Settings/MapLayers/ProbePage");
}

// A raster batch the cartography manager refuses: the chooser's folder is
// stored, nothing is added and the message names the first file.
TEST(LayersWidget, RefusedRasterBatchReportsTheFirstFile)
{
    PanelProject project;
    QWidget host;
    Scandor::LayersWidget panel(&host, &project);
    QSignalSpy added(&panel, &Scandor::LayersWidget::layerAdded);
    QSettings().remove("Settings/Acquisition/LayersFolder");
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    for (const char* name : {"a.tif", "b.tif"}) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString message;
    int step = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* chooser = qobject_cast<QFileDialog*>(modal); chooser && step == 0) {
            step = 1;
            chooser->setDirectory(folder);
            TestSupport::chooseInFileDialog(chooser, "\"a.tif\" \"b.tif\"");
            QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            message += box->windowTitle() + "|" + box->text() + "\n";
            box->accept();
        }
    });
    driver.start(20);
    panel.findChild<QToolButton*>("toolButtonAddRaster")->click();
    driver.stop();
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(panel.model()->rowCount(), 0);
    // Without a projection no UTM bounds come from the file: a silent refusal.
    EXPECT_EQ(message, QString("Loading error|An error occurred when loading '%1'\n").arg(folder + "/a.tif"));
    EXPECT_EQ(QSettings().value("Settings/Acquisition/LayersFolder").toString(), QDir(folder).absolutePath());
    QSettings().remove("Settings/Acquisition/LayersFolder");
}

}  // namespace
