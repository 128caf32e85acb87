#pragma once
// A pseudo-terminal pair standing in for a receiver on a serial line: the
// code under test opens path() (the slave end), the test plays the receiver
// by writing to the master end.

#include <TestSupport/TestSupportExport.h>

#include <string>

namespace TestSupport {

class TESTSUPPORT_EXPORT PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return !_path.empty(); }
    // The slave end's path; empty when no pair could be opened.
    const std::string& path() const { return _path; }
    // Writes the bytes as they stand; true when all were written.
    bool write(const std::string& text) const;
    // Writes one line of a receiver: the text and "\r\n".
    bool writeLine(const std::string& line) const { return write(line + "\r\n"); }

private:
    int _master = -1;
    int _slave = -1;
    std::string _path;
};

}  // namespace TestSupport
