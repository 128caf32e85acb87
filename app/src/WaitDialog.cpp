#include "WaitDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace Scandor {

WaitDialog::WaitDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WaitDialog"));
    setModal(true);
    setWindowTitle(tr("Please wait"));
    auto* layout = new QVBoxLayout(this);
    _label = new QLabel(this);
    _label->setObjectName(QStringLiteral("labelText"));
    _label->setAlignment(Qt::AlignCenter);
    layout->addWidget(_label);
    // A bar without range runs as a busy animation.
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("progressBarBusy"));
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    layout->addWidget(bar);
    setFixedSize(300, 90);
}

void WaitDialog::setText(const QString& text) { _label->setText(text); }

QString WaitDialog::text() const { return _label->text(); }

}  // namespace Scandor
