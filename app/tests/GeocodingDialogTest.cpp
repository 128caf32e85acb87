// The address search against a geocoding service of the test's own: HTTPS on
// 127.0.0.1 with a certificate made for the test and trusted only in this
// process's SSL configuration.
#include "GeocodingDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Scandor::GeocodingDialog;
using Scandor::GeocodingResult;

namespace {

// SetUp stores this in the settings, and the tests expect it unchanged at the end of the logged
// request targets. It holds only letters, digits and an underscore, which URL encoding leaves
// alone, so the comparison needs no decoding.
const char* const kKey = "TestKey_0123456789abcdefghijklmnopqrstu";  // 39 characters

// Client and test server share one thread, so a blocking wait would stall both; this keeps running
// the event loop until the condition holds or `ms` has passed. A condition that is true at the
// start returns before any event is processed, so callers must wait for something the old state
// doesn't already satisfy.
bool waitFor(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition met by the very last batch of events still
    // counts as success.
    return done();
}

// A self-signed certificate for 127.0.0.1 in `folder`.
bool makeCertificate(const QString& folder, const QString& name)
{
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                              "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", folder + "/" + name + ".key", "-out",
                              folder + "/" + name + ".crt"});
    // False when openssl cannot be started, runs longer than a minute or exits with an error; the
    // callers assert on it because the server cannot do without the two files.
    return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
}

// The parameters go x before y (lng, lat, west, south, east, north), while the XML wants latitude
// first, so the `arg` chain swaps each pair. Since each `arg` fills the lowest marker left in the
// string, `name` must not contain a percent sign followed by a digit. Twelve significant digits
// print -95.55 as exactly that, which lets the tests compare coordinates for equality.
QString placeXml(const QString& name, double lng, double lat, double west, double south, double east, double north)
{
    return QString("<result><type>locality</type><formatted_address>%1</formatted_address><geometry>"
                   "<location><lat>%2</lat><lng>%3</lng></location><viewport>"
                   "<southwest><lat>%4</lat><lng>%5</lng></southwest><northeast><lat>%6</lat><lng>%7</lng></northeast>"
                   "</viewport></geometry></result>")
        .arg(name)
        .arg(lat, 0, 'g', 12)
        .arg(lng, 0, 'g', 12)
        .arg(south, 0, 'g', 12)
        .arg(west, 0, 'g', 12)
        .arg(north, 0, 'g', 12)
        .arg(east, 0, 'g', 12);
}

// Status and results are pasted in without escaping, so callers pass text that is already valid
// XML. The conversion to UTF-8 has to agree with the encoding named in the XML header.
QByteArray replyXml(const QString& status, const QString& results = QString())
{
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse><status>" + status + "</status>" + results +
            "</GeocodeResponse>")
        .toUtf8();
}

