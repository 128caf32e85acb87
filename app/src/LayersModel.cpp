#include "LayersModel.h"

#include <algorithm>

namespace Scandor {

LayersModel::LayersModel(QObject* parent) : QAbstractTableModel(parent) {}

LayersModel::~LayersModel() = default;

int LayersModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : _items.size(); }

int LayersModel::columnCount(const QModelIndex&) const { return 3; }

QVariant LayersModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _items.size())
        return QVariant();
    const LayerItem& item = _items[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 1 ? QVariant(item.name) : QVariant();
    case Qt::ToolTipRole:
        return index.column() == 1 ? QVariant(item.file.isEmpty() ? item.name : item.name + QStringLiteral("\n") + item.file)
                                   : QVariant();
    case Qt::EditRole:
        return index.column() == 2 ? QVariant(item.opacity) : QVariant();
    case Qt::CheckStateRole:
        return index.column() == 0 ? QVariant(item.enabled ? Qt::Checked : Qt::Unchecked) : QVariant();
    case KeyRole:
        return item.key;
    case LayerIdRole:
        return item.layerId;
    case RasterRole:
        return item.raster;
    default:
        return QVariant();
    }
}

bool LayersModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= _items.size())
        return true;
    LayerItem& item = _items[index.row()];
    if (role == Qt::EditRole && index.column() == 2) {
        item.opacity = std::clamp(value.toInt(), 0, 100);
        emit dataChanged(index, index, {Qt::EditRole});
    } else if (role == Qt::CheckStateRole && index.column() == 0) {
        item.enabled = value.toInt() == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
    }
    return true;
}

Qt::ItemFlags LayersModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == 0)
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    if (index.column() == 2 && data(index, RasterRole).toBool())
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void LayersModel::addLayer(const LayerItem& item)
{
    const int vectorRows =
        int(std::count_if(_items.begin(), _items.end(), [](const LayerItem& row) { return !row.raster; }));
    // Vector rows after the vector rows; raster rows first among the raster rows.
    const int row = vectorRows;
    beginInsertRows(QModelIndex(), row, row);
    _items.insert(row, item);
    endInsertRows();
}

void LayersModel::removeLayer(int row)
{
    if (row < 0 || row >= _items.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    _items.removeAt(row);
    endRemoveRows();
}

QList<LayerItem> LayersModel::layers() const { return _items; }

std::optional<LayerItem> LayersModel::layer(int key) const
{
    for (const LayerItem& item : _items)
        if (item.key == key)
            return item;
    return std::nullopt;
}

}  // namespace Scandor
