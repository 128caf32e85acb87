#include "LayersWidget.h"

#include "GeocodingDialog.h"
#include "LayerItemDelegate.h"
#include "LayersModel.h"
#include "SelectCRSDialog.h"
#include "WMSDialog.h"

#include <AppSteward/PositioningSystem.h>
#include <CoreRT/CartographyManager.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/Project.h>
#include <CoreRT/SpatialReferenceSystem.h>
#include <CoreRT/UtmProjection.h>
#include <LayerPort/Reader.h>
#include <SerialCommunication/UTMConverter.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QSpacerItem>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace Scandor {

bool LayersWidget::isFirstLayer = true;
int LayersWidget::nextKey = 0;

namespace {

constexpr int kOpacityColumnMinimum = 40;

const char kLayersFolderKey[] = "Settings/Acquisition/LayersFolder";
// The probe page: one page of a public web site, fetched without encryption.
const char kProbePageKey[] = "Settings/MapLayers/ProbePage";
const char kProbePageDefault[] = "http://www.example.com/";

QToolButton* makeLayersButton(QWidget* parent, const char* name, const char* icon, int iconSide,
                              const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(48, 48);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(iconSide, iconSide));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    return button;
}

QString layersBaseName(const QString& file) { return QFileInfo(file).completeBaseName().section('.', 0, 0); }

// A WGS 84 point in its standard UTM zone; not valid past the zones (the
// converter's zone 0 is the polar projection).
struct UtmPoint {
    bool valid = false;
    int zone = 0;
    bool north = true;
    double easting = 0.0;
    double northing = 0.0;
};

UtmPoint utmPoint(double longitude, double latitude)
{
    UtmPoint p;
    p.valid = SerialCommunication::UTMConverter::fromLonLatWGS84(longitude, latitude, 0.0, p.zone, p.north, p.easting,
                                                                 p.northing) &&
              p.zone >= 1 && p.zone <= 60;
    return p;
}

bool isExternalPositioning(const CoreRT::Project* project)
{
    const AppSteward::PositioningSystem* ps = project->getPositioningSystem();
    return ps && (ps->type() == 1 || ps->type() == 2);
}

}  // namespace

LayersWidget::LayersWidget(QWidget* parent, CoreRT::Project* project) : QWidget(parent), _project(project)
{
    setupForm();
    _groupBoxLayers->hide();
    _toolButtonToggle->setArrowType(Qt::RightArrow);
    _toolButtonRemove->setEnabled(false);
    setupView();
    loadLayers();
    _animation.setTargetObject(parent);
    _animation.setPropertyName("size");
    _animation.setDuration(250);
    _animation.setEasingCurve(QEasingCurve::Linear);
    connect(&_animation, &QPropertyAnimation::finished, this, &LayersWidget::animationFinished);
    QMetaObject::connectSlotsByName(this);
}

LayersWidget::~LayersWidget() = default;

