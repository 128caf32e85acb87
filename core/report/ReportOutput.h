// What the survey and data-analysis report writers share: their pictures as
// toolkit images, printing with a check of the result, and the HTML with
// its pictures beside it.
#pragma once

#include <CoreRT/Report/ImageElement.h>

#include <Framework/OpenGL/Image.h>

#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace CoreRT {
namespace Report {

// The raw pixels of an element (rows packed): 4 channels as ARGB32, 3 as
// RGB888. Null without pixels, for another channel count or, unless
// `decode`, for an encoded picture, which is otherwise decoded.
inline QImage reportImage(const ImageElement* element, bool decode)
{
    const OpenGL::Image* image = element ? element->image() : nullptr;
    if (!image || image->isEmpty())
        return QImage();
    if (image->isCompressed())
        return decode ? QImage::fromData(image->pixels(), static_cast<int>(image->byteCount())) : QImage();
    const int channels = image->numChannels();
    if (channels != 3 && channels != 4)
        return QImage();
    const QImage::Format format = channels == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB888;
    return QImage(image->pixels(), image->width(), image->height(), image->width() * channels, format).copy();
}

inline bool isHtmlSuffix(const QString& suffix)
{
    return suffix.compare("html", Qt::CaseInsensitive) == 0 || suffix.compare("htm", Qt::CaseInsensitive) == 0;
}

// Prints the laid-out document. False when the printer failed: a PDF
// printer whose file cannot be opened prints nothing and says nothing, so
// the file is looked at.
inline bool printReportDocument(QTextDocument& document, QPrinter& printer)
{
    document.print(&printer);
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QFileInfo file(printer.outputFileName());
        return file.exists() && file.size() > 0;
    }
    return true;
}

// Writes the pictures `fixedNames` and "image1.png", "image2.png", ... (up
// to the first missing one) of the document into the folder, then the
// document as HTML referring to them. False when any file failed.
inline bool saveReportHtml(const QTextDocument& document, const QStringList& fixedNames, const QString& folder,
                           const QString& fileName)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    bool written = true;
    for (const QString& name : fixedNames) {
        const QImage image = document.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        if (!image.isNull())
            written = image.save(folder + "/" + name) && written;
    }
    for (int n = 1;; ++n) {
        const QString name = QString("image%1.png").arg(n);
        const QVariant stored = document.resource(QTextDocument::ImageResource, QUrl(name));
        QImage image;
        if (stored.userType() == QMetaType::QImage)
            image = stored.value<QImage>();
        else if (stored.isValid())
            image = QImage::fromData(stored.toByteArray());
        if (image.isNull())
            break;
        written = image.save(folder + "/" + name) && written;
    }
    QTextDocumentWriter writer(folder + "/" + fileName, "HTML");
    return writer.write(copy.get()) && written;
}

// HTML with its pictures for an "html" or "htm" suffix (any case); any
// other suffix is the rich-text writer's format.
inline bool writeReportDocument(QTextDocument& document, const QString& path, const QStringList& fixedNames)
{
    const QFileInfo info(path);
    if (isHtmlSuffix(info.suffix()))
        return saveReportHtml(document, fixedNames, info.absolutePath(), info.fileName());
    QTextDocumentWriter writer(path, info.suffix().toLatin1());
    return writer.write(&document);
}

}  // namespace Report
}  // namespace CoreRT
