/*
 * The constructor hands an inner worker object to the thread; the worker listens, reads requests
 * and writes replies there, while the test only asks for the port and the list of paths. The list
 * and its mutex belong to the outer object and are lent to the worker by reference, so both sides
 * lock the same mutex. The port is set before the constructor returns and stays unchanged
 * afterwards, so reading it takes no lock.
 */
#pragma once
// A tile server on 127.0.0.1 for the web-map tests: every GET is answered
// with one PNG tile of one colour and its path remembered. It serves from a
// thread of its own, so that GDAL may fetch tiles from any thread, the
// test's included, while that thread waits.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

class LocalTileServer {
public:
    explicit LocalTileServer(const QColor& colour) : _worker(new Worker(colour, _paths, _lock))
    {
        _worker->moveToThread(&_thread);
        QObject::connect(&_thread, &QThread::finished, _worker, &QObject::deleteLater);
        _thread.start();
        // Runs listen() in the worker's thread, so the server and its sockets belong to that
        // thread, and blocks until _port is set. The thread has to be started first, or this wait
        // would not end.
        QMetaObject::invokeMethod(
            _worker, [this] { _port = _worker->listen(); }, Qt::BlockingQueuedConnection);
    }
    ~LocalTileServer()
    {
        _thread.quit();
        // The worker uses _paths and _lock by reference, so the thread must have ended before
        // those members go.
        _thread.wait();
    }
    LocalTileServer(const LocalTileServer&) = delete;
    LocalTileServer& operator=(const LocalTileServer&) = delete;

    quint16 port() const { return _port; }
    QStringList paths() const
    {
        QMutexLocker hold(&_lock);
        return _paths;
    }

private:
    class Worker : public QObject {
    public:
        Worker(const QColor& colour, QStringList& paths, QMutex& lock) : _paths(paths), _lock(lock)
        {
            QImage tile(256, 256, QImage::Format_RGB32);
            tile.fill(colour);
            QBuffer buffer(&_png);
            buffer.open(QIODevice::WriteOnly);
            tile.save(&buffer, "PNG");
        }
        quint16 listen()
        {
            _server = new QTcpServer(this);
            // Port 0 lets the system pick a free port; serverPort() reports it, or 0 if listening
            // failed.
            _server->listen(QHostAddress::LocalHost, 0);
            connect(_server, &QTcpServer::newConnection, this, [this] {
                while (QTcpSocket* socket = _server->nextPendingConnection()) {
                    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
                    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                    connect(socket, &QObject::destroyed, this, [this, socket] { _pending.remove(socket); });
                }
            });
            return _server->serverPort();
        }

    private:
        void answer(QTcpSocket* socket)
        {
            QByteArray& request = _pending[socket];
            // A request may arrive in several reads, so the pieces gather per socket until the
            // blank line that ends the headers.
            request += socket->readAll();
            if (!request.contains("\r\n\r\n"))
                return;
            // "GET /tiles/0/0/0.png HTTP/1.1" splits into three words, of which word 1 is the
            // path.
            const QList<QByteArray> words = request.split(' ');
            {
                QMutexLocker hold(&_lock);
                _paths << (words.size() > 1 ? QString::fromLatin1(words[1]) : QString());
            }
            request.clear();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(_png.size()) + "\r\n\r\n" + _png);
            socket->disconnectFromHost();
        }

        QTcpServer* _server = nullptr;
        QByteArray _png;
        QMap<QTcpSocket*, QByteArray> _pending;
        QStringList& _paths;
        QMutex& _lock;
    };

    QThread _thread;
    QStringList _paths;
    mutable QMutex _lock;
    Worker* _worker;
    quint16 _port = 0;
};
