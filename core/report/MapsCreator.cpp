/*
 * Lays out a Document as a Qt text document and prints it or writes it to a file. print() and
 * write() set the page size first, because build() derives picture sizes and page numbers from it,
 * and they produce output only when build() succeeds. build() places a cover, then a new page with
 * header, image and footer for each readable picture. The insert methods share one cursor and
 * leave it at the document's end, so they must run in page order. The Document is borrowed and
 * must outlive this object, while the text document is owned.
 */
#include <CoreRT/Report/MapsCreator.h>

#include "ReportOutput.h"

#include <CoreRT/Application.h>
#include <CoreRT/Distance.h>
#include <CoreRT/DistanceValue.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/Report/Document.h>
#include <CoreRT/Report/Header.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/Report/Map.h>
#include <CoreRT/Report/Survey.h>

#include <Framework/OpenGL/Image.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QPrinter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace CoreRT {
namespace Report {

namespace {

const char kMapsRule[] = "<hr size=4 align=center width=100%>";
// The header table's cell padding and border around the logo, in points.
constexpr double kLogoCellInset = 4.0;

QString mapsCreatorText(const char* text)
{
    return QCoreApplication::translate("CoreRT::Report::MapsCreator", text);
}

QTextBlockFormat mapsBlock(Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    format.setLeftMargin(0);
    format.setRightMargin(0);
    format.setTopMargin(0);
    format.setBottomMargin(0);
    return format;
}

QTextTableFormat mapsTable(Qt::Alignment alignment, double margin)
{
    QTextTableFormat format;
    format.setAlignment(alignment);
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setMargin(margin);
    return format;
}

}  // namespace

MapsCreator::MapsCreator(Document& document) : _document(&document), _textDocument(new QTextDocument) {}

MapsCreator::~MapsCreator()
{
    delete _textDocument;
}

bool MapsCreator::print(QPrinter* printer)
{
    if (!printer)
        return false;
    // With full page on, the origin is the paper's edge, so the page size comes from the paper
    // rectangle and the margins come from the root frame set in build().
    printer->setFullPage(true);
    _textDocument->setPageSize(printer->paperRect(QPrinter::Point).size());
    _fontScale = 1.0;
    return build() && printReportDocument(*_textDocument, *printer);
}

bool MapsCreator::write(const QString& path, const QSizeF& pageSize)
{
    _textDocument->setPageSize(pageSize);
    _fontScale = 1.0;
    if (!build())
        return false;
    const QFileInfo info(path);
    // HTML goes through saveToHtml(), which takes folder and file name apart; other suffixes pass
    // the path on whole.
    if (isHtmlSuffix(info.suffix()))
        return saveToHtml(info.absolutePath(), info.fileName());
    return writeReportDocument(*_textDocument, path, {});
}

// Without a header it returns false before adding anything; without a survey, only after the cover
// is in. A survey with no pictures still succeeds and gives a cover alone. The text document is
// not cleared here, so it must start empty.
bool MapsCreator::build()
{
    if (!_document || !_document->header())
        return false;
    QTextFrameFormat root = _textDocument->rootFrame()->frameFormat();
    root.setTopMargin(6);
    root.setBottomMargin(6);
    root.setLeftMargin(30);
    root.setRightMargin(30);
    _textDocument->rootFrame()->setFrameFormat(root);
    QTextCursor cursor(_textDocument);
    Header& header = *_document->header();
    insertCover(cursor, header);
    Survey* survey = _document->survey();
    if (!survey)
        return false;
    const QSizeF page = _textDocument->pageSize();
    // The picture shares its page with the header and footer, so it is offered less than the whole
    // frame. A 595 by 842 page leaves 595 - 60 - 40 = 495 wide and 842 - 12 - 120 = 710 high.
    const double usableWidth = page.width() - root.leftMargin() - root.rightMargin() - 40;
    const double usableHeight = page.height() - root.topMargin() - root.bottomMargin() - 120;
    for (const Map* map : survey->maps()) {
        const int parts = static_cast<int>(map->images().size());
        int part = 0;
        for (ImageElement* picture : map->images()) {
            // Counted before the check below, so the numbering keeps gaps: if the second of three
            // pictures is unreadable, the pages say 1/3 and 3/3.
            ++part;
            // A picture that could not be read back has no page.
            if (!picture || reportImage(picture, true).isNull())
                continue;
            QTextBlockFormat pageBreak = mapsBlock(Qt::AlignLeft);
            pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(pageBreak);
            insertHeader(cursor, header, survey, static_cast<int>(map->swathId()), static_cast<int>(map->channelId()),
                         picture->box(), part, parts);
            insertImage(cursor, picture, usableWidth, usableHeight, false, true, false);
            insertFooter(cursor, header);
        }
    }
    return true;
}

void MapsCreator::insertCover(QTextCursor& cursor, Header& header)
{
    QTextCharFormat title;
    title.setFont(QFont("Verdana", static_cast<int>(18 * _fontScale), QFont::Bold));
    QTextCharFormat normal;
    normal.setFont(QFont("Verdana", static_cast<int>(14 * _fontScale)));
    QTextCharFormat small;
    small.setFont(QFont("Verdana", static_cast<int>(10 * _fontScale)));

    QTextTableFormat format = mapsTable(Qt::AlignHCenter | Qt::AlignVCenter, 20);
    format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 100)});
    // From the top, the rows hold logo and company, project name, report kind, nothing, and the
    // title.
    QTextTable* table = cursor.insertTable(5, 1, format);
    const double pageHeight = _textDocument->pageSize().height();

    QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
    cell.setBlockFormat(mapsBlock(Qt::AlignLeft | Qt::AlignTop));
    const QImage logo = reportImage(header.logoImage(), true);
    // Skipping a null logo also avoids dividing by its zero height. The company name is written
    // either way.
    if (!logo.isNull()) {
        // The image format finds the picture by this resource name, so the two must agree;
        // saveToHtml() passes the same name.
        _textDocument->addResource(QTextDocument::ImageResource, QUrl("logo.png"), logo);
        QTextImageFormat image;
        image.setName("logo.png");
        image.setHeight(80);
        // The width follows the logo's shape: 200 by 100 pixels becomes 160 by 80.
        image.setWidth(80.0 * logo.width() / logo.height());
        cell.insertImage(image);
    }
    cell.insertText("\n\n" + QString::fromStdWString(header.companyName()), normal);

    QTextTableCell projectCell = table->cellAt(1, 0);
    QTextTableCellFormat padding = projectCell.format().toTableCellFormat();
    // Padding scales with the page: at a height of 842 it is 84 above and below the project name,
    // then 42 above and 126 below the report kind.
    padding.setTopPadding(static_cast<int>(pageHeight / 10));
    padding.setBottomPadding(static_cast<int>(pageHeight / 10));
    projectCell.setFormat(padding);
    cell = projectCell.firstCursorPosition();
    cell.setBlockFormat(mapsBlock(Qt::AlignHCenter | Qt::AlignVCenter));
    cell.insertText(QString::fromStdWString(header.projectName()), title);

    QTextTableCell kindCell = table->cellAt(2, 0);
    padding = kindCell.format().toTableCellFormat();
    const int twentieth = static_cast<int>(pageHeight / 20);
    padding.setTopPadding(twentieth);
    padding.setBottomPadding(3 * twentieth);
    kindCell.setFormat(padding);
    cell = kindCell.firstCursorPosition();
    cell.setBlockFormat(mapsBlock(Qt::AlignHCenter));
    cell.insertText(mapsCreatorText("DATA ANALYSIS REPORT"), normal);

    cell = table->cellAt(4, 0).firstCursorPosition();
    cell.setBlockFormat(mapsBlock(Qt::AlignHCenter | Qt::AlignBottom));
    cell.insertText(QString::fromStdWString(header.title()), small);

    // insertTable() leaves the cursor in the first cell. Moving to the end takes it out, so the
    // next page does not land inside the table.
    cursor.movePosition(QTextCursor::End);
}

