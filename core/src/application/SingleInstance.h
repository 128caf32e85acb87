#pragma once
// One running instance per program and user.
//
// The first process of a program holds a lock file and listens on a local
// socket; later ones find the lock taken and can send the first a message,
// which it acknowledges and otherwise ignores. A program is identified by
// its organisation and application names, its executable's path (letter
// case ignored) and the user it runs as, so a copy started from another
// folder, or by another user, is another program; the lock and the socket
// lie in the user's home (~/.local/state/QRN/), so another TMPDIR changes
// nothing. A lock left by a process that died is taken over.
//
// Kept to Qt's own primitives because the system's SingleApplication build
// derives from QCoreApplication and cannot be the widget application here.

#include <QLockFile>
#include <QString>

#include <memory>

class QByteArray;
class QLocalServer;

namespace CoreRT {

class SingleInstance {
public:
    // Call once the Qt application exists and carries its names.
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool isPrimary() const { return _server != nullptr; }

    // True when another instance of the program acknowledged `message`
    // within `timeoutMs` (connection, sending and reply together). False at
    // once from the first instance and when nobody listens; a later process
    // that finds the first gone becomes the first itself.
    bool sendMessage(const QByteArray& message, int timeoutMs);

    // The socket's path; the lock file is the same path ending in ".lock".
    QString key() const { return _key; }

private:
    bool becomePrimary();

    QString _key;
    QLockFile _lock;
    std::unique_ptr<QLocalServer> _server;
};

}  // namespace CoreRT