void LayersWidget::setupForm()
{
    setObjectName(QStringLiteral("LayersWidget"));
    resize(258, 480);
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setWindowTitle(tr("Layers"));
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    _groupBoxLayers = new QGroupBox(tr("Layers"), this);
    _groupBoxLayers->setObjectName(QStringLiteral("groupBoxLayers"));
    auto* column = new QVBoxLayout(_groupBoxLayers);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setContentsMargins(4, 4, 4, 4);
    auto* buttons = new QWidget(_groupBoxLayers);
    buttons->setObjectName(QStringLiteral("widget"));
    auto* row = new QHBoxLayout(buttons);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeLayersButton(buttons, "toolButtonAddRaster", ":/Icons/raster.png", 48, tr("Add Raster Layer")));
    row->addWidget(makeLayersButton(buttons, "toolButtonAddVector", ":/Icons/vector.png", 48, tr("Add Vector Layer")));
    _toolButtonAddWMS = makeLayersButton(buttons, "toolButtonAddWMS", ":/Icons/wms.png", 48, tr("Add WMS Layer"));
    row->addWidget(_toolButtonAddWMS);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    _toolButtonRemove =
        makeLayersButton(buttons, "toolButtonRemove", ":/Icons/1338369948_onebit_32.png", 32, tr("Remove Layer"));
    row->addWidget(_toolButtonRemove);
    column->addWidget(buttons);
    _treeView = new QTreeView(_groupBoxLayers);
    _treeView->setObjectName(QStringLiteral("treeView"));
    QFont font = _treeView->font();
    font.setPointSize(12);
    _treeView->setFont(font);
    _treeView->setFocusPolicy(Qt::StrongFocus);
    _treeView->setEditTriggers(QAbstractItemView::AllEditTriggers);
    _treeView->setSelectionMode(QAbstractItemView::SingleSelection);
    _treeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    _treeView->setTextElideMode(Qt::ElideMiddle);
    _treeView->setIndentation(0);
    _treeView->setRootIsDecorated(false);
    _treeView->setUniformRowHeights(true);
    _treeView->setItemsExpandable(false);
    _treeView->setAnimated(true);
    _treeView->setAllColumnsShowFocus(true);
    _treeView->setHeaderHidden(true);
    column->addWidget(_treeView);
    outer->addWidget(_groupBoxLayers);
    _toolButtonToggle = new QToolButton(this);
    _toolButtonToggle->setObjectName(QStringLiteral("toolButtonToggle"));
    _toolButtonToggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    _toolButtonToggle->setMinimumWidth(32);
    _toolButtonToggle->setText(QStringLiteral("..."));
    outer->addWidget(_toolButtonToggle);
}

void LayersWidget::setupView()
{
    _model = new LayersModel(this);
    _treeView->setModel(_model);
    _treeView->header()->hide();
    // The names take what they need, never elided; the opacity sliders the
    // rest, at least kOpacityColumnMinimum wide. A panel narrower than that
    // scrolls sideways.
    _treeView->header()->setStretchLastSection(false);
    _treeView->header()->setMinimumSectionSize(kOpacityColumnMinimum);
    _treeView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    _treeView->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    _treeView->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    _treeView->setSelectionMode(QAbstractItemView::SingleSelection);
    _delegate = new LayerItemDelegate(this);
    connect(_delegate, &LayerItemDelegate::layerOpacityChanged, this, &LayersWidget::layerOpacityChanged);
    connect(_delegate, &LayerItemDelegate::layerSetEnabled, this, &LayersWidget::layerEnabled);
    _treeView->setItemDelegate(_delegate);
    // The opacity column is there only while a row has a slider.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(_model, signal, this, &LayersWidget::fitOpacityColumn);
    connect(_model, &QAbstractItemModel::modelReset, this, &LayersWidget::fitOpacityColumn);
    fitOpacityColumn();
}

void LayersWidget::fitOpacityColumn()
{
    bool sliders = false;
    for (const LayerItem& row : _model->layers())
        sliders = sliders || row.raster;
    _treeView->setColumnHidden(2, !sliders);
}

void LayersWidget::loadLayers()
{
    nextKey = 0;
    isFirstLayer = true;
    for (const CoreRT::CartographyManager::Layer& record : _project->cartographyManager()->layers()) {
        LayerItem item;
        item.key = nextKey++;
        item.layerId = record.id;
        item.name = QString::fromStdString(record.name);
        item.file = QString::fromStdString(record.file);
        item.webMap = record.wms;
        item.raster = true;
        _model->addLayer(item);
    }
    for (const auto& entry : _project->layerStore()->layers()) {
        LayerItem item;
        item.key = nextKey++;
        item.layerId = static_cast<int>(entry.first);
        item.file = QString::fromStdWString(entry.second->filename());
        item.name = layersBaseName(item.file);
        _model->addLayer(item);
    }
}

