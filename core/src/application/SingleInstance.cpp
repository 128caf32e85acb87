#include "SingleInstance.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace CoreRT {

namespace {

// Frames are a 32-bit big-endian length and the bytes; the answer is one byte.
const char acknowledgement = '\x06';
// Messages are short greetings; anything longer is a stranger.
const quint32 longestMessage = 64 * 1024;

QString instanceKey()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QCoreApplication::organizationName().toUtf8());
    hash.addData("\n", 1);
    hash.addData(QCoreApplication::applicationName().toUtf8());
    hash.addData("\n", 1);
    hash.addData(QCoreApplication::applicationFilePath().toCaseFolded().toUtf8());
    hash.addData("\n", 1);
    hash.addData(QByteArray::number(static_cast<qulonglong>(::getuid())));
    return QStringLiteral("CoreRT-") + QString::fromLatin1(hash.result().toHex().left(32));
}

// The user's own folder for the lock and the socket: in the home folder,
// not the temporary one, which another TMPDIR would change for the same
// program and user. Made private to the user on first use.
QString instanceFolder()
{
    const QString folder = QDir::homePath() + QStringLiteral("/.local/state/QRN");
    if (QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// Reads one frame from a client and answers it. The message itself asks for
// nothing.
void serveClient(QLocalSocket* socket)
{
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket]() {
        if (socket->bytesAvailable() < static_cast<qint64>(sizeof(quint32)))
            return;
        QByteArray header = socket->peek(sizeof(quint32));
        QDataStream in(header);
        quint32 length = 0;
        in >> length;
        if (length > longestMessage) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < static_cast<qint64>(sizeof(quint32) + length))
            return;
        socket->read(sizeof(quint32) + length);
        socket->write(&acknowledgement, 1);
        socket->flush();
    });
}

}  // namespace

SingleInstance::SingleInstance()
    : _key(instanceFolder() + QLatin1Char('/') + instanceKey()), _lock(_key + QStringLiteral(".lock"))
{
    // Only a dead owner makes the lock stale, never its age.
    _lock.setStaleLockTime(0);
    becomePrimary();
}

SingleInstance::~SingleInstance()
{
    _server.reset();
    if (_lock.isLocked())
        _lock.unlock();
}

bool SingleInstance::becomePrimary()
{
    if (!_lock.tryLock(0))
        return false;
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a crashed first instance would block listen().
    QLocalServer::removeServer(_key);
    if (!server->listen(_key)) {
        _lock.unlock();
        return false;
    }
    QLocalServer* raw = server.get();
    QObject::connect(raw, &QLocalServer::newConnection, raw, [raw]() {
        while (QLocalSocket* socket = raw->nextPendingConnection())
            serveClient(socket);
    });
    _server = std::move(server);
    return true;
}

bool SingleInstance::sendMessage(const QByteArray& message, int timeoutMs)
{
    if (isPrimary())
        return false;

    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(_key);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
        // Nobody answers: when the first instance has gone, take its place.
        becomePrimary();
        return false;
    }

    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << static_cast<quint32>(message.size());
    frame.append(message);
    socket.write(frame);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            return false;

    while (socket.bytesAvailable() < 1)
        if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == acknowledgement;
}

}  // namespace CoreRT
