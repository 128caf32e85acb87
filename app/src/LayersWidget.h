#pragma once
// The collapsible side panel listing the map layers of a survey project:
// raster files and web maps live in the project's cartography manager,
// vector files in its layer store; the panel keeps one row per layer and no
// copy of the layers. A project without a reference system gets one from
// the first layer added. The row counter and the first-layer flag are
// shared by every panel of the process.
#include <QModelIndex>
#include <QPropertyAnimation>
#include <QSize>
#include <QWidget>

class QNetworkReply;
class QGroupBox;
class QToolButton;
class QTreeView;

namespace CoreRT {
class Project;
}

namespace Scandor {

class LayersModel;
class LayerItemDelegate;

class LayersWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QSize size READ size WRITE resize)
public:
    LayersWidget(QWidget* parent, CoreRT::Project* project);
    ~LayersWidget() override;

    LayersModel* model() const { return _model; }

signals:
    void layerAdded(bool isFirstLayer);
    void layerRemoved();

public slots:
    void on_toolButtonAddRaster_clicked();
    void on_toolButtonAddVector_clicked();
    void on_toolButtonAddWMS_clicked();
    void on_toolButtonRemove_clicked();
    void on_toolButtonToggle_clicked();
    void on_treeView_clicked(QModelIndex index);
    void animationFinished();
    void onNetworkReply(QNetworkReply* reply);
    void layerOpacityChanged(int layerID, int opacity);
    void layerEnabled(int layerID, bool enabled);

private:
    void setupForm();
    void setupView();
    void fitOpacityColumn();
    void loadLayers();
    bool prepareGeoreference(const QString& file, bool raster, bool webMap, int* epsg);
    bool applyProjectGeoreference(unsigned epsg, double north, double east, double south, double west);
    bool addRasterLayer(const QString& name, const QString& file, bool webMap, int epsg);
    bool addVectorLayer(const QString& file, int epsg);
    void removeLayer(const QModelIndex& index);
    bool checkInternetConnection();
    // Raster or vector files chosen by the operator, each tried in turn.
    void addFiles(const QString& title, const QString& filter, bool raster);

    static bool isFirstLayer;
    static int nextKey;

    CoreRT::Project* _project;
    QPropertyAnimation _animation;
    LayersModel* _model = nullptr;
    LayerItemDelegate* _delegate = nullptr;
    QGroupBox* _groupBoxLayers = nullptr;
    QToolButton* _toolButtonRemove = nullptr;
    QToolButton* _toolButtonAddWMS = nullptr;
    QToolButton* _toolButtonToggle = nullptr;
    QTreeView* _treeView = nullptr;
    bool _probeResult = false;
};

}  // namespace Scandor
