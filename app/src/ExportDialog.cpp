#include "ExportDialog.h"

#include "ui_ExportDialog.h"

#include "SelectCRSDialog.h"

#include <CoreRT/Projection.h>

#include <QStandardItemModel>

namespace Scandor {

namespace {

struct FormatRow {
    int code;
    const char* label;
    const char* defaultName;
};

const FormatRow formatRows[] = {
    {0, "QRN Plotwell", "Dataexport.dat"},
    {1, "ESRI Shapefile", "Dataexport.shp"},
    {2, "AutoDesk DXF", "Dataexport.dxf"},
    {3, "OpenGIS", "Dataexport.kml"},
};

QString authorityName(int code) { return QString::fromStdString(CoreRT::Projection::authorityName(code)); }

}  // namespace

ExportDialog::ExportDialog(QWidget* parent) : QDialog(parent), _ui(new Ui::ExportDialog)
{
    _ui->setupUi(this);
    _targetEpsg = -1;
    _sourceEpsg = -1;
    for (const FormatRow& row : formatRows)
        _ui->comboBoxFormat->addItem(QString::fromLatin1(row.label), row.code);
    for (const FormatRow& row : formatRows)
        setFormatEnabled(row.code, true);
}

ExportDialog::~ExportDialog() = default;

void ExportDialog::setFormatEnabled(int format, bool enabled, const QString& why)
{
    auto* model = qobject_cast<QStandardItemModel*>(_ui->comboBoxFormat->model());
    const int index = _ui->comboBoxFormat->findData(format, Qt::UserRole);
    if (!model || index < 0)
        return;
    if (QStandardItem* item = model->item(index)) {
        item->setEnabled(enabled);
        item->setToolTip(enabled ? QString() : why);
        item->setStatusTip(enabled ? QString() : why);
    }
}

void ExportDialog::setSourceEpsg(int32_t epsg)
{
    _sourceEpsg = epsg;
    _ui->labelGeoFrameValue->setText(QStringLiteral("--"));
    if (epsg > 0)
        _ui->labelGeoFrameValue->setText(authorityName(epsg));
}

QString ExportDialog::fileName() const { return _ui->lineEditFilename->text(); }

int ExportDialog::format() const { return _ui->comboBoxFormat->currentData(Qt::UserRole).toInt(); }

bool ExportDialog::isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

QString ExportDialog::sourceName() const
{
    return _sourceEpsg > 0 ? authorityName(_sourceEpsg) : QStringLiteral("--");
}

void ExportDialog::on_lineEditFilename_textChanged(const QString& text)
{
    // A separator or ".." would write outside the exports folder.
    _ui->pushButtonExport->setEnabled(isPlainFileName(text));
}

void ExportDialog::on_comboBoxFormat_currentIndexChanged(int index)
{
    const int code = _ui->comboBoxFormat->itemData(index, Qt::UserRole).toInt();
    _ui->lineEditFilename->setEnabled(true);
    for (const FormatRow& row : formatRows)
        if (row.code == code)
            _ui->lineEditFilename->setText(QString::fromLatin1(row.defaultName));
    switch (code) {
    case 0:
        _ui->lineEditFilename->setEnabled(false);
        _ui->pushButtonExport->setEnabled(true);
        _ui->groupBoxConverter->setEnabled(false);
        break;
    case 1:
    case 2:
        _ui->groupBoxConverter->setEnabled(_sourceEpsg > 0);
        _ui->labelGeoFrameValue->setText(sourceName());
        break;
    case 3:
        _ui->groupBoxConverter->setEnabled(false);
        _ui->labelGeoFrameValue->setText(_sourceEpsg > 0 ? authorityName(4326) : QStringLiteral("--"));
        break;
    default:
        break;
    }
}

void ExportDialog::on_pushButtonExport_clicked() { accept(); }

void ExportDialog::on_toolButtonSelectCRS_clicked()
{
    SelectCRSDialog picker(this);
    picker.setMessageVisible(false);
    if (picker.exec() != QDialog::Accepted)
        return;
    _targetEpsg = picker.selectedEPSG();
    _ui->labelGeoFrameValue->setText(
        QStringLiteral("%1 [EPSG:%2]").arg(authorityName(_targetEpsg)).arg(_targetEpsg));
}

void ExportDialog::on_pushButtonCancel_clicked() { reject(); }

}  // namespace Scandor
