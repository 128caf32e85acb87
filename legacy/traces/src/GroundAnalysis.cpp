#include "GroundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "LegacyShared/FreeFormat.h"
#include "SecondSoilFile.h"
#include "SharedState.h"
#include "StepSupport.h"
#include "Text.h"
#include "TextureMeasures.h"
#include "TraceAccess.h"

namespace TraceMath {

namespace {

constexpr std::size_t kLoginLineLength = 256;
// Larger windows or grey-level counts are refused rather than allocated.
constexpr std::size_t kMaxWindow = std::size_t(1) << 26;
constexpr int32_t kMaxLevels = 4096;

bool startsWith(const std::string& s, const char* key)
{
    return s.rfind(key, 0) == 0;
}

// The text after `open` up to the first `close` (or the line's end).
std::string_view valueOf(const std::string& line, const std::string& open, const std::string& close)
{
    const std::size_t at = line.find(open);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + open.size();
    const std::size_t to = line.find(close, from);
    return std::string_view(line).substr(from, to == std::string::npos ? std::string::npos : to - from);
}

void readReal(const std::string& line, const char* tag, float& target)
{
    const std::string open = std::string("<") + tag + ">";
    float v;
    if (Legacy::FreeFormat::readReals(valueOf(line, open, std::string("</") + tag + ">"), &v, 1) == 1 &&
        std::isfinite(v))
        target = v;
}

void readInteger(const std::string& line, const char* tag, int32_t& target)
{
    const std::string open = std::string("<") + tag + ">";
    int32_t v;
    std::string_view text = valueOf(line, open, std::string("</") + tag + ">");
    float check;
    if (Legacy::FreeFormat::readReals(text, &check, 1) == 1 && std::isfinite(check) &&
        Legacy::FreeFormat::readIntegers(text, &v, 1) == 1)
        target = v;
}

bool isEndLine(const std::string& upper)
{
    if (!startsWith(upper, "</INIZIO>"))
        return false;
    return upper.find_first_not_of(' ', 9) == std::string::npos;
}

std::string compacted(const std::string& upper)
{
    std::string out(upper.size(), ' ');
    int32_t count = 0;
    StripBlanks(upper.data(), static_cast<int32_t>(upper.size()), out.data(), static_cast<int32_t>(out.size()), count);
    out.resize(static_cast<std::size_t>(count));
    return out;
}

// The nine features of one section; all non-finite when the section does
// not lie inside the trace file or cannot make a co-occurrence matrix.
void analyseSection(const Section& sec, const TextureParameters& p, float* features, int32_t nSections, int32_t k)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    const auto set = [&](int c, float v) { features[static_cast<std::size_t>(k) + static_cast<std::size_t>(c) * nSections] = v; };
    for (int c = 0; c < kTextureFeatures; ++c)
        set(c, std::numeric_limits<float>::quiet_NaN());
    const int32_t t1 = Nint((sec.X_START - h.X_OFFSET) / h.X_CELL);
    const int32_t t2 = Nint((sec.X_STOP - h.X_OFFSET) / h.X_CELL);
    s.INDEX_Y_OFFSET = std::max(1, Nint(h.T_SOIL_SAMPLE / h.Y_TIME_CELL));
    const int64_t s1 = int64_t(s.INDEX_Y_OFFSET) + Nint(sec.DEPTH_UP / h.Y_CELL);
    const int64_t s2 = int64_t(s.INDEX_Y_OFFSET) + Nint(sec.DEPTH_DOWN / h.Y_CELL);
    const int64_t nt = int64_t(t2) - t1 + 1;
    const int64_t ns = s2 - s1 + 1;
    const int32_t samples = StepSamples();
    if (s1 < 1 || s2 > samples || ns < 1 || t1 < 0 || int64_t(t2) + 1 > StepSweeps() || nt < 1 ||
        std::size_t(ns) * std::size_t(nt) > kMaxWindow)
        return;
    const int32_t need = p.DELTA + 1;
    const bool rowsShort = p.TETA != 0 && ns < need;
    const bool colsShort = p.TETA != 90 && nt < need;
    if (p.N_Q < 2 || p.N_Q > kMaxLevels || p.DELTA < 0 || rowsShort || colsShort ||
        (p.TETA != 0 && p.TETA != 45 && p.TETA != 90 && p.TETA != 135))
        return;
    std::vector<float> trace(static_cast<std::size_t>(samples));
    std::vector<float> W(std::size_t(ns) * std::size_t(nt));
    for (int64_t m = 1; m <= nt; ++m) {
        ReadTrace(static_cast<int32_t>(t1 + m), trace.data());
        std::copy(trace.begin() + (s1 - 1), trace.begin() + s2, W.begin() + (m - 1) * ns);
    }
    float nPos = 0, nNeg = 0;
    for (float v : W) {
        if (!(v < 0.18f))
            nPos += 1;
        if (v <= -0.18f)
            nNeg += 1;
    }
    const float n = static_cast<float>(W.size());
    const int32_t rows = static_cast<int32_t>(ns), cols = static_cast<int32_t>(nt);
    Quantize(W.data(), rows, cols, p.N_Q, -2.1f, 2.1f);
    const std::size_t cells = std::size_t(p.N_Q) * std::size_t(p.N_Q);
    std::vector<float> G(cells), D(cells);
    int32_t maxCount = 0, total = 0;
    Glcm(W.data(), rows, cols, G.data(), p.N_Q, p.TETA, p.DELTA, maxCount, total);
    float stats[kDistStats];
    DistGlcm(G.data(), D.data(), p.N_Q, p.N_Q, stats, p.D_TH, p.A_TH);
    float F1 = G[0];
    for (float v : G)
        F1 = v > F1 ? v : F1;
    const float F3 = stats[5], F4 = stats[6];
    const float mc = static_cast<float>(maxCount), tot = static_cast<float>(total);
    set(0, F1);
    set(1, mc);
    set(2, F3);
    set(3, F4);
    set(4, F3 / (tot * F4));
    set(5, F3 / (mc * tot * F4));
    set(6, nPos / n);
    set(7, nNeg / n);
    set(8, (nPos + nNeg) / n);
}

}  // namespace

