/*
 * Fills a list with a fixed set of map services and hands back the chosen one as a name and file
 * pair. The constructor builds the model, so disableServices and selectedServices can be called at
 * once. Both work on the model's rows, where greyed rows stay listed.
 */
#include "WMSDialog.h"
#include "ui_WMSDialog.h"

#include <QItemSelectionModel>
#include <QStandardItemModel>

namespace Scandor {

namespace {

// The item's text holds the display name; this role carries the file name along unseen.
const int kWmsFileRole = Qt::UserRole;

}  // namespace

// Given to the constructor, the flags keep the dialog a window of its own.
WMSDialog::WMSDialog(QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint), _ui(new Ui::WMSDialog)
{
    _ui->setupUi(this);
    loadServices();
}

// Defined here because unique_ptr needs the complete Ui::WMSDialog to delete it, and the header
// only declares that class.
WMSDialog::~WMSDialog() = default;

void WMSDialog::loadServices()
{
    _services.clear();
    _services << Service("Google Satellite", "google_s.xml") << Service("Google Street", "google_p.xml")
              << Service("Google Terrain", "google_t.xml") << Service("Google Hybrid", "google_y.xml")
              << Service("Open Street Map", "openstreetmap.xml") << Service("Virtual Earth", "virtualearth.xml");
    _model = new QStandardItemModel(this);
    for (const Service& service : _services) {
        auto item = new QStandardItem(service.first);
        item->setData(service.second, kWmsFileRole);
        _model->appendRow(item);
    }
    // The view creates its selection model for this model here, so selections can only be made
    // afterwards. The view does not own the model; the dialog does, as its parent.
    _ui->listView->setModel(_model);
}

void WMSDialog::disableServices(const QStringList& names)
{
    for (const QString& name : names) {
        const QList<QStandardItem*> found = _model->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive, 0);
        if (!found.isEmpty())
            found.first()->setEnabled(false);
    }
    // With only row 0 greyed, row 1 becomes current and selected.
    for (int row = 0; row < _model->rowCount(); ++row) {
        if (_model->item(row)->isEnabled()) {
            const QModelIndex index = _model->index(row, 0);
            _ui->listView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

QList<WMSDialog::Service> WMSDialog::selectedServices() const
{
    QList<Service> chosen;
    for (const QModelIndex& index : _ui->listView->selectionModel()->selectedRows())
        chosen << Service(index.data(Qt::DisplayRole).toString(), index.data(kWmsFileRole).toString());
    return chosen;
}

void WMSDialog::on_pushButtonOk_clicked() { accept(); }

void WMSDialog::on_pushButtonCancel_clicked() { reject(); }

void WMSDialog::on_listView_clicked(const QModelIndex&)
{
    _ui->pushButtonOk->setEnabled(!_ui->listView->selectionModel()->selectedIndexes().isEmpty());
}

}  // namespace Scandor
