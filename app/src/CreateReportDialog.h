#pragma once
// The modal dialog in which the operator asks for a report of the open
// project: the kind (planimetry, i.e. Core's survey report, or data
// analysis, offered over a project in review only), paper, output type,
// scale, logo, header fields, a note, the print-date choice and extra
// figures. Save writes into the project's folder:
//
//   <folder>/Reports/<name>.pdf            <folder>/Reports/<name>_maps.pdf
//   <folder>/Reports/html/<name>.html      <folder>/Reports/html_maps/<name>_maps.html
//
// replacing a file of that name; Preview shows the report in a print
// preview that can zoom and page but not print or change the page. Each
// Save or Preview builds a new document (maps drawn on a hidden 1024 x 1024
// QGLWidget sharing the views' context) that the dialog keeps until the next
// build or its end.
//
// Failures are said under "Error": a report that could not be built, a
// reports folder that could not be made, a file or a picture that could not
// be written. The survey preview is refused from 100 targets on.
//
// Settings (texts): "Settings/Report/CompanyName", "Settings/Report/Operator",
// "Settings/Report/Scale", "Settings/Report/PaperSize",
// "Settings/Report/CompanyLogo" and "Settings/Report/Project"; stored at
// every Save, before the report is built, and never by Preview or Close.
//
// Opened on the caller's stack over its project (acquisition or review)
// with exec(); the result carries nothing. GUI thread only.

#include <QDialog>
#include <QString>

#include <memory>

class QPrinter;
class QPrintPreviewDialog;
class QStandardItemModel;

namespace CoreRT {
class Project;
namespace Report {
class Document;
}
}  // namespace CoreRT

namespace Ui {
class CreateReportDialog;
}

namespace Scandor {

class ClickableLabel;

class CreateReportDialog : public QDialog {
    Q_OBJECT
public:
    // Item data of the figure rows: the picture's path and the caption.
    static constexpr int kFigurePathRole = Qt::UserRole;
    static constexpr int kFigureCaptionRole = Qt::UserRole + 1;
    // The survey preview refuses this many targets and more.
    static constexpr int kPreviewTargetLimit = 100;
    // Pixel size of the maps' drawing surface.
    static constexpr int kSurfaceSize = 1024;

    // project may be null: nothing can then be built.
    explicit CreateReportDialog(CoreRT::Project* project, QWidget* parent = nullptr);
    ~CreateReportDialog() override;

    // The folder of the last figure added in any report dialog of the
    // process; the next add-figure dialog opens there.
    static QString lastFigureFolder();

    // Leaves the preview's zoom and paging and takes away its orientation,
    // page set-up and print buttons; icons of the first tool bar 48 x 48.
    static void restrictPreview(QPrintPreviewDialog* preview);

private slots:
    void on_pushButtonSave_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonPreview_clicked();
    void browseLogoPicture();
    void on_toolButtonAddFigure_clicked();
    void on_toolButtonRemoveFigure_clicked();
    void on_radioButtonDataAnalysisReport_toggled(bool checked);
    void on_radioButtonPlanimetryReport_toggled(bool checked);
    void printDocument(QPrinter* printer);

private:
    void loadSettings();
    void saveSettings();
    void initProjectFields();
    void applyEditionCompany();
    void setLogoPicture(const QString& path);

    bool isDataAnalysis() const;
    bool buildSurveyReport();
    bool buildDataAnalysisReport();
    bool buildReport(bool dataAnalysis);
    // A high-resolution PDF printer with the chosen paper and the type's
    // orientation.
    std::unique_ptr<QPrinter> pagePrinter() const;
    bool printReport(QPrinter* printer);
    bool writeDocument(const QString& fileName, QPrinter* printer);

    std::unique_ptr<Ui::CreateReportDialog> _ui;
    ClickableLabel* _logoLabel = nullptr;
    CoreRT::Project* m_project;
    CoreRT::Report::Document* m_document = nullptr;
    QStandardItemModel* _figures;
};

}  // namespace Scandor
