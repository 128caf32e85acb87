#pragma once
// The choice of a web map service as a map background. Each service is a
// display name and the bare name of its tile-source description file (a GDAL
// description of the service, beside the program). The layers panel greys
// out the services the map already shows, runs the dialog modally and, when
// it was accepted, turns each chosen pair into a map layer.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QModelIndex;
class QStandardItemModel;

namespace Ui {
class WMSDialog;
}

namespace Scandor {

class WMSDialog : public QDialog {
    Q_OBJECT
public:
    typedef QPair<QString, QString> Service;  // display name, file name

    explicit WMSDialog(QWidget* parent);
    ~WMSDialog() override;

    // Greys out the rows whose display name equals one of `names` exactly,
    // then selects the first row still enabled (none when all are greyed).
    void disableServices(const QStringList& names);
    // The selected services; at most one, since one row is selected at a time.
    QList<Service> selectedServices() const;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_listView_clicked(const QModelIndex& index);

private:
    void loadServices();

    std::unique_ptr<Ui::WMSDialog> _ui;
    QList<Service> _services;
    QStandardItemModel* _model = nullptr;
};

}  // namespace Scandor
