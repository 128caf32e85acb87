#pragma once
// Runs another program with an argument vector (no shell), feeds it `input`
// on its standard input and returns what it printed on its standard output
// (its standard error is dropped). exitCode, when given, receives the exit
// status, or -1 when the program did not start, crashed or ran past 30 s.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace ProjectTest {

inline std::string runProgram(const std::string& program, const std::vector<std::string>& args,
                              const std::string& input = {}, int* exitCode = nullptr)
{
    QStringList arguments;
    for (const std::string& arg : args)
        arguments << QString::fromStdString(arg);
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QString::fromStdString(program), arguments);
    int status = -1;
    QByteArray out;
    if (process.waitForStarted()) {
        if (!input.empty())
            process.write(input.data(), static_cast<qint64>(input.size()));
        process.closeWriteChannel();
        if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit)
            status = process.exitCode();
        else
            process.kill();
        process.waitForFinished(1000);
        out = process.readAllStandardOutput();
    }
    if (exitCode)
        *exitCode = status;
    return out.toStdString();
}

}  // namespace ProjectTest