void LayersWidget::addFiles(const QString& title, const QString& filter, bool raster)
{
    QSettings settings;
    const QString folder = settings.value(kLayersFolderKey).toString();
    const QStringList files = QFileDialog::getOpenFileNames(this, title, folder, filter);
    if (files.isEmpty())
        return;
    settings.setValue(kLayersFolderKey, QFileInfo(files.first()).absolutePath());
    bool loaded = false;
    QString failed;
    for (const QString& file : files) {
        int epsg = 0;
        const bool ok = raster ? prepareGeoreference(file, true, false, &epsg) &&
                                     addRasterLayer(layersBaseName(file), file, false, epsg)
                               : prepareGeoreference(file, false, false, &epsg) && addVectorLayer(file, epsg);
        if (ok) {
            emit layerAdded(isFirstLayer);
            isFirstLayer = false;
            loaded = true;
        } else if (!loaded) {
            failed = file;
            break;
        }
    }
    if (!loaded)
        QMessageBox::critical(this, tr("Loading error"), tr("An error occurred when loading '%1'").arg(failed));
}

void LayersWidget::on_toolButtonAddRaster_clicked()
{
    addFiles(tr("Add raster layers"), tr("GeoTiff (*.tif *.tiff)"), true);
}

void LayersWidget::on_toolButtonAddVector_clicked()
{
    const QString filter = tr("All supported formats (%1 %2 %3);;Shapefile (%1);;KML files (%2);;DXF Files (%3)")
                               .arg(QStringLiteral("*.shp"), QStringLiteral("*.kml"), QStringLiteral("*.dxf"));
    addFiles(tr("Add vector layers"), filter, false);
}

void LayersWidget::on_toolButtonAddWMS_clicked()
{
    QStringList inUse;
    for (const LayerItem& item : _model->layers())
        if (item.webMap)
            inUse << item.name;
    WMSDialog dialog(this);
    dialog.disableServices(inUse);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (const WMSDialog::Service& service : dialog.selectedServices()) {
        int epsg = 0;
        if (prepareGeoreference(service.second, true, true, &epsg) &&
            addRasterLayer(service.first, service.second, true, epsg)) {
            emit layerAdded(isFirstLayer);
            isFirstLayer = false;
        }
    }
}

bool LayersWidget::prepareGeoreference(const QString& file, bool raster, bool webMap, int* epsg)
{
    const CoreRT::SpatialReferenceSystem& srs = _project->getSRS();
    if (raster && srs.hasProjection()) {
        *epsg = static_cast<int>(srs.projection()->EPSGCode());
        return true;
    }
    if (raster && !webMap) {
        const CoreRT::CartographyManager::Bounds b =
            _project->cartographyManager()->computeUTMBoundsFromFile(file.toStdString());
        // Past the UTM zones (the polar systems) there is no zone to give.
        if (b.epsg <= 0 || !CoreRT::UtmProjection::isUtmCode(static_cast<uint32_t>(b.epsg)))
            return false;
        *epsg = b.epsg;
        return applyProjectGeoreference(static_cast<unsigned>(b.epsg), b.top, b.right, b.bottom, b.left);
    }
    if (webMap) {
        GeocodingDialog search(this);
        if (search.exec() != QDialog::Accepted || !search.selectedResult().valid)
            return false;
        const GeocodingResult place = search.selectedResult();
        const QRectF& v = place.viewport;
        const UtmPoint centre = utmPoint(place.location.x(), place.location.y());
        const UtmPoint nw = utmPoint(v.x(), v.y());
        const UtmPoint se = utmPoint(v.x() + v.width(), v.y() + v.height());
        if (!centre.valid || !nw.valid || !se.valid)
            return false;
        const CoreRT::UtmProjection utm(centre.zone, centre.north);
        *epsg = static_cast<int>(utm.EPSGCode());
        return applyProjectGeoreference(utm.EPSGCode(), nw.northing, se.easting, se.northing, nw.easting);
    }

    LayerPort::FileInfo info;
    if (LayerPort::Reader::getInfo(file.toStdWString(), &info) != LayerPort::Success)
        return false;
    if (info.hasSrs) {
        // The file is read in its own system; the project's bounds are its
        // WGS 84 extent in the zone of its centre.
        if (!CoreRT::UtmProjection::isUtmCode(static_cast<uint32_t>(info.utmEpsg)))
            return false;
        LayerPort::BBox2d zone;
        if (info.geoExtent.convert(4326, info.utmEpsg, &zone) != LayerPort::Success)
            return false;
        return applyProjectGeoreference(static_cast<unsigned>(info.utmEpsg), zone.yMax, zone.xMax, zone.yMin,
                                        zone.xMin);
    }
    SelectCRSDialog picker(this);
    picker.setFileName(file);
    if (picker.exec() != QDialog::Accepted)
        return false;
    *epsg = picker.selectedEPSG();
    const LayerPort::BBox2d& extent = info.extent;
    LayerPort::Point3d centre{(extent.xMin + extent.xMax) * 0.5, (extent.yMin + extent.yMax) * 0.5, 0.0};
    LayerPort::BBox2d geo;
    if (extent.convert(*epsg, 4326, &geo) != LayerPort::Success ||
        centre.convert2D(*epsg, 4326, &centre) != LayerPort::Success)
        return false;
    const UtmPoint middle = utmPoint(centre.x, centre.y);
    const UtmPoint se = utmPoint(geo.xMax, geo.yMin);
    const UtmPoint nw = utmPoint(geo.xMin, geo.yMax);
    if (!middle.valid || !se.valid || !nw.valid)
        return false;
    const CoreRT::UtmProjection utm(middle.zone, middle.north);
    return applyProjectGeoreference(utm.EPSGCode(), nw.northing, se.easting, se.northing, nw.easting);
}