// The fake service: answers by the address asked for, logs every request.
class GeocodingServer : public QTcpServer {
public:
    GeocodingServer(const QString& certificate, const QString& key)
    {
        QFile c(certificate), k(key);
        c.open(QIODevice::ReadOnly);
        k.open(QIODevice::ReadOnly);
        _certificate = QSslCertificate(c.readAll());
        _key = QSslKey(k.readAll(), QSsl::Rsa);
        // Port 0 lets the system pick a free port, so several servers can run side by side; the
        // real number is known only after this call, through serverPort().
        listen(QHostAddress::LocalHost, 0);
    }
    QStringList log;
    QSslCertificate certificate() const { return _certificate; }

protected:
    // Taking the descriptor here puts an encrypting socket in place of the plain one QTcpServer
    // would create. The socket is a child of the server and dies with it at the latest.
    void incomingConnection(qintptr descriptor) override
    {
        auto socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(_certificate);
        socket->setPrivateKey(_key);
        // Delivers decrypted bytes, possibly in several pieces, so they are collected per socket
        // until the blank line that ends the headers. A connection whose handshake fails never
        // gets this far and leaves no log entry.
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            QByteArray& pending = _pending[socket];
            pending += socket->readAll();
            if (!pending.contains("\r\n\r\n"))
                return;
            // The request line reads "GET /maps/... HTTP/1.1", so the second word is the target,
            // still percent-encoded as the client sent it.
            const QString target = QString::fromLatin1(pending.split(' ').value(1));
            // A later socket may get this one's address: nothing of this
            // request may be left for it.
            _pending.remove(socket);
            // Logged on arrival and before the answer, so a delayed reply doesn't change the order
            // or the count the tests look at. The log keeps the encoded form, while `answer` gets
            // the decoded address.
            log << target;
            answer(socket, QUrlQuery(QUrl(target).query()).queryItemValue("address", QUrl::FullyDecoded));
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    // The address selects the reply, and an unknown or empty one gets ZERO_RESULTS. With
    // "status:X" the reply carries status X together with a complete place, so a dialog that
    // looked only for results and ignored the status would wrongly list "Nowhere".
    void answer(QSslSocket* socket, const QString& address)
    {
        int code = 200;
        int delay = 0;
        QByteArray body;
        if (address == "Rome")
            body = replyXml("OK", placeXml("Rome, Italy", 12.5, 41.9, 12.2, 41.6, 12.8, 42.1));
        else if (address == "one")
            body = replyXml("OK", placeXml("Dover, UK", 1.3, 51.1, 1.0, 50.0, 1.5, 50.5));
        else if (address == "two" || address == "slow" || address == "fast") {
            // Both searches return the same two places, so the "old " prefix is what shows whether
            // a late "slow" reply has replaced the "fast" one.
            const QString tag = address == "slow" ? "old " : "";
            body = replyXml("OK", placeXml(tag + "Paris, France", 2.35, 48.86, 2.2, 48.8, 2.5, 48.9) +
                                      placeXml(tag + "Paris, TX, USA", -95.55, 33.66, -95.6, 33.6, -95.5, 33.7));
            delay = address == "slow" ? 600 : 0;
        } else if (address.startsWith("status:"))
            body = replyXml(address.mid(7), placeXml("Nowhere", 1, 1, 0, 0, 2, 2));
        else if (address == "not xml")
            body = "this is not a document";
        else if (address == "failed") {
            code = 500;  // a failure page that would otherwise parse as one place
            body = replyXml("OK", placeXml("Error page", 1, 1, 0, 0, 2, 2));
        } else if (address == "partial")
            body = replyXml("OK", "<result><formatted_address>Somewhere \xc3\xa8</formatted_address></result>");
        else
            body = replyXml("ZERO_RESULTS");
        // Content-Length counts the bytes of the encoded body, not its characters: the accented
        // letter in the "partial" reply counts as two.
        const QByteArray response = "HTTP/1.1 " + QByteArray::number(code) +
                                    (code == 200 ? " OK" : " Internal Server Error") +
                                    "\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
                                    QByteArray::number(body.size()) + "\r\n\r\n" + body;
        // The client may drop the connection before the timer fires, and the socket then deletes
        // itself; the guarded pointer turns null and the reply is skipped. disconnectFromHost()
        // closes only after the written data has gone out.
        QPointer<QSslSocket> guarded(socket);
        QTimer::singleShot(delay, this, [guarded, response] {
            if (guarded) {
                guarded->write(response);
                guarded->disconnectFromHost();
            }
        });
    }

    QSslCertificate _certificate;
    QSslKey _key;
    // Holds a request only while its headers are incomplete; the entry is removed as soon as they
    // have been read.
    QMap<QSslSocket*, QByteArray> _pending;
};

// Each test gets its own folder, certificate, server and settings. The server must be listening
// before the endpoint is stored, and everything must be in place before a dialog is built, because
// its constructor already sends a request.
class GeocodingDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Redirects the user settings into the temporary folder. It affects only QSettings objects
        // created later, so it has to come before the first one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        QCoreApplication::setOrganizationName("GeocodingTest");
        ASSERT_TRUE(makeCertificate(folder.path(), "trusted"));
        server = std::make_unique<GeocodingServer>(folder.path() + "/trusted.crt", folder.path() + "/trusted.key");
        ASSERT_TRUE(server->isListening());
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // Replaces the whole list of authorities, leaving this one self-signed certificate as the
        // only one accepted. The default configuration is process-wide, so each SetUp overwrites
        // what the previous test left.
        ssl.setCaCertificates({server->certificate()});
        QSslConfiguration::setDefaultConfiguration(ssl);
        QSettings settings;
        settings.setValue("Geocoding/Endpoint", QString("https://127.0.0.1:%1").arg(server->serverPort()));
        settings.setValue("Geocoding/Key", kKey);
        settings.setValue("Geocoding/TimeoutMs", 5000);
    }

    // Drives the dialog through its widgets as a user would, and returns without waiting for the
    // reply; callers use waitFor() for that.
    static void search(GeocodingDialog& dialog, const QString& text, bool withReturn = false)
    {
        auto edit = dialog.findChild<QLineEdit*>("lineEditFind");
        edit->clear();
        bool ascii = true;
        for (QChar ch : text)
            ascii = ascii && ch.unicode() < 128;
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);  // the test's key events carry ASCII only
        if (withReturn)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::mouseClick(dialog.findChild<QToolButton*>("toolButtonFindLocation"), Qt::LeftButton);
    }

    QTemporaryDir folder;
    std::unique_ptr<GeocodingServer> server;
};

