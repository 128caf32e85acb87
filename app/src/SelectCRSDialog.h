#pragma once
// The choice of one coordinate reference system out of the survey model's
// EPSG tables (CoreRT::Projection's geographic and projected lists, loaded
// by the program; never loaded here). A two-level tree, groups then systems
// by name, with a filter over the names; selectedEPSG gives the chosen code,
// 0 for none or a group. Callers either name the file that asks (the
// message frame explains why) or hide the frame, run the dialog modally and
// read the code when it was accepted.

#include <QDialog>
#include <QString>

#include <memory>

class QModelIndex;

namespace Ui {
class SelectCRSDialog;
}

namespace Scandor {

class ProjectionFilterModel;

class SelectCRSDialog : public QDialog {
    Q_OBJECT
public:
    // Items carry their EPSG code under this role.
    static constexpr int CodeRole = Qt::UserRole + 1;

    explicit SelectCRSDialog(QWidget* parent);
    ~SelectCRSDialog() override;

    void setFileName(const QString& fileName);
    // Shows or hides the message frame and fits the dialog to what remains.
    void setMessageVisible(bool visible);
    int32_t selectedEPSG() const;

private slots:
    void on_lineEditFilter_textChanged(const QString& text);
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_treeViewProjections_clicked(const QModelIndex& index);

private:
    void loadProjections();

    std::unique_ptr<Ui::SelectCRSDialog> _ui;
    ProjectionFilterModel* _filterModel = nullptr;
};

}  // namespace Scandor