// The survey may be null: the date is then left out and the swath total is 0.
void MapsCreator::insertHeader(QTextCursor& cursor, Header& header, Survey* survey, int swathId, int channelId,
                               const glm::box3& box, int part, int parts)
{
    QTextCharFormat bold;
    bold.setFont(QFont("Verdana", static_cast<int>(9 * _fontScale), QFont::Bold));
    QTextCharFormat normal;
    const QFont normalFont("Verdana", static_cast<int>(6 * _fontScale));
    normal.setFont(normalFont);

    QTextTableFormat format = mapsTable(Qt::AlignHCenter | Qt::AlignTop, 0);
    format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 10),
                                      QTextLength(QTextLength::PercentageLength, 20),
                                      QTextLength(QTextLength::PercentageLength, 40),
                                      QTextLength(QTextLength::PercentageLength, 30)});
    QTextTable* table = cursor.insertTable(1, 4, format);

    const Distance unit = Application::_sharedThis ? Application::_sharedThis->localeSettings().distanceUnits()
                                                   : Distance::meters();
    const QString symbol = QString::fromStdString(unit.symbol());
    // The box limits are taken as metres and shown in the locale's unit, with two decimals.
    const QString from =
        QString::number(DistanceValue(box.min.x, Distance::meters()).convertTo(unit).value(), 'f', 2) + symbol;
    const QString to =
        QString::number(DistanceValue(box.max.x, Distance::meters()).convertTo(unit).value(), 'f', 2) + symbol;

    QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
    cell.setBlockFormat(mapsBlock(Qt::AlignLeft | Qt::AlignTop));
    const QImage logo = reportImage(header.logoImage(), true);
    if (!logo.isNull()) {
        // The counter is shared with insertImage(), so these numbered resources never reuse a
        // name: with a logo, the first picture page uses image1.png for it and image2.png for the
        // picture.
        const QString name = QString("image%1.png").arg(++_pictureCount);
        _textDocument->addResource(QTextDocument::ImageResource, QUrl(name), logo);
        QTextImageFormat image;
        image.setName(name);
        // Three lines high, but no wider than its column: a wide logo would
        // run over the header lines beside it.
        double height = 3.0 * QFontMetrics(normalFont).height();
        double width = height * logo.width() / logo.height();
        const QTextFrameFormat root = _textDocument->rootFrame()->frameFormat();
        // The column is 10 percent of the frame, less the inset on both sides: 0.1 * (595 - 60) -
        // 8 = 45.5. A logo of 120 by 30 then shrinks to 45.5 by about 11.4. On a page so narrow
        // that this is not positive, the limit is skipped.
        const double column =
            0.1 * (_textDocument->pageSize().width() - root.leftMargin() - root.rightMargin()) - 2.0 * kLogoCellInset;
        if (column > 0.0 && width > column) {
            // The height goes first because it needs the width from before the limit.
            height *= column / width;
            width = column;
        }
        image.setHeight(height);
        image.setWidth(width);
        cell.insertImage(image);
    }

    cell = table->cellAt(0, 1).firstCursorPosition();
    cell.setBlockFormat(mapsBlock(Qt::AlignLeft | Qt::AlignVCenter));
    QString facts = QString::fromStdWString(header.companyName()) + "\n";
    if (!header.operatorName().empty())
        facts += QString::fromStdWString(header.operatorName()) + "\n";
    // The stored seconds are read as UTC and the day is taken in local time, so near midnight it
    // can differ from the UTC date.
    if (survey && survey->startAcquisitionDate() > 0)
        facts += QLocale::system().toString(
            QDateTime::fromSecsSinceEpoch(survey->startAcquisitionDate(), Qt::UTC).toLocalTime().date(),
            QLocale::ShortFormat);
    cell.insertText(facts, normal);

    cell = table->cellAt(0, 2).firstCursorPosition();
    cell.setBlockFormat(mapsBlock(Qt::AlignHCenter | Qt::AlignVCenter));
    cell.insertText(QString::fromStdWString(header.projectName()), bold);
    cell.insertText("\n", normal);
    cell.insertText(QString::fromStdWString(header.location()), normal);

    cell = table->cellAt(0, 3).firstCursorPosition();
    cell.setBlockFormat(mapsBlock(Qt::AlignRight | Qt::AlignVCenter));
    // Channel id 1 is labelled shallow, any other id deep.
    const QString depth = channelId == 1 ? mapsCreatorText("Shallow") : mapsCreatorText("Deep");
    // arg() fills the lowest numbered marker left, so the calls must follow the marker order.
    // Swath 2 of 5, channel 1, part 1 of 3 reads "Swath 2/5", then "Shallow Channel Part 1/3",
    // then the range.
    cell.insertText(mapsCreatorText("Swath %1/%2\n%3 Channel Part %4/%5\n[%6;%7]")
                        .arg(swathId)
                        .arg(survey ? survey->numberOfSwaths() : 0)
                        .arg(depth)
                        .arg(part)
                        .arg(parts)
                        .arg(from)
                        .arg(to),
                    normal);

    // The cursor has to leave the table first, so that the rule goes below it.
    cursor.movePosition(QTextCursor::End);
    cursor.insertHtml(kMapsRule);
}

