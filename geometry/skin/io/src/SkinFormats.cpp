// The skin's list of formats and the report of a call through it.

#include "ReadReport.h"
#include "SkinFormatList.h"

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <cctype>
#include <cstring>

namespace {

// The call under way on this thread (innermost first).
thread_local ReadReport* current = nullptr;

SkinFormatRegistry makeRegistry()
{
  SkinFormatRegistry registry;
  // Signatures that cannot be mistaken first; then the text formats told by
  // their first words, the framed solver records (SGM shares SRF's framing
  // and is told by its extension), and STL last: a binary STL has no
  // signature, only a count that must fit the bytes.
  for (SkinFormatRecord (*make)() :
       {&SkinFormatList::skinModel, &SkinFormatList::ply, &SkinFormatList::threeDS, &SkinFormatList::iges,
        &SkinFormatList::vrml, &SkinFormatList::idtf, &SkinFormatList::dxf, &SkinFormatList::gid,
        &SkinFormatList::nastran, &SkinFormatList::srf, &SkinFormatList::sgm, &SkinFormatList::stl})
    registry.add(make());
  return registry;
}

}  // namespace

const SkinFormatRegistry& skinFormats()
{
  static const SkinFormatRegistry registry = makeRegistry();
  return registry;
}

bool SkinFormatList::startsWith(const unsigned char* bytes, std::size_t size, const char* word, bool anyCase)
{
  std::size_t at = 0;
  while (at < size && std::isspace(bytes[at]))
    ++at;
  const std::size_t length = std::strlen(word);
  if (size - at < length)
    return false;
  for (std::size_t k = 0; k < length; ++k) {
    const int c = bytes[at + k];
    if (anyCase ? std::tolower(c) != std::tolower(static_cast<unsigned char>(word[k])) : c != word[k])
      return false;
  }
  return true;
}

std::size_t SkinFormatList::pastComments(const unsigned char* bytes, std::size_t size, unsigned char comment)
{
  std::size_t at = 0;
  while (at < size) {
    while (at < size && std::isspace(bytes[at]))
      ++at;
    if (at == size || bytes[at] != comment)
      break;
    while (at < size && bytes[at] != '\n')
      ++at;
  }
  return at;
}

ReadReport::ReadReport() : outer(current)
{
  current = this;
}

ReadReport::~ReadReport()
{
  current = outer;
}

std::string ReadReport::text(const char* format, const std::string& what, const std::string& where, const char* path)
{
  std::string text = std::string(format) + ": " + what;
  if (!where.empty())
    text += " at " + where;
  if (path)
    text += std::string(where.empty() ? " in " : " of ") + path;
  return text;
}

void ReadReport::fail(SkinReadReport::Code code, const std::string& message, const std::string& where)
{
  if (!current) {
    QRNSkin::Message(message.c_str(), QRNSkin::Error);
    return;
  }
  if (current->report.ok()) {
    current->report.code = code == SkinReadReport::Ok ? SkinReadReport::Damaged : code;
    current->report.where = where;
    current->report.message = message;
  }
}

SkinReadReport ReadReport::finish(bool ok, const char* format, const std::string& path, SkinReadReport::Code silent,
                                  const char* failed)
{
  if (ok) {
    if (!report.ok())
      QRNSkin::Message(report.message.c_str(), QRNSkin::Error);
    return SkinReadReport();
  }
  if (report.ok()) {
    report.code = silent;
    if (failed)
      report.message = std::string(format) + ": " + path + " " + failed;
  }
  return report;
}

bool QRNSkinReader::callFormat(const char* format, bool write, const char* path, const SkinFormatOptions& options)
{
  if (!path)
    return false;
  const SkinFormatRecord* record = skinFormats().byName(format);
  const SkinFormatRead& function = write ? record->write : record->read;
  return answer(function(*this, path, options));
}

bool QRNSkinReader::answer(const SkinReadReport& report)
{
  if (!report.ok() && !report.message.empty())
    QRNSkin::Message(report.message.c_str(), QRNSkin::Error);
  return report.ok();
}
