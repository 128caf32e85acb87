#pragma once
// The rows of the map layers panel: column 0 the on/off switch (check
// state), column 1 the name, column 2 the opacity of raster and web-map rows.
// Vector rows come first, in the order they were added; a new raster or
// web-map row comes first among the raster rows, the others keep their order.
// Every insertion is announced where the row lands and every change of a
// cell is signalled, so views and their selections follow the rows.
// The model knows nothing of the layers' owners: the panel builds the rows.

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <optional>

namespace Scandor {

struct LayerItem {
    int key = 0;         // row key from the panel's counter
    int layerId = 0;     // the layer in the cartography manager or the layer store
    bool enabled = true;
    QString name;
    QString file;        // raster or vector path, or a web map's description file
    int opacity = 100;   // percent
    bool webMap = false;
    bool raster = false; // in the cartography manager (raster file or web map)
};

class LayersModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles { KeyRole = Qt::UserRole + 1, LayerIdRole = Qt::UserRole + 2, RasterRole = Qt::UserRole + 3 };

    explicit LayersModel(QObject* parent);
    ~LayersModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Edit role on column 2 (opacity, clamped to 0..100), check state on
    // column 0; true for every call.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void addLayer(const LayerItem& item);
    // Removes that row when it exists.
    void removeLayer(int row);
    QList<LayerItem> layers() const;
    std::optional<LayerItem> layer(int key) const;

private:
    QList<LayerItem> _items;
};

}  // namespace Scandor
