// Answers the create-target dialog as the operator would.
#pragma once

#include "CreateTargetDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QString>

namespace ScandorTest {

// Cancel when `name` is empty, else Ok with that name and the velocity in
// cm/ns; false when `modal` is not the create-target dialog.
inline bool answerTargetDialog(QWidget* modal, const QString& name, double velocity)
{
    auto* dialog = qobject_cast<Scandor::CreateTargetDialog*>(modal);
    if (!dialog)
        return false;
    if (name.isEmpty()) {
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonCancel"))->click();
        return true;
    }
    dialog->findChild<QComboBox*>(QStringLiteral("comboBoxName"))->setEditText(name);
    dialog->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxPropVel"))->setValue(velocity);
    dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click();
    return true;
}

}  // namespace ScandorTest