// With mirror, the picture is flipped top to bottom and red and blue are swapped. Without fit, its
// pixel size is used as the layout size. An unreadable picture adds nothing.
void MapsCreator::insertImage(QTextCursor& cursor, ImageElement* element, double maxWidth, double maxHeight,
                              bool mirror, bool fit, bool border)
{
    QImage picture = reportImage(element, true);
    if (picture.isNull())
        return;
    if (mirror)
        picture = picture.mirrored(false, true).rgbSwapped();
    const QString name = QString("image%1.png").arg(++_pictureCount);
    _textDocument->addResource(QTextDocument::ImageResource, QUrl(name), picture);

    const double w = picture.width();
    const double h = picture.height();
    double width = w;
    double height = h;
    if (fit) {
        // The side with the larger ratio to its limit decides. In an area of 495 by 710, 800 by
        // 400 pixels compares 0.56 with 1.62 and becomes 495 by 247.5, while 400 by 800 becomes
        // 355 by 710. Small pictures are enlarged too.
        if (h / maxHeight < w / maxWidth) {
            width = maxWidth;
            height = maxWidth * h / w;
        } else {
            height = maxHeight;
            width = maxHeight * w / h;
        }
    }
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(width);
    image.setHeight(height);

    const QTextFrameFormat root = _textDocument->rootFrame()->frameFormat();
    QTextFrameFormat frame;
    frame.setBorder(border ? 1 : 0);
    frame.setMargin(0);
    frame.setPadding(0);
    frame.setWidth(QTextLength(QTextLength::FixedLength, width));
    frame.setPosition(QTextFrameFormat::InFlow);
    // Centres the frame on the page, less the root margin it already sits inside: (595 - 495) / 2
    // - 30 = 20.
    frame.setLeftMargin((_textDocument->pageSize().width() - width) / 2 - root.leftMargin());
    QTextFrame* inserted = cursor.insertFrame(frame);
    QTextCursor inside = inserted->firstCursorPosition();
    inside.insertImage(image);
    // The caller's cursor must end up outside the frame, or the footer would be inserted into it.
    cursor = inserted->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
    cursor.movePosition(QTextCursor::End);
}

void MapsCreator::insertFooter(QTextCursor& cursor, Header& header)
{
    cursor.insertHtml(kMapsRule);
    QTextCharFormat small;
    small.setFont(QFont("Verdana", static_cast<int>(5 * _fontScale)));
    cursor.insertBlock(mapsBlock(Qt::AlignHCenter | Qt::AlignVCenter));
    // Pages are added in order, so the count so far is this page's number, and it must be read
    // before later pages exist. With a cover of one page, the first picture page shows 2.
    const int pages = _textDocument->pageCount();
    cursor.insertText(QString::fromStdWString(header.disclaimer()), small);
    cursor.insertBlock(mapsBlock(Qt::AlignRight));
    cursor.insertText(QString::number(pages), small);
}

bool MapsCreator::saveToHtml(const QString& folder, const QString& fileName)
{
    return saveReportHtml(*_textDocument, {"logo.png"}, folder, fileName);
}

}  // namespace Report
}  // namespace CoreRT
