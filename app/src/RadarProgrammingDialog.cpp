#include "RadarProgrammingDialog.h"

#include <CoreRT/ProjectAcquisition.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Scandor {

RadarProgrammingDialog::RadarProgrammingDialog(CoreRT::ProjectAcquisition* project, QWidget* parent)
    : CoreRT::RadarProgrammingDialog(project, parent)
{
    setWindowTitle(tr("Radar programming"));
    auto* layout = new QVBoxLayout(this);
    _text = new QLabel(tr("Programming the radar..."), this);
    _text->setObjectName(QStringLiteral("labelText"));
    _text->setWordWrap(true);
    layout->addWidget(_text);
    _progress = new QProgressBar(this);
    _progress->setObjectName(QStringLiteral("progressBar"));
    _progress->setRange(0, 100);
    layout->addWidget(_progress);
    _close = new QPushButton(tr("Close"), this);
    _close->setObjectName(QStringLiteral("pushButtonClose"));
    _close->hide();
    layout->addWidget(_close);
    connect(_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &CoreRT::RadarProgrammingDialog::progressChanged, _progress, &QProgressBar::setValue);
    connect(this, &CoreRT::RadarProgrammingDialog::textChanged, _text, &QLabel::setText);
    setFixedSize(420, 130);
}

void RadarProgrammingDialog::showEvent(QShowEvent* event)
{
    CoreRT::RadarProgrammingDialog::showEvent(event);
    if (!_started) {
        _started = true;
        QTimer::singleShot(0, this, &RadarProgrammingDialog::start);
    }
}

void RadarProgrammingDialog::start()
{
    _close->hide();
    CoreRT::RadarProgrammingDialog::start();
}

void RadarProgrammingDialog::stop()
{
    if (isAborted())
        return;
    if (_task && !_task->failed) {
        accept();
        return;
    }
    const std::string reason = _project ? _project->errorMessage() : std::string();
    _text->setText(tr("Radar programming failed.") +
                   (reason.empty() ? QString() : QStringLiteral("\n") + QString::fromStdString(reason)));
    _close->show();
}

}  // namespace Scandor