bool LayersWidget::applyProjectGeoreference(unsigned epsg, double north, double east, double south, double west)
{
    if (!isFirstLayer)
        return true;
    if (isExternalPositioning(_project)) {
        if (_project->getSRS().hasProjection())
            return true;
        QMessageBox::critical(this, tr("GPS error"), tr("Please check GPS connection."));
        return false;
    }
    // A project that has its system keeps it (its tracks are in it); a
    // layer in another zone is brought into it when it is read.
    if (_project->getSRS().hasProjection())
        return true;
    if (!CoreRT::UtmProjection::isUtmCode(epsg))
        return false;
    _project->setUTMZone(new CoreRT::UtmProjection(static_cast<uint32_t>(epsg)));
    _project->setBounds(north, east, south, west);
    return true;
}

bool LayersWidget::addRasterLayer(const QString& name, const QString& file, bool webMap, int epsg)
{
    (void)epsg;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    _project->updateCartographyProjection();
    int id = -1;
    const bool opened =
        _project->cartographyManager()->openLayer(file.toStdString(), name.toStdString(), webMap, &id);
    QApplication::restoreOverrideCursor();
    if (!opened) {
        QMessageBox::warning(this, tr("Error loading raster file"),
                             QString::fromStdString(_project->cartographyManager()->lastError()));
        return false;
    }
    LayerItem item;
    item.key = nextKey++;
    item.layerId = id;
    item.name = name;
    item.file = file;
    item.webMap = webMap;
    item.raster = true;
    _model->addLayer(item);
    return true;
}

bool LayersWidget::addVectorLayer(const QString& file, int epsg)
{
    const CoreRT::SpatialReferenceSystem& srs = _project->getSRS();
    // Every path here georeferences the project first.
    if (!srs.hasProjection())
        return false;
    const int projectCode = static_cast<int>(srs.projection()->EPSGCode());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int id = _project->layerStore()->addLayer(file.toStdWString(), projectCode, epsg);
    QApplication::restoreOverrideCursor();
    if (id < 0) {
        QMessageBox::warning(this, tr("Error loading vector file"),
                             tr("Unable to load selected file. ErrordCode: %1").arg(id));
        return false;
    }
    LayerItem item;
    item.key = nextKey++;
    item.layerId = id;
    item.name = layersBaseName(file);
    item.file = file;
    _model->addLayer(item);
    return true;
}

