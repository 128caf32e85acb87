/*
 * Narrows and orders the rows of a source tree; a new text runs the filter again, which asks
 * filterAcceptsRow() about the source rows.
 */
#include "ProjectionFilterModel.h"

namespace Scandor {

ProjectionFilterModel::ProjectionFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {}

ProjectionFilterModel::~ProjectionFilterModel() = default;

void ProjectionFilterModel::setFilterText(const QString& text)
{
    _filterText = text;
    invalidateFilter();
}

bool ProjectionFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex name = sourceModel()->index(sourceRow, 0, sourceParent);
    // Decided by the children's presence, not by their names: a group stays in view even when the
    // filter hides all its systems.
    if (sourceModel()->hasChildren(name))
        return true;
    return name.data(Qt::DisplayRole).toString().contains(_filterText, Qt::CaseInsensitive);
}

bool ProjectionFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return QString::localeAwareCompare(left.data(Qt::DisplayRole).toString(), right.data(Qt::DisplayRole).toString()) < 0;
}

}  // namespace Scandor
