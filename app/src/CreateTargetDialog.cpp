#include "CreateTargetDialog.h"

#include <CoreRT/MarkerManager.h>
#include <CoreRT/Project.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TargetPipe.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Scandor {

CreateTargetDialog::CreateTargetDialog(CoreRT::Project* project, QWidget* parent)
    : QDialog(parent), _project(project)
{
    setObjectName(QStringLiteral("TargetWindow"));
    setWindowTitle(tr("Place Target"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    _name = new QComboBox(this);
    _name->setObjectName(QStringLiteral("comboBoxName"));
    _name->setEditable(true);
    _name->setDuplicatesEnabled(false);
    _name->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& entry : CoreRT::TargetManager::targets())
        _name->addItem(QString::fromStdWString(entry.second->name()), entry.first);
    _name->setEditText(tr("Target %1").arg(CoreRT::TargetManager::targets().size() + 1));
    form->addRow(tr("Name"), _name);

    _comment = new QLineEdit(this);
    _comment->setObjectName(QStringLiteral("lineEditComment"));
    form->addRow(tr("Notes"), _comment);

    // The velocity in cm/ns (0.1 to 30: the range a marker may hold).
    _velocity = new QDoubleSpinBox(this);
    _velocity->setObjectName(QStringLiteral("doubleSpinBoxPropVel"));
    _velocity->setDecimals(2);
    _velocity->setRange(CoreRT::PropagationVelocity::kMinimum / 1e7, CoreRT::PropagationVelocity::kMaximum / 1e7);
    _velocity->setSuffix(QStringLiteral(" cm/ns"));
    const std::list<CoreRT::Marker>& markers = CoreRT::MarkerManager::markers();
    double velocity = 1e8;
    if (!markers.empty())
        velocity = markers.back().propagationVelocity().asM_S();
    else if (_project && _project->data())
        velocity = _project->data()->propagationVelocity().asM_S();
    _velocity->setValue(velocity / 1e7);
    form->addRow(tr("Propagation Velocity"), _velocity);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName(QStringLiteral("pushButtonOk"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pushButtonCancel"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    QMetaObject::connectSlotsByName(this);
}

CreateTargetDialog::~CreateTargetDialog() = default;

void CreateTargetDialog::setScan(CoreRT::Scan* scan) { _scan = scan; }

CoreRT::PropagationVelocity CreateTargetDialog::propagationVelocity() const
{
    return CoreRT::PropagationVelocity(_velocity->value() * 1e7);
}

void CreateTargetDialog::on_pushButtonOk_clicked()
{
    const std::list<CoreRT::Marker>& markers = CoreRT::MarkerManager::markers();
    const QString name = _name->currentText().trimmed();
    if (markers.empty() || name.isEmpty()) {
        QMessageBox::warning(this, tr("Place Target"), tr("Give the target a name."), QMessageBox::Ok);
        return;
    }
    // The markers take the velocity chosen here.
    std::list<CoreRT::Marker> placed = markers;
    for (CoreRT::Marker& marker : placed)
        marker.update(propagationVelocity());
    for (const auto& entry : CoreRT::TargetManager::targets()) {
        CoreRT::Target* existing = entry.second;
        if (QString::fromStdWString(existing->name()) != name)
            continue;
        existing->addMarkers(placed);
        if (!_comment->text().isEmpty())
            existing->setComment(_comment->text().toStdWString());
        accept();
        return;
    }
    auto* target = new CoreRT::TargetPipe;
    target->setName(name.toStdWString());
    target->setComment(_comment->text().toStdWString());
    target->setColor(0, 255, 0);
    target->addMarkers(placed);
    _newTarget = target;
    accept();
}

void CreateTargetDialog::on_pushButtonCancel_clicked() { reject(); }

}  // namespace Scandor
