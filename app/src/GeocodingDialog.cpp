/*
 * Turns a typed address into a place by asking the geocoding service and reading its XML answer. A
 * blocking probe in the constructor decides whether the search is enabled; later searches run
 * asynchronously and end in requestReceived, which parses the reply into a fresh list model. The
 * model's items carry the coordinates, and selectedResult rebuilds the place from the selected
 * item. _newestSearch ties the two halves together by telling the awaited reply from overtaken
 * ones.
 */
#include "GeocodingDialog.h"
#include "ui_GeocodingDialog.h"

#include <QApplication>
#include <QCursor>
#include <QDomDocument>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QStandardItemModel>

namespace Scandor {

namespace {

const char* const kGeocodingPath = "/maps/api/geocode/xml";
// A fixed address lets the probe send the same kind of request as a real search.
const char* const kProbeAddress = "Rome";
const int kDefaultTransferTimeoutMs = 15000;

// The first child element of each name in turn; a null element when one is missing.
QDomElement geocodingChild(const QDomNode& node, std::initializer_list<const char*> path)
{
    // A node that is no element, or a missing step, ends as a null element, whose text() is empty.
    // Callers therefore need no check of their own.
    QDomElement element = node.toElement();
    for (const char* name : path) {
        if (element.isNull())
            break;
        element = element.firstChildElement(name);
    }
    return element;
}

// Missing or unreadable text becomes 0.0, which cannot be told from a real zero coordinate.
double geocodingNumber(const QDomNode& node, std::initializer_list<const char*> path)
{
    bool ok = false;
    const double value = geocodingChild(node, path).text().toDouble(&ok);  // always "." as separator
    return ok ? value : 0.0;
}

}  // namespace

// Given to the constructor, the flags keep the dialog a window of its own;
// setWindowFlags would make it a child of the parent.
GeocodingDialog::GeocodingDialog(QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint), _ui(new Ui::GeocodingDialog)
{
    _ui->setupUi(this);
    _ui->progressBarWaiting->hide();
    // _searchManager is still null while the probe waits. The wait excludes user input, so no
    // click can reach sendRequest before the manager exists.
    checkServiceAvailable();
    _searchManager = new QNetworkAccessManager(this);
    connect(_searchManager, &QNetworkAccessManager::finished, this, &GeocodingDialog::requestReceived);
}

GeocodingDialog::~GeocodingDialog() = default;

QNetworkRequest GeocodingDialog::buildRequest(const QString& address) const
{
    const QSettings settings;
    QUrl url(settings.value("Geocoding/Endpoint").toString());
    url.setPath(kGeocodingPath);
    // Each value as UTF-8, percent-encoded in full, separators included.
    const QByteArray query = "address=" + QUrl::toPercentEncoding(address) + "&key=" +
                             QUrl::toPercentEncoding(settings.value("Geocoding/Key").toString());
    // StrictMode takes the query as already encoded. The address "A&B 1" arrives as "A%26B%201",
    // so its "&" does not start a new parameter.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    QNetworkRequest request(url);
    // Read anew for each request, like endpoint and key. A value of 0 turns the time-out off.
    request.setTransferTimeout(settings.value("Geocoding/TimeoutMs", kDefaultTransferTimeoutMs).toInt());
    return request;
}

void GeocodingDialog::checkServiceAvailable()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A manager of its own keeps the probe's reply out of requestReceived.
    auto probe = new QNetworkAccessManager(this);
    connect(probe, &QNetworkAccessManager::finished, this, &GeocodingDialog::internetAvailable);
    const QUrl endpoint(QSettings().value("Geocoding/Endpoint").toString());
    // An endpoint without a scheme fails here as well as one with plain http, and no request is
    // sent.
    if (endpoint.scheme() != "https" || endpoint.host().isEmpty()) {
        // No secure endpoint configured: nothing can be searched.
        _ui->labelMessage->show();
        _ui->frameLocation->setEnabled(false);
    } else {
        QNetworkReply* reply = probe->get(buildRequest(kProbeAddress));
        // A reply that has already finished would never quit the loop, so the wait is skipped for
        // it.
        if (reply->isRunning()) {
            QEventLoop wait;
            connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    QApplication::restoreOverrideCursor();
}

void GeocodingDialog::internetAvailable(QNetworkReply* reply)
{
    // Only the transfer counts. A reply that arrives intact but carries a status such as
    // REQUEST_DENIED still enables the search.
    const bool available = reply->error() == QNetworkReply::NoError;
    _ui->labelMessage->setVisible(!available);
    _ui->frameLocation->setEnabled(available);
    reply->deleteLater();
}

void GeocodingDialog::sendRequest(const QString& address)
{
    // Earlier transfers are not aborted; they run to their end and are dropped on arrival.
    _newestSearch = _searchManager->get(buildRequest(address));
}

void GeocodingDialog::requestReceived(QNetworkReply* reply)
{
    // Deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();
    // If B is sent while A is pending, A's reply returns here before the progress bar is hidden,
    // and the bar stays until B answers.
    if (reply != _newestSearch)
        return;  // an earlier search, overtaken by a newer one
    // A failed transfer lists nothing, whatever page came with it.
    QDomDocument document;
    if (reply->error() == QNetworkReply::NoError)
        document.setContent(reply->readAll());
    QList<GeocodingResult> results;
    // The status is not used: an empty document or any status but OK leaves the results empty, and
    // the old list gives way to an empty one.
    parseReply(document, results);
    // The view does not take ownership of its model, so the dialog is made the parent.
    auto model = new QStandardItemModel(this);
    for (const GeocodingResult& result : results) {
        auto item = new QStandardItem(result.formattedAddress);
        item->setData(result.location, LocationRole);
        item->setData(result.viewport, ViewportRole);
        model->appendRow(item);
    }
    _ui->listView->setModel(model);
    _ui->progressBarWaiting->hide();
    // A single match is taken without a click. The selection model has to be fetched after
    // setModel, which installs a new one.
    if (model->rowCount() == 1) {
        _ui->listView->selectionModel()->setCurrentIndex(model->index(0, 0), QItemSelectionModel::Select);
        if (selectedResult().valid)
            accept();
    }
}

GeocodingResult GeocodingDialog::selectedResult() const
{
    GeocodingResult result;
    QItemSelectionModel* selection = _ui->listView->selectionModel();
    // The view has no selection model until the first reply sets a model.
    if (!selection || selection->selectedIndexes().isEmpty())
        return result;
    const QModelIndex index = selection->selectedIndexes().first();
    result.formattedAddress = index.data(Qt::DisplayRole).toString();
    result.location = index.data(LocationRole).toPointF();
    result.viewport = index.data(ViewportRole).toRectF();
    result.valid = true;
    return result;
}

// Found places are appended, and only for StatusOk; otherwise the list stays as the caller passed
// it.
GeocodingDialog::Status GeocodingDialog::parseReply(const QDomDocument& reply, QList<GeocodingResult>& results)
{
    const Status status = parseStatus(reply);
    if (status == StatusOk)
        parseResults(reply, results);
    return status;
}

GeocodingDialog::Status GeocodingDialog::parseStatus(const QDomDocument& reply)
{
    const QDomNodeList statuses = reply.elementsByTagName("status");
    if (statuses.isEmpty())
        return StatusUnknownError;
    // The first status element in the document decides. The comparison is case-sensitive, and any
    // other text ends as StatusUnknownError.
    const QString text = statuses.at(0).toElement().text();
    if (text == "OK")
        return StatusOk;
    if (text == "ZERO_RESULTS")
        return StatusZeroResults;
    if (text == "OVER_QUERY_LIMIT")
        return StatusOverQueryLimit;
    if (text == "REQUEST_DENIED")
        return StatusRequestDenied;
    if (text == "INVALID_REQUEST")
        return StatusInvalidRequest;
    return StatusUnknownError;
}

void GeocodingDialog::parseResults(const QDomDocument& reply, QList<GeocodingResult>& results)
{
    const QDomNodeList found = reply.elementsByTagName("result");
    for (int k = 0; k < found.size(); ++k)
        results << parseResult(found.at(k));
}

GeocodingResult GeocodingDialog::parseResult(const QDomNode& result)
{
    GeocodingResult place;
    place.formattedAddress = geocodingChild(result, {"formatted_address"}).text();
    // x is the longitude and y the latitude: lng 12.5 and lat 41.9 give the point (12.5, 41.9).
    place.location = QPointF(geocodingNumber(result, {"geometry", "location", "lng"}),
                             geocodingNumber(result, {"geometry", "location", "lat"}));
    const double west = geocodingNumber(result, {"geometry", "viewport", "southwest", "lng"});
    const double south = geocodingNumber(result, {"geometry", "viewport", "southwest", "lat"});
    const double east = geocodingNumber(result, {"geometry", "viewport", "northeast", "lng"});
    const double north = geocodingNumber(result, {"geometry", "viewport", "northeast", "lat"});
    // The top edge is north, so the height is negative: west 12.3, south 41.8, east 12.7 and north
    // 42.0 give a width of 0.4 and a height of -0.2, with bottom() at 41.8. QRectF calls such a
    // rectangle invalid until it is normalized.
    place.viewport = QRectF(west, north, east - west, south - north);
    return place;
}

void GeocodingDialog::on_pushButtonOk_clicked()
{
    // Ok can still be enabled from an earlier list, so the selection is checked again here.
    if (_ui->listView->model() && selectedResult().valid)
        accept();
}

void GeocodingDialog::on_pushButtonCancel_clicked() { reject(); }

void GeocodingDialog::on_toolButtonFindLocation_clicked()
{
    // Shown before sending; requestReceived hides it when the newest reply is in.
    _ui->progressBarWaiting->show();
    sendRequest(_ui->lineEditFind->text());
}

void GeocodingDialog::on_lineEditFind_returnPressed() { on_toolButtonFindLocation_clicked(); }

void GeocodingDialog::on_listView_clicked(const QModelIndex&) { _ui->pushButtonOk->setEnabled(true); }

}  // namespace Scandor
