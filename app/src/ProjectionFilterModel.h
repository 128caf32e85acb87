#pragma once
// The filter between the coordinate-system tree and its view: group rows
// (rows with children) always stay; a system row stays when its name holds
// the filter text, case ignored. Ordering compares display texts by the
// locale.

#include <QSortFilterProxyModel>
#include <QString>

namespace Scandor {

class ProjectionFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ProjectionFilterModel(QObject* parent);
    ~ProjectionFilterModel() override;

    // Stores the text and filters again; an empty text shows every row.
    void setFilterText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString _filterText;
};

}  // namespace Scandor
