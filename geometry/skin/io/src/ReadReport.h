#pragma once
// The report of the format read or write under way on this thread. While a
// call through the format list runs, a reader's failure lands in its report
// (the first one: later faults follow from it), and the call's bool member
// hands the text to the host; a reader used outside such a call tells the
// host at once, as before.

#include <SkinForge/SkinFormats.h>

#include <exception>
#include <string>

class ReadReport
{
public:
  ReadReport();
  ~ReadReport();
  ReadReport(const ReadReport&) = delete;
  ReadReport& operator=(const ReadReport&) = delete;

  // "<format>: <what> at <where> of <path>" (", in <path>" without a place).
  static std::string text(const char* format, const std::string& what, const std::string& where, const char* path);
  // A failure of the call under way, or an error message to the host when
  // none is.
  static void fail(SkinReadReport::Code code, const std::string& message, const std::string& where);

  // The call's answer: `ok` as the reader said. A reader that succeeded
  // having noted a failure tells the host now, as it did before; one that
  // failed without a word gets `silent` and "<format>: <path> <failed>", or
  // no text without `failed` (a writer refuses an empty mesh, the older
  // models probe for each solver's SRF file, without a fault).
  SkinReadReport finish(bool ok, const char* format, const std::string& path, SkinReadReport::Code silent,
                        const char* failed);

  // Runs `body` (a bool reader or writer) under a report of its own; what
  // it throws ends the call as a failure naming the exception.
  template <class Body>
  static SkinReadReport call(const char* format, const std::string& path, SkinReadReport::Code silent,
                             const char* failed, Body body)
  {
    ReadReport scope;
    bool ok = false;
    try {
      ok = body();
    } catch (const std::exception& e) {
      fail(SkinReadReport::Damaged, text(format, std::string("the call stopped: ") + e.what(), "", path.c_str()), "");
    } catch (...) {
      fail(SkinReadReport::Damaged, text(format, "the call stopped", "", path.c_str()), "");
    }
    return scope.finish(ok, format, path, silent, failed);
  }

private:
  SkinReadReport report;
  ReadReport* outer;
};
