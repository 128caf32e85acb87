#pragma once
// The address search ("Select Workspace Location"): the operator types an
// address, the web geocoding service answers with places in XML, and the
// chosen place goes back to the layers panel as a GeocodingResult.
//
// The service is reached over HTTPS only, with the certificate checks of the
// network layer (never ignored). Its endpoint and key are settings of the
// application:
//   "Geocoding/Endpoint"  scheme and host, e.g. "https://maps.googleapis.com"
//                         (requests go to its path "/maps/api/geocode/xml")
//   "Geocoding/Key"       the key of this installation (none is built in)
//   "Geocoding/TimeoutMs" transfer time-out of every request (15000 unless set)
// The constructor probes the service and returns when the probe has
// finished; an unreachable service leaves the search disabled. The key is
// sent with every request and never logged. When searches overlap, only the
// reply to the newest one counts.

#include "GeocodingResult.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QUrl>

#include <memory>

class QDomDocument;
class QDomNode;
class QModelIndex;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace Ui {
class GeocodingDialog;
}

namespace Scandor {

class GeocodingDialog : public QDialog {
    Q_OBJECT
public:
    enum Status {
        StatusOk = 0,
        StatusZeroResults = 1,
        StatusOverQueryLimit = 2,
        StatusRequestDenied = 3,
        StatusInvalidRequest = 4,
        StatusUnknownError = 5
    };

    // The place items carry their location and viewport under these roles.
    static constexpr int LocationRole = Qt::UserRole + 1;
    static constexpr int ViewportRole = Qt::UserRole + 2;

    explicit GeocodingDialog(QWidget* parent);
    ~GeocodingDialog() override;

    // The first selected place (valid), or a default record.
    GeocodingResult selectedResult() const;

    static Status parseReply(const QDomDocument& reply, QList<GeocodingResult>& results);
    static Status parseStatus(const QDomDocument& reply);
    static void parseResults(const QDomDocument& reply, QList<GeocodingResult>& results);
    static GeocodingResult parseResult(const QDomNode& result);

private slots:
    void internetAvailable(QNetworkReply* reply);
    void requestReceived(QNetworkReply* reply);
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_toolButtonFindLocation_clicked();
    void on_lineEditFind_returnPressed();
    void on_listView_clicked(const QModelIndex& index);

private:
    void checkServiceAvailable();
    void sendRequest(const QString& address);
    QNetworkRequest buildRequest(const QString& address) const;

    std::unique_ptr<Ui::GeocodingDialog> _ui;
    QNetworkAccessManager* _searchManager = nullptr;
    QPointer<QNetworkReply> _newestSearch;
};

}  // namespace Scandor
