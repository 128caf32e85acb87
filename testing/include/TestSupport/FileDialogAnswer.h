#pragma once
// Answering a QFileDialog as an operator types into it.

#include <QFileDialog>
#include <QLineEdit>
#include <QString>

namespace TestSupport {

// Chooses `names` (a path, or quoted names in the dialog's folder) in the
// dialog. selectFile alone leaves a focused name field as it is, and the
// field has the focus once the X server activates the dialog: accept would
// then open the folder instead of closing, and the test would wait forever.
inline void chooseInFileDialog(QFileDialog* dialog, const QString& names)
{
    dialog->selectFile(names);
    if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        field->setText(names);
}

}  // namespace TestSupport
