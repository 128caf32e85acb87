#pragma once
// The choices of a targets export: the format (0 XYZ text, 1 Shapefile,
// 2 DXF, 3 KML, the items' user data), the file name inside the project's
// exports folder and, for Shapefile and DXF of a projected project, a
// coordinate system to convert into. The dialog only collects them; the
// review window exports after it was accepted.
//
// The picked code stays in force across format switches and when "Convert"
// is unticked; -1 until a system is picked, 0 when the picker was accepted
// without a row.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

namespace Ui {
class ExportDialog;
}

namespace Scandor {

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportDialog(QWidget* parent);
    ~ExportDialog() override;

    // The first item whose code is `format`; nothing when there is none.
    // A disabled format shows `why` (its tool tip) in the format list.
    void setFormatEnabled(int format, bool enabled, const QString& why = QString());
    // The project's code, 0 for a project without projection.
    void setSourceEpsg(int32_t epsg);

    QString fileName() const;
    int format() const;
    int32_t targetEpsg() const { return _targetEpsg; }

    // A name that stays inside the exports folder: not empty, no path
    // separator, not "." or "..".
    static bool isPlainFileName(const QString& name);

private slots:
    void on_lineEditFilename_textChanged(const QString& text);
    void on_comboBoxFormat_currentIndexChanged(int index);
    void on_pushButtonExport_clicked();
    void on_toolButtonSelectCRS_clicked();
    void on_pushButtonCancel_clicked();

private:
    QString sourceName() const;

    std::unique_ptr<Ui::ExportDialog> _ui;
    int32_t _targetEpsg = -1;
    int32_t _sourceEpsg = -1;
};

}  // namespace Scandor