void LayersWidget::on_toolButtonRemove_clicked()
{
    const QModelIndexList selected = _treeView->selectionModel()->selectedIndexes();
    if (!selected.isEmpty())
        removeLayer(selected.first());
    if (_model->rowCount() == 0)
        _toolButtonRemove->setEnabled(false);
    emit layerRemoved();
}

void LayersWidget::removeLayer(const QModelIndex& index)
{
    const int id = index.data(LayersModel::LayerIdRole).toInt();
    const bool removed = index.data(LayersModel::RasterRole).toBool()
                             ? _project->cartographyManager()->removeLayer(CoreRT::CartographyManager::makeID(id))
                             : _project->layerStore()->removeLayer(static_cast<uint32_t>(id));
    if (removed)
        _model->removeLayer(index.row());
    if (_project->cartographyManager()->layers().empty() && _project->layerStore()->layers().empty())
        isFirstLayer = true;
}

void LayersWidget::on_treeView_clicked(QModelIndex)
{
    _toolButtonRemove->setEnabled(_treeView->selectionModel()->hasSelection());
}

void LayersWidget::layerOpacityChanged(int layerID, int opacity)
{
    const std::optional<LayerItem> item = _model->layer(layerID);
    if (item && item->enabled)
        _project->cartographyManager()->setLayerOpacity(CoreRT::CartographyManager::makeID(item->layerId),
                                                        opacity / 100.0);
}

void LayersWidget::layerEnabled(int layerID, bool enabled)
{
    const std::optional<LayerItem> item = _model->layer(layerID);
    if (!item)
        return;
    if (item->raster) {
        _project->cartographyManager()->setLayerOpacity(CoreRT::CartographyManager::makeID(item->layerId),
                                                        enabled ? item->opacity / 100.0 : 0.0);
    } else if (const auto layer = _project->layerStore()->layer(static_cast<uint32_t>(item->layerId))) {
        layer->setEnabled(enabled);
    }
}

void LayersWidget::on_toolButtonToggle_clicked()
{
    QWidget* host = parentWidget();
    if (!host)
        return;
    const QSize current = host->size();
    _animation.setStartValue(current);
    if (_groupBoxLayers->isVisible()) {
        _animation.setEndValue(QSize(host->minimumWidth(), current.height()));
    } else {
        checkInternetConnection();
        _animation.setEndValue(QSize(host->maximumWidth(), current.height()));
    }
    _animation.start();
}

void LayersWidget::animationFinished()
{
    if (_groupBoxLayers->isVisible()) {
        _groupBoxLayers->hide();
        _toolButtonToggle->setArrowType(Qt::RightArrow);
    } else {
        _groupBoxLayers->show();
        _toolButtonToggle->setArrowType(Qt::LeftArrow);
    }
    if (QWidget* host = parentWidget(); host && host->layout())
        host->layout()->invalidate();
}

bool LayersWidget::checkInternetConnection()
{
    _probeResult = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* network = new QNetworkAccessManager(this);
    connect(network, &QNetworkAccessManager::finished, this, &LayersWidget::onNetworkReply);
    const QUrl page(QSettings().value(kProbePageKey, QString::fromLatin1(kProbePageDefault)).toString());
    QNetworkRequest request(page);
    // The wait ends with the reply; a transfer time-out bounds it.
    request.setTransferTimeout(15000);
    QNetworkReply* reply = network->get(request);
    while (reply->isRunning())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 100);
    _toolButtonAddWMS->setEnabled(_probeResult);
    QApplication::restoreOverrideCursor();
    network->deleteLater();
    return _probeResult;
}

void LayersWidget::onNetworkReply(QNetworkReply* reply)
{
    _probeResult = reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
}

}  // namespace Scandor