TextureParameters& textureParameters()
{
    static TextureParameters instance {};
    return instance;
}

bool ReadLoginLines(const std::vector<std::string>& lines, std::vector<Section>& sections)
{
    TextureParameters& p = textureParameters();
    enum class Block { None, Sections, Parameters } block = Block::None;
    bool counted = false;
    sections.clear();
    for (const std::string& raw : lines) {
        std::string upper = raw.substr(0, kLoginLineLength);
        UpperCase(upper.data(), static_cast<int32_t>(upper.size()));
        const std::string line = compacted(upper);
        if (block == Block::None) {
            if (line == "<TRATTE>")
                block = Block::Sections;
            else if (line == "<GLCM_PARAMETER>")
                block = Block::Parameters;
            else if (isEndLine(upper))
                return true;
        } else if (block == Block::Sections) {
            if (line == "</TRATTE>")
                block = Block::None;
            else if (startsWith(line, "<N_SAMPLES>")) {
                readInteger(line, "N_SAMPLES", p.N_SECTIONS);
                counted = true;
                sections.clear();
            } else if (startsWith(line, "<X_START>") && counted &&
                       static_cast<int64_t>(sections.size()) < p.N_SECTIONS) {
                Section sec {};
                readReal(line, "X_START", sec.X_START);
                readReal(line, "X_STOP", sec.X_STOP);
                readReal(line, "DEPTH_UP", sec.DEPTH_UP);
                readReal(line, "DEPTH_DOWN", sec.DEPTH_DOWN);
                sections.push_back(sec);
            }
        } else {
            if (line == "</GLCM_PARAMETER>")
                block = Block::None;
            else if (startsWith(line, "<N_Q>"))
                readInteger(line, "N_Q", p.N_Q);
            else if (startsWith(line, "<DELTA>"))
                readInteger(line, "DELTA", p.DELTA);
            else if (startsWith(line, "<TETA>"))
                readInteger(line, "TETA", p.TETA);
            else if (startsWith(line, "<D_TH>"))
                readReal(line, "D_TH", p.D_TH);
            else if (startsWith(line, "<A_TH>"))
                readReal(line, "A_TH", p.A_TH);
        }
    }
    return false;
}

void GroundAnalysis()
{
    std::vector<std::string> lines;
    {
        TextFile login("SRS_ANALYSIS_LOGIN.XML", "r");
        if (!login.valid())
            return;
        std::string line;
        while (login.readLine(line))
            lines.push_back(line);
    }
    std::vector<Section> sections;
    if (!ReadLoginLines(lines, sections))
        return;
    TextureParameters& p = textureParameters();
    p.N_SECTIONS = static_cast<int32_t>(sections.size());
    const int32_t n = p.N_SECTIONS;
    std::vector<float> features(std::size_t(n) * kTextureFeatures);
    std::vector<int32_t> votes(std::size_t(n) * kVotes);
    for (int32_t k = 0; k < n; ++k)
        analyseSection(sections[static_cast<std::size_t>(k)], p, features.data(), n, k);
    FoulingVotes(features.data(), n, votes.data());
    TextFile logout("SRS_ANALYSIS_LOGOUT.XML", "w");
    if (!logout.valid())
        return;
    for (int32_t k = 0; k < n; ++k) {
        const Section& sec = sections[static_cast<std::size_t>(k)];
        std::string text = Legacy::FreeFormat::real(sec.X_START) + Legacy::FreeFormat::real(sec.X_STOP);
        for (int c = 0; c < kVotes; ++c)
            text += Legacy::FreeFormat::integer(votes[static_cast<std::size_t>(k) + std::size_t(c) * n]);
        logout.writeLine(text);
    }
}

}  // namespace TraceMath
