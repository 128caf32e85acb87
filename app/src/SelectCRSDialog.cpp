/*
 * Offers the known coordinate systems in a filtered tree and hands back the code of the chosen
 * one. The constructor fills a source model once, sorts it and shows it through the filter model.
 * After that the slots only change the filter text, the expansion and the OK button. The code
 * travels with the items, so the selection can be read without mapping indexes back to the source
 * model.
 */
#include "SelectCRSDialog.h"
#include "ProjectionFilterModel.h"
#include "ui_SelectCRSDialog.h"

#include <CoreRT/Projection.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardItemModel>

namespace Scandor {

namespace {

// A system row: its name and "EPSG:<code>", both carrying the code.
QList<QStandardItem*> crsRow(int32_t code, const std::string& name)
{
    auto nameItem = new QStandardItem(QString::fromStdString(name));
    auto codeItem = new QStandardItem(QString("EPSG:%1").arg(code));
    // Both cells carry the code because the selection may begin with either column.
    nameItem->setData(code, SelectCRSDialog::CodeRole);
    codeItem->setData(code, SelectCRSDialog::CodeRole);
    return {nameItem, codeItem};
}

}  // namespace

// Given to the constructor, the flags keep the dialog a window of its own.
SelectCRSDialog::SelectCRSDialog(QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint), _ui(new Ui::SelectCRSDialog)
{
    _ui->setupUi(this);
    connect(_ui->toolButtonClearFilter, &QToolButton::clicked, _ui->lineEditFilter, &QLineEdit::clear);
    _filterModel = new ProjectionFilterModel(this);
    _filterModel->setDynamicSortFilter(true);
    loadProjections();
}

// Defined here, where Ui::SelectCRSDialog is complete; the header only declares it.
SelectCRSDialog::~SelectCRSDialog() = default;

void SelectCRSDialog::loadProjections()
{
    auto model = new QStandardItemModel(0, 2, this);
    model->setHorizontalHeaderLabels({tr("Spatial Reference Systems"), tr("Authority ID")});

    auto geographic = new QStandardItem(tr("Geographical Coordinate Systems"));
    for (const CoreRT::GeographicalCRS& crs : CoreRT::Projection::geographicalCRSList())
        geographic->appendRow(crsRow(crs.code, crs.name));
    model->appendRow(geographic);

    auto projected = new QStandardItem(tr("Projected Coordinate Systems"));
    for (const CoreRT::ProjectedCRS& crs : CoreRT::Projection::projectedCRSList())
        projected->appendRow(crsRow(crs.code, crs.name));
    model->appendRow(projected);

    model->setSortRole(Qt::DisplayRole);
    // Sorting reaches the children too, so the systems are ordered by name within their group.
    model->sort(0, Qt::AscendingOrder);
    _filterModel->setSourceModel(model);
    _ui->treeViewProjections->setModel(_filterModel);
    _ui->treeViewProjections->header()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void SelectCRSDialog::setFileName(const QString& fileName) { _ui->labelFilename->setText(fileName); }

void SelectCRSDialog::setMessageVisible(bool visible)
{
    _ui->frameMessage->setVisible(visible);
    resize(sizeHint());
}

int32_t SelectCRSDialog::selectedEPSG() const
{
    const QModelIndexList selected = _ui->treeViewProjections->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return 0;
    // A group row has no data under CodeRole, and an invalid variant converts to 0.
    return selected.first().data(CodeRole).toInt();
}

void SelectCRSDialog::on_lineEditFilter_textChanged(const QString& text)
{
    _filterModel->setFilterText(text);
    // Expanding shows the matches inside the groups; an empty filter folds the tree back to its
    // groups.
    if (text.isEmpty())
        _ui->treeViewProjections->collapseAll();
    else
        _ui->treeViewProjections->expandAll();
}

void SelectCRSDialog::on_pushButtonOk_clicked() { accept(); }

void SelectCRSDialog::on_pushButtonCancel_clicked() { reject(); }

void SelectCRSDialog::on_treeViewProjections_clicked(const QModelIndex&)
{
    // A click on a group yields 0 and disables OK again.
    _ui->pushButtonOk->setEnabled(selectedEPSG() > 0);
}

}  // namespace Scandor
