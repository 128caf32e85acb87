#pragma once
// Cuts the bytes of a serial port into lines as they arrive, in pieces of
// any size: a line ends at "\n" (a "\r" before it is dropped). A line longer
// than maxLineLength is no sentence of a receiver: it is dropped whole, up to
// its end, so that a port sending no line end holds no more than that.

#include <cstddef>
#include <string>

namespace SerialCommunication {

class LineCutter {
public:
    static constexpr std::size_t maxLineLength = 1024;

    // Hands every line that ends in these bytes to `line(const std::string&)`.
    template <class Sink>
    void feed(const char* bytes, std::size_t count, Sink&& line)
    {
        for (std::size_t k = 0; k < count; ++k) {
            const char c = bytes[k];
            if (c == '\n') {
                if (!_line.empty() && _line.back() == '\r') _line.pop_back();
                if (!_discarding) line(static_cast<const std::string&>(_line));
                _line.clear();
                _discarding = false;
            } else if (!_discarding) {
                _line.push_back(c);
                if (_line.size() > maxLineLength) {
                    _line.clear();
                    _discarding = true;
                }
            }
        }
    }

private:
    std::string _line;
    bool _discarding = false;  // inside an over-long line: dropped up to its end
};

}  // namespace SerialCommunication
