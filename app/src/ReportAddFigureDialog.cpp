/*
 * Fills a path and a caption for the caller: the path is taken as soon as a file is chosen, the
 * caption not before "Ok" is pressed.
 */
#include "ReportAddFigureDialog.h"

#include "ui_ReportAddFigureDialog.h"

#include <QFileDialog>

namespace Scandor {

ReportAddFigureDialog::ReportAddFigureDialog(QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint), _ui(new Ui::ReportAddFigureDialog)
{
    _ui->setupUi(this);
}

ReportAddFigureDialog::~ReportAddFigureDialog() = default;

void ReportAddFigureDialog::on_pushButtonOk_clicked()
{
    _caption = _ui->lineEditCaption->text();
    accept();
}

void ReportAddFigureDialog::on_pushButtonCancel_clicked()
{
    _filePath.clear();
    _caption.clear();
    reject();
}

void ReportAddFigureDialog::on_toolButtonBrowse_clicked()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Choose Image File"), _startFolder,
        tr("Image Files") + " (*.jpg *.jpeg *.png *.tiff *.gif *bmp)");
    // A cancelled file dialog gives an empty path: an earlier choice and the state of "Ok" stay as
    // they were.
    if (path.isEmpty())
        return;
    _filePath = path;
    _ui->lineEditPath->setText(path);
    _ui->pushButtonOk->setEnabled(true);
}

}  // namespace Scandor