QListView* listOf(GeocodingDialog& dialog) { return dialog.findChild<QListView*>("listView"); }

// Returning -1 keeps a list without a model apart from an empty one, so waiting for 0 rows cannot
// succeed before a model is set.
int rowsOf(GeocodingDialog& dialog)
{
    return listOf(dialog)->model() ? listOf(dialog)->model()->rowCount() : -1;
}

}  // namespace

TEST_F(GeocodingDialogTest, OnePlaceAcceptsAtOnceWithItsViewport)
{
    GeocodingDialog dialog(nullptr);
    // The dialog hasn't been shown yet, so isVisible() would be false whatever the label's state;
    // isVisibleTo() tells whether it would appear along with the dialog.
    EXPECT_FALSE(dialog.findChild<QLabel*>("labelMessage")->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.findChild<QWidget*>("frameLocation")->isEnabled());
    // No event loop runs between construction and this check, so the constructor itself must have
    // waited for the probe.
    ASSERT_EQ(server->log.size(), 1);  // the probe, key included
    EXPECT_EQ(server->log[0], QString("/maps/api/geocode/xml?address=Rome&key=") + kKey);
    // exec() blocks, so the search is queued beforehand and runs inside its event loop. Nothing
    // presses OK: the single place found ends the dialog.
    QTimer::singleShot(0, &dialog, [&dialog] { search(dialog, "one", true); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    const GeocodingResult place = dialog.selectedResult();
    EXPECT_TRUE(place.valid);
    EXPECT_EQ(place.formattedAddress, "Dover, UK");
    EXPECT_EQ(place.location, QPointF(1.3, 51.1));
    // The rectangle starts at west and north and its height runs down to the south: width 1.5 -
    // 1.0 = 0.5, height 50.0 - 50.5 = -0.5. Code using it must expect the negative height.
    EXPECT_EQ(place.viewport, QRectF(1.0, 50.5, 0.5, -0.5));
    EXPECT_EQ(place.epsgCode, 0);
}

TEST_F(GeocodingDialogTest, TwoPlacesWaitForAClickAndOk)
{
    GeocodingDialog dialog(nullptr);
    dialog.show();
    auto ok = dialog.findChild<QPushButton*>("pushButtonOk");
    auto busy = dialog.findChild<QProgressBar*>("progressBarWaiting");
    search(dialog, "two");
    EXPECT_TRUE(busy->isVisible());
    ASSERT_TRUE(waitFor([&] { return rowsOf(dialog) == 2; }));
    EXPECT_FALSE(busy->isVisible());
    EXPECT_EQ(listOf(dialog)->model()->index(0, 0).data().toString(), "Paris, France");
    EXPECT_EQ(listOf(dialog)->model()->index(1, 0).data().toString(), "Paris, TX, USA");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(dialog.selectedResult().valid);
    QTest::mouseClick(ok, Qt::LeftButton);  // disabled: nothing happens
    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    const QRect row = listOf(dialog)->visualRect(listOf(dialog)->model()->index(1, 0));
    QTest::mouseClick(listOf(dialog)->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedResult().location, QPointF(-95.55, 33.66));
}

TEST_F(GeocodingDialogTest, RepliesWithoutPlacesLeaveAnEmptyList)
{
    GeocodingDialog dialog(nullptr);
    dialog.show();
    // "status:ok" and "status: OK" pin down that the status must match exactly, with neither case
    // nor spaces forgiven.
    const QStringList searches = {"status:ZERO_RESULTS",   "status:OVER_QUERY_LIMIT", "status:REQUEST_DENIED",
                                  "status:INVALID_REQUEST", "status:UNKNOWN_ERROR",    "status:ok",
                                  "status: OK",             "not xml",                 "failed"};
    for (const QString& text : searches) {
        SCOPED_TRACE(text.toStdString());
        // Fills the list first, so that reaching 0 rows proves the next reply was handled;
        // otherwise the empty list from the previous round would satisfy the wait at once.
        search(dialog, "two");
        ASSERT_TRUE(waitFor([&] { return rowsOf(dialog) == 2; }));
        search(dialog, text);
        ASSERT_TRUE(waitFor([&] { return rowsOf(dialog) == 0; }));
        EXPECT_FALSE(dialog.findChild<QProgressBar*>("progressBarWaiting")->isVisible());
        EXPECT_FALSE(dialog.findChild<QLabel*>("labelMessage")->isVisible());
        EXPECT_TRUE(dialog.isVisible());
    }
    // A result with missing parts is listed with zeros; accented text unchanged.
    search(dialog, "partial");
    ASSERT_TRUE(waitFor([&] { return dialog.result() == QDialog::Accepted; }));
    EXPECT_EQ(dialog.selectedResult().formattedAddress, QString::fromUtf8("Somewhere \xc3\xa8"));
    EXPECT_EQ(dialog.selectedResult().location, QPointF(0, 0));
    EXPECT_EQ(dialog.selectedResult().viewport, QRectF(0, 0, 0, 0));
}

TEST_F(GeocodingDialogTest, AddressesGoOutEncodedAndOnlyTheNewestSearchCounts)
{
    GeocodingDialog dialog(nullptr);
    dialog.show();
    search(dialog, QString::fromUtf8("Via Roma \xc3\xa8 & co=1"));
    ASSERT_TRUE(waitFor([&] { return rowsOf(dialog) == 0; }));
    EXPECT_EQ(server->log.last(), QString("/maps/api/geocode/xml?address=Via%20Roma%20%C3%A8%20%26%20co%3D1&key=") + kKey);
    search(dialog, "", true);
    // Three requests: the probe, the accented address and the empty one, which is sent like any
    // other.
    ASSERT_TRUE(waitFor([&] { return server->log.size() == 3; }));
    EXPECT_EQ(server->log.last(), QString("/maps/api/geocode/xml?address=&key=") + kKey);

    // The older search answers last and is ignored.
    search(dialog, "slow");
    search(dialog, "fast");
    ASSERT_TRUE(waitFor([&] { return server->log.size() == 5; }));
    // Twice the 600 ms delay of the "slow" reply, so it has had time to arrive and do harm before
    // the list is checked.
    QTest::qWait(1200);
    ASSERT_EQ(rowsOf(dialog), 2);
    EXPECT_EQ(listOf(dialog)->model()->index(0, 0).data().toString(), "Paris, France");
}

TEST_F(GeocodingDialogTest, ProbeFailuresDisableTheSearch)
{
    QTemporaryDir other;
    ASSERT_TRUE(makeCertificate(other.path(), "untrusted"));
    // This certificate names the same address as the fixture's but is not in the accepted list, so
    // trust is the only difference.
    GeocodingServer stranger(other.path() + "/untrusted.crt", other.path() + "/untrusted.key");
    struct Case {
        const char* name;
        QString endpoint;
    };
    const Case cases[] = {
        {"untrusted certificate", QString("https://127.0.0.1:%1").arg(stranger.serverPort())},
        {"nobody listening", "https://127.0.0.1:9"},
        {"plain http", QString("http://127.0.0.1:%1").arg(server->serverPort())},
        {"no endpoint", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the dialog is built, as the probe runs in its constructor; for the same
        // reason each case needs a new dialog.
        QSettings().setValue("Geocoding/Endpoint", c.endpoint);
        GeocodingDialog dialog(nullptr);
        EXPECT_TRUE(dialog.findChild<QLabel*>("labelMessage")->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.findChild<QWidget*>("frameLocation")->isEnabled());
        QTimer::singleShot(0, &dialog, [&dialog] {
            QTest::mouseClick(dialog.findChild<QPushButton*>("pushButtonCancel"), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        if (QString(c.name) == "nobody listening")
            dialog.grab().save(QDir::temp().filePath("geocodingdialog_unavailable.png"));
    }
    // The plain http case uses this server's real port, so the empty log shows that no request was
    // read from it, nor from any other case.
    EXPECT_TRUE(server->log.isEmpty());
}
