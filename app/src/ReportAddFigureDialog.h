#pragma once
// Picks one picture file (through the file dialog only: the path field is
// read-only) and a caption for a report figure. "Ok" stays disabled until a
// file was chosen; exec() is Accepted only through "Ok". "Cancel" empties
// path and caption; closing by the title bar or Escape rejects and keeps
// them (the caller reads them only after an acceptance).

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class ReportAddFigureDialog;
}

namespace Scandor {

class ReportAddFigureDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportAddFigureDialog(QWidget* parent = nullptr);
    ~ReportAddFigureDialog() override;

    // The folder the file dialog opens in; empty: QFileDialog's default.
    void setStartFolder(const QString& folder) { _startFolder = folder; }
    QString filePath() const { return _filePath; }
    QString caption() const { return _caption; }

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_toolButtonBrowse_clicked();

private:
    std::unique_ptr<Ui::ReportAddFigureDialog> _ui;
    QString _filePath;
    QString _caption;
    QString _startFolder;
};

}  // namespace Scandor
