/*
 * Collects the report's texts, logo, figures and page choices, builds a report document from them
 * and the project, and saves or previews it. Saving and previewing both go through buildReport(),
 * which fills a template, draws into a hidden OpenGL surface and leaves the result in m_document;
 * printReport() and writeDocument() then only read that document. The report type comes from the
 * radio buttons, which also decide the page orientation and which creator prints, so the choice
 * must not change between building and output. Field values last between sessions through
 * QSettings.
 */
#include "CreateReportDialog.h"

#include "ClickableLabel.h"
#include "Disclaimer.h"
#include "ReportAddFigureDialog.h"
#include "ReportPicture.h"
#include "WaitCursor.h"
#include "ui_CreateReportDialog.h"

#include <CoreRT/Project.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/Report/Builder.h>
#include <CoreRT/Report/Creator.h>
#include <CoreRT/Report/Document.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/Report/MapsBuilder.h>
#include <CoreRT/Report/MapsCreator.h>
#include <CoreRT/Report/Template.h>
#include <CoreRT/TargetManager.h>

#include <Framework/QtFwk/GLGraphicsView.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGLWidget>
#include <QGridLayout>
#include <QImage>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <QStandardItemModel>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <list>
#include <vector>

namespace Scandor {

namespace {

// loadSettings() and saveSettings() share these keys. Changing one makes the value stored under
// the old key unreachable, and the field falls back to its default.
const char kReportCompanyKey[] = "Settings/Report/CompanyName";
const char kReportOperatorKey[] = "Settings/Report/Operator";
const char kReportScaleKey[] = "Settings/Report/Scale";
const char kReportPaperKey[] = "Settings/Report/PaperSize";
const char kReportLogoKey[] = "Settings/Report/CompanyLogo";
// Half the form's width, less the layout's spacing.
constexpr int kLogoMaximumWidth = 360;
const char kReportProjectKey[] = "Settings/Report/Project";
// The maker's company name, the default of the company field.
const char kReportMakerCompany[] = "QRN";

// Shared by all dialogs of this process, so a new dialog starts its figure search where the last
// figure was found. It is not written to the settings.
QString reportLastFigureFolder;

}  // namespace

CreateReportDialog::CreateReportDialog(CoreRT::Project* project, QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      _ui(new Ui::CreateReportDialog),
      m_project(project)
{
    // Also connects the on_<widget>_<signal> slots by object name. Renaming a widget or such a
    // slot on one side only drops the connection without a compile error.
    _ui->setupUi(this);
    // The form's English/United States locale fixes the date's text, which
    // the report prints as it is shown.
    _ui->dateTimeEdit->setLocale(locale());
    _ui->dateTimeEdit->setDisplayFormat(locale().dateTimeFormat(QLocale::ShortFormat));

    // Each item carries the value the code uses beside the text it shows: the page size's id, the
    // scale's denominator (200 for "1:200") or the file type. The settings store the texts of
    // paper and scale, so changing an item's text orphans a saved choice.
    _ui->comboBoxPaperSize->addItem("A4", static_cast<int>(QPageSize::A4));
    _ui->comboBoxPaperSize->addItem("A3", static_cast<int>(QPageSize::A3));
    for (int scale : {50, 100, 200, 400, 500, 800, 1000})
        _ui->comboBoxScale->addItem(QString("1:%1").arg(scale), scale);
    _ui->comboBoxOutputType->addItem("PDF", "pdf");
    _ui->comboBoxOutputType->addItem("HTML", "html");

    // The form's logo label becomes one that reports clicks.
    auto* layout = qobject_cast<QGridLayout*>(_ui->frameLogo->layout());
    QLabel* formLabel = _ui->labelLogoPicture;
    // The parent and the size policy have to be read before the form's label is deleted. The new
    // label takes over its object name and size policy.
    QWidget* labelParent = formLabel->parentWidget();
    const QSizePolicy policy = formLabel->sizePolicy();
    layout->removeWidget(formLabel);
    delete formLabel;
    _logoLabel = new ClickableLabel("Logo", labelParent);
    _logoLabel->setObjectName("labelLogoPicture");
    _logoLabel->setEnabled(true);
    _logoLabel->setMaximumSize(_ui->frameLogo->maximumSize());
    _logoLabel->setSizePolicy(policy);
    _logoLabel->setCursor(Qt::PointingHandCursor);
    _logoLabel->setPixmap(QPixmap(":/Icons/LOGOQRN.png"));
    _logoLabel->setScaledContents(true);
    _logoLabel->setOpenExternalLinks(false);
    _logoLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                        Qt::LinksAccessibleByKeyboard);
    layout->addWidget(_logoLabel, 1, 1);
    // The form's pointer would otherwise still refer to the deleted label.
    _ui->labelLogoPicture = _logoLabel;
    connect(_logoLabel, &ClickableLabel::clicked, this, &CreateReportDialog::browseLogoPicture);

    QFont listFont = _ui->listViewFigures->font();
    listFont.setPointSize(12);
    _ui->listViewFigures->setFont(listFont);
    _figures = new QStandardItemModel(this);
    _ui->listViewFigures->setModel(_figures);

    // The order matters. The settings need the combo boxes filled and the new logo label in place,
    // and the edition's company name comes last so that it wins over the saved one.
    loadSettings();
    initProjectFields();
    applyEditionCompany();
}

CreateReportDialog::~CreateReportDialog()
{
    // The dialog owns the document of the last successful build; the creators only borrow it.
    delete m_document;
}

QString CreateReportDialog::lastFigureFolder() { return reportLastFigureFolder; }

void CreateReportDialog::loadSettings()
{
    QSettings settings;
    _ui->lineEditCompanyName->setText(settings.value(kReportCompanyKey, kReportMakerCompany).toString());
    _ui->lineEditOperator->setText(settings.value(kReportOperatorKey, QString()).toString());
    setLogoPicture(settings.value(kReportLogoKey, QString()).toString());
    // Exact texts only: a text no item has leaves the box without a choice.
    _ui->comboBoxScale->setCurrentIndex(
        _ui->comboBoxScale->findText(settings.value(kReportScaleKey, "1:200").toString(), Qt::MatchExactly));
    _ui->comboBoxPaperSize->setCurrentIndex(
        _ui->comboBoxPaperSize->findText(settings.value(kReportPaperKey, "A4").toString(), Qt::MatchExactly));
    _ui->lineEditProjectName->setText(settings.value(kReportProjectKey, QString()).toString());
}

void CreateReportDialog::saveSettings()
{
    QSettings settings;
    settings.setValue(kReportCompanyKey, _ui->lineEditCompanyName->text());
    settings.setValue(kReportOperatorKey, _ui->lineEditOperator->text());
    settings.setValue(kReportScaleKey, _ui->comboBoxScale->currentText());
    settings.setValue(kReportPaperKey, _ui->comboBoxPaperSize->currentText());
    // The logo's path lives in the label's tool tip. It is empty while the edition's default logo
    // is shown, so the default is looked up again next time instead of being saved as a choice.
    settings.setValue(kReportLogoKey, _logoLabel->toolTip());
    settings.setValue(kReportProjectKey, _ui->lineEditProjectName->text());
}

void CreateReportDialog::initProjectFields()
{
    // Without a project the type, survey name and date keep what the form gave them.
    if (!m_project)
        return;
    // Only a review project can give the data analysis report.
    _ui->radioButtonDataAnalysisReport->setEnabled(dynamic_cast<CoreRT::ProjectReview*>(m_project) != nullptr);
    _ui->radioButtonPlanimetryReport->setChecked(true);
    _ui->lineEditSurveyName->setText(QString::fromStdWString(m_project->name()));
    _ui->dateTimeEdit->setDateTime(QDateTime::currentDateTime());
}

// An edition without a company name of its own leaves the saved or default text alone.
void CreateReportDialog::applyEditionCompany()
{
    const QString company = editionCompanyName();
    if (!company.isEmpty())
        _ui->lineEditCompanyName->setText(company);
}

// Shows the picture at path, or the edition's default logo when the path is empty or does not
// load. The tool tip is set in both cases, because browseLogoPicture() starts from it and
// saveSettings() stores it.
void CreateReportDialog::setLogoPicture(const QString& path)
{
    QPixmap picture;
    if (!path.isEmpty() && picture.load(path)) {
        _logoLabel->setToolTip(path);
    } else {
        _logoLabel->setToolTip(QString());
        const QString fallback = editionDefaultLogo();
        picture = fallback.isEmpty() ? QPixmap() : QPixmap(fallback);
    }
    // Scaling a null pixmap is skipped; the label is then simply empty.
    if (!picture.isNull())
        picture = picture.scaled(_ui->frameLogo->maximumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The logo shares its row with the report type: a wide one is shown
    // bounded in width too, so the dialog still fits the screen, and the
    // label keeps the picture's aspect (the report takes the picture whole).
    const QSize box = _ui->frameLogo->maximumSize().boundedTo(QSize(kLogoMaximumWidth, QWIDGETSIZE_MAX));
    // Only the label shrinks here, not the pixmap, and its scaled contents fit the picture in.
    // With a frame limit of 800 x 200, a picture of 800 x 200 gets a label of at most 360 x 90,
    // while the report still receives all 800 x 200 pixels.
    _logoLabel->setMaximumSize(picture.isNull() ? box : picture.size().scaled(box, Qt::KeepAspectRatio));
    _logoLabel->setPixmap(picture);
}

void CreateReportDialog::browseLogoPicture()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Select image file to load"), _logoLabel->toolTip());
    if (!path.isEmpty())
        setLogoPicture(path);
}

// Adds a row that shows the file's name and carries the full path and the caption in item roles.
// The picture itself is not read until the report is built. The remembered folder changes only
// once a figure has been added.
void CreateReportDialog::on_toolButtonAddFigure_clicked()
{
    ReportAddFigureDialog dialog;
    dialog.setStartFolder(reportLastFigureFolder);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFileInfo file(dialog.filePath());
    if (dialog.filePath().isEmpty() || !file.exists())
        return;
    auto* item = new QStandardItem(file.fileName());
    item->setData(dialog.filePath(), kFigurePathRole);
    item->setData(dialog.caption(), kFigureCaptionRole);
    _figures->appendRow(item);
    reportLastFigureFolder = file.absolutePath();
}

void CreateReportDialog::on_toolButtonRemoveFigure_clicked()
{
    if (QMessageBox::warning(this, tr("Warning"), tr("Do you want to remove selected figures from the report?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::No)
        return;
    // Bottom up, so that the rows still to remove keep their numbers.
    QModelIndexList selected = _ui->listViewFigures->selectionModel()->selectedRows();
    // The indexes are plain ones, which the model does not adjust as rows go. With rows 1 and 3
    // selected, removing 1 first would turn the old row 3 into row 2, and the second call would
    // hit the wrong figure.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() > b.row(); });
    for (const QModelIndex& index : selected)
        _figures->removeRow(index.row());
}

// The scale, the figures and the note belong to the planimetry report alone. Switching the type
// toggles both radio buttons, so both slots run, and they agree: one disables on checked, the
// other on unchecked.
void CreateReportDialog::on_radioButtonDataAnalysisReport_toggled(bool checked)
{
    _ui->comboBoxScale->setEnabled(!checked);
    _ui->groupBoxFigures->setEnabled(!checked);
    _ui->plainTextEditSurveyNote->setEnabled(!checked);
}

void CreateReportDialog::on_radioButtonPlanimetryReport_toggled(bool checked)
{
    _ui->comboBoxScale->setEnabled(checked);
    _ui->groupBoxFigures->setEnabled(checked);
    _ui->plainTextEditSurveyNote->setEnabled(checked);
}

void CreateReportDialog::on_pushButtonCancel_clicked() { reject(); }

bool CreateReportDialog::isDataAnalysis() const { return _ui->radioButtonDataAnalysisReport->isChecked(); }

bool CreateReportDialog::buildSurveyReport() { return buildReport(false); }

bool CreateReportDialog::buildDataAnalysisReport() { return buildReport(true); }

// Makes a fresh PDF printer with the chosen paper and no margins, landscape for data analysis and
// portrait otherwise. The build measures its page on such a printer and the output uses another,
// so both must come from here to have the same page.
std::unique_ptr<QPrinter> CreateReportDialog::pagePrinter() const
{
    std::unique_ptr<QPrinter> printer(new QPrinter(QPrinter::HighResolution));
    printer->setOutputFormat(QPrinter::PdfFormat);
    // No current item gives 0, which is A4.
    const auto paper = static_cast<QPageSize::PageSizeId>(_ui->comboBoxPaperSize->currentData().toInt());
    printer->setPageLayout(QPageLayout(QPageSize(paper),
                                       isDataAnalysis() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                       QMarginsF()));
    return printer;
}

// Replaces m_document with a newly built one and returns whether that worked. dataAnalysis must
// match the radio buttons, because pagePrinter() reads the orientation from them and not from the
// argument.
bool CreateReportDialog::buildReport(bool dataAnalysis)
{
    WaitCursor wait;
    // The old document goes first, so after a failed build m_document is null and printing or
    // writing refuses, rather than putting out the earlier report.
    delete m_document;
    m_document = nullptr;

    CoreRT::Report::Template tmpl;
    tmpl.setCompanyName(_ui->lineEditCompanyName->text().toStdWString());
    tmpl.setOperatorName(_ui->lineEditOperator->text().toStdWString());
    tmpl.setProjectName(_ui->lineEditProjectName->text().toStdWString());
    tmpl.setLocation(_ui->lineEditSurveyLocation->text().toStdWString());
    tmpl.setSurveyNote(_ui->plainTextEditSurveyNote->toPlainText().toStdWString());
    tmpl.setDate(_ui->dateTimeEdit->text().toStdWString());
    tmpl.setTitle(editionTitle().toStdWString());
    tmpl.setSurveySynopsis(editionSynopsis().toStdWString());
    tmpl.setDisclaimer(disclaimerText().toStdWString());
    tmpl.setSystemName(editionSystemName().toStdWString());
    tmpl.setScale(_ui->comboBoxScale->currentData().toInt());
    tmpl.setEnablePrintDateTime(_ui->checkBoxPrintDateTime->isChecked());

    // The template takes the paper in metres.
    const std::unique_ptr<QPrinter> printer = pagePrinter();
    // Full page in its orientation: A4 gives 210 x 297 mm, thus 0.21 x 0.297 m, and in landscape
    // 0.297 x 0.21 m.
    const QSizeF paper = printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
    tmpl.setPageWidth(paper.width() * 0.001);
    tmpl.setPageHeight(paper.height() * 0.001);

    // The pictures are the template's to lend until a build takes them.
    std::list<std::unique_ptr<CoreRT::Report::ImageElement>> pictures;
    // Puts the picture under the list's ownership and hands the same raw pointer on to the
    // template's setter.
    const auto keep = [&pictures](CoreRT::Report::ImageElement* picture) {
        pictures.emplace_back(picture);
        return picture;
    };
    const QString systemPicture = editionSystemPicture();
    tmpl.setSystemImage(keep(reportPicture(systemPicture.isEmpty() ? QImage() : QImage(systemPicture))));
    const QPixmap* logo = _logoLabel->pixmap();
    tmpl.setLogoImage(keep(reportPicture(logo ? logo->toImage() : QImage())));
    if (!dataAnalysis) {
        for (int row = 0; row < _figures->rowCount(); ++row) {
            const QStandardItem* item = _figures->item(row);
            const QImage figure(item->data(kFigurePathRole).toString());
            // A file that was moved, deleted or is no readable image since it was added is left
            // out, with its caption, and the build goes on.
            if (figure.isNull())
                continue;
            tmpl.addFigure(keep(reportPicture(figure)), item->data(kFigureCaptionRole).toString().toStdWString());
        }
    }

    // The maps are drawn into the back buffer of a hidden surface that
    // shares the views' context. Its native window is sized too: the back
    // buffer is the window's.
    QGLWidget* shared = QtFwk::GLGraphicsView::getSharedGLWidget();
    std::unique_ptr<QGLWidget> surface(
        new QGLWidget(shared ? shared->format() : QGLFormat::defaultFormat(), this, shared, Qt::Window));
    surface->setAttribute(Qt::WA_DontShowOnScreen);
    surface->resize(kSurfaceSize, kSurfaceSize);
    // winId() forces the native window into being; before that windowHandle() may be null and
    // there would be nothing to resize.
    surface->winId();
    if (surface->windowHandle())
        surface->windowHandle()->resize(kSurfaceSize, kSurfaceSize);
    bool built = false;
    // Without a usable context nothing is drawn, built stays false and the caller shows its error
    // message.
    if (surface->isValid()) {
        surface->makeCurrent();
        if (dataAnalysis) {
            CoreRT::Report::MapsBuilder builder;
            built = builder.build(m_project, &tmpl, kSurfaceSize, kSurfaceSize);
            // The builder ends with this block, while the document lives on in m_document and is
            // deleted by the dialog.
            m_document = built ? builder.document() : nullptr;
        } else {
            CoreRT::Report::Builder builder;
            built = builder.build(m_project, &tmpl, kSurfaceSize, kSurfaceSize);
            m_document = built ? builder.document() : nullptr;
        }
        surface->doneCurrent();
    }
    surface.reset();
    // After a failed build the list deletes the pictures as it goes out of scope. After a good one
    // that would leave the document with dangling pointers, so each is let go without being
    // deleted.
    if (built)
        for (auto& picture : pictures)
            picture.release();  // the document's now
    return built && m_document;
}

// Picks the creator by the radio buttons, so the document must have been built with the same
// choice. Returns false when there is no document.
bool CreateReportDialog::printReport(QPrinter* printer)
{
    if (!m_document)
        return false;
    if (isDataAnalysis())
        return CoreRT::Report::MapsCreator(*m_document).print(printer);
    return CoreRT::Report::Creator(m_document).print(printer);
}

// The slot for the preview's paintRequested signal, which has no use for the result.
void CreateReportDialog::printDocument(QPrinter* printer) { printReport(printer); }

bool CreateReportDialog::writeDocument(const QString& fileName, QPrinter* printer)
{
    if (!m_document)
        return false;
    // The page size goes over in points: A4 in portrait is 595 x 842.
    const QSizeF page = printer->pageLayout().fullRect(QPageLayout::Point).size();
    if (isDataAnalysis())
        return CoreRT::Report::MapsCreator(*m_document).write(fileName, page);
    return CoreRT::Report::Creator(m_document).write(fileName, page);
}

void CreateReportDialog::on_pushButtonSave_clicked()
{
    // Saved before building, so the entries are kept even when the report fails.
    saveSettings();
    const bool dataAnalysis = isDataAnalysis();
    if (!(dataAnalysis ? buildDataAnalysisReport() : buildSurveyReport())) {
        QMessageBox::critical(this, tr("Error"), tr("Unable to build the report."), QMessageBox::Ok);
        return;
    }
    const QString type = _ui->comboBoxOutputType->currentData().toString();
    // For a project named Site the file is Reports/Site.pdf or Reports/Site_maps.pdf, and in HTML
    // Reports/html/Site.html or Reports/html_maps/Site_maps.html. The two types thus never
    // overwrite each other, but saving the same type again uses the same name.
    QString folder = QString::fromStdWString(m_project->folder()) + "/Reports";
    if (type == "html")
        folder += dataAnalysis ? "/html_maps" : "/html";
    if (!QDir().mkpath(folder)) {
        QMessageBox::critical(this, tr("Error"), tr("Unable to create reports folder."), QMessageBox::Ok);
        return;
    }
    const QString fileName =
        folder + "/" + QString::fromStdWString(m_project->name()) + (dataAnalysis ? "_maps." : ".") + type;

    bool written = false;
    {
        // The block ends the wait cursor before a message box opens.
        WaitCursor wait;
        const std::unique_ptr<QPrinter> printer = pagePrinter();
        printer->setOutputFileName(fileName);
        const QString suffix = QFileInfo(fileName).suffix();
        if (suffix.compare("pdf", Qt::CaseInsensitive) == 0)
            written = printReport(printer.get());
        else if (suffix.compare("html", Qt::CaseInsensitive) == 0)
            written = writeDocument(fileName, printer.get());
    }
    if (!written) {
        QMessageBox::critical(this, tr("Error"), tr("Unable to write the report in %1.").arg(folder), QMessageBox::Ok);
        return;
    }
    QMessageBox::information(this, tr("Done"),
                             dataAnalysis ? tr("Data Analysis Report saved correctly in %1").arg(folder)
                                          : tr("Report saved correctly in %1").arg(folder));
}

void CreateReportDialog::on_pushButtonPreview_clicked()
{
    const bool dataAnalysis = isDataAnalysis();
    // The survey report's preview is refused from kPreviewTargetLimit targets on, before anything
    // is built. Data analysis has no such limit, and neither has saving.
    if (!dataAnalysis && CoreRT::TargetManager::targets().size() >= static_cast<size_t>(kPreviewTargetLimit)) {
        QMessageBox::critical(this, tr("Insufficient Memory"), tr("Not enough memory to show the report preview."),
                              QMessageBox::Ok);
        return;
    }
    if (!(dataAnalysis ? buildDataAnalysisReport() : buildSurveyReport())) {
        QMessageBox::critical(this, tr("Error"), tr("Unable to build the report."), QMessageBox::Ok);
        return;
    }
    // Declared before the preview, so it is destroyed after it: the preview dialog keeps using
    // this printer for as long as it lives.
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPrintPreviewDialog> preview;
    {
        WaitCursor wait;
        printer = pagePrinter();
        preview.reset(new QPrintPreviewDialog(printer.get(), this, Qt::Window));
        preview->setWindowTitle(tr("Preview Document"));
        restrictPreview(preview.get());
        // The preview asks for its pages through this signal, possibly several times. Each request
        // prints the document already built and does not build it again.
        connect(preview.get(), &QPrintPreviewDialog::paintRequested, this, &CreateReportDialog::printDocument);
    }
    preview->exec();
}

// Takes the page setup, orientation and print buttons out of Qt's preview dialog, because the
// document was laid out for one fixed page.
void CreateReportDialog::restrictPreview(QPrintPreviewDialog* preview)
{
    if (!preview)
        return;
    QToolBar* toolBar = preview->findChild<QToolBar*>();
    if (toolBar)
        toolBar->setIconSize(QSize(48, 48));
    // The actions are recognised by their text, so the words are translated in Qt's own context to
    // match whatever language the dialog shows.
    const QStringList refused = {QCoreApplication::translate("QPrintPreviewDialog", "Portrait"),
                                 QCoreApplication::translate("QPrintPreviewDialog", "Landscape"),
                                 QCoreApplication::translate("QPrintPreviewDialog", "Page setup"),
                                 QCoreApplication::translate("QPrintPreviewDialog", "Print")};
    // Disabled first: taking an action off the tool bar deletes its button.
    std::vector<QAction*> removed;
    for (QToolButton* button : preview->findChildren<QToolButton*>()) {
        QAction* action = button->defaultAction();
        // Buttons without a default action, and those whose text is not listed, stay as they are.
        if (!action || !refused.contains(action->text()))
            continue;
        button->setEnabled(false);
        action->setEnabled(false);
        removed.push_back(action);
    }
    if (toolBar)
        for (QAction* action : removed)
            toolBar->removeAction(action);
}

}  // namespace Scandor
