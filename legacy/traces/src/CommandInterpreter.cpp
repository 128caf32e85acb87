/*
 * Matches command lines by their prefix; a line changes the names, settings or step list, and EXE
 * runs the stored steps in order. execute lays out a row of file names in which step i reads entry
 * i - 1 and writes entry i. ProcessStep makes the input current, reads its header, opens the files
 * and offers the line to the soil, filter and other rows until one takes it. In these tests and
 * tables the first match wins, so a keyword must stand before any shorter one that it begins with.
 * CommandState, RunSettings and SharedState keep their values between calls, so names, settings
 * and steps must arrive before EXE.
 */
#include "CommandInterpreter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "BackgroundSteps.h"
#include "CopySteps.h"
#include "FilterSteps.h"
#include "GainSteps.h"
#include "GroundAnalysis.h"
#include "HeaderReader.h"
#include "LegacyShared/FreeFormat.h"
#include "MigrationKernels.h"
#include "MigrationSteps.h"
#include "OutputFile.h"
#include "RunSettings.h"
#include "SectionSteps.h"
#include "SoilSteps.h"
#include "StepSupport.h"
#include "Text.h"
#include "TraceAccess.h"

namespace TraceMath {

namespace {

bool startsWith(std::string_view line, std::string_view key)
{
    return line.size() >= key.size() && line.compare(0, key.size(), key) == 0;
}

// A text field as a string without its trailing blanks and tabs.
std::string trimmed(const char* field, int32_t length)
{
    return std::string(field, static_cast<std::size_t>(TrimmedLength(field, length)));
}

std::string trimmed(std::string_view text)
{
    return trimmed(text.data(), static_cast<int32_t>(text.size()));
}

void storeField(char* field, std::string_view text)
{
    StoreText(field, kNameLength, text.data(), static_cast<int32_t>(text.size()));
}

// The last three characters before trailing blanks and tabs, blank-filled.
void lastThree(const char* field, char ext[3])
{
    // "LINE1.DT" gives ".DT", and the two-character name "A1" gives " A1", because positions
    // before the start of the field are filled with blanks.
    const int32_t L = TrimmedLength(field, kNameLength);
    for (int i = 0; i < 3; ++i) {
        const int32_t pos = L - 3 + i;
        ext[i] = pos >= 0 ? field[pos] : ' ';
    }
}

void setInput(std::string_view text)
{
    CommandState& c = commandState();
    SharedState& s = state();
    storeField(c.IN_NAME, text);
    char ext[3];
    lastThree(c.IN_NAME, ext);
    // A two-letter extension brings its dot along, so ".DT" is stored as "DT ". The first letter
    // then holds the file kind, in capitals for 'd': "dtp" becomes "Dtp".
    if (ext[0] == '.')
        std::memcpy(ext, "DT ", 3);
    if (ext[0] == 'd')
        ext[0] = 'D';
    std::memcpy(s.FILE_EXT, ext, 3);
}

// Unlike setInput this keeps a leading dot, so an output "A.DT" has the extension ".DT". Only a
// first letter 'd' or 'x' is raised to a capital.
void setOutput(std::string_view text)
{
    CommandState& c = commandState();
    storeField(c.OUT_NAME, text);
    char ext[3];
    lastThree(c.OUT_NAME, ext);
    if (ext[0] == 'd')
        ext[0] = 'D';
    if (ext[0] == 'x')
        ext[0] = 'X';
    std::memcpy(state().OUT_EXT, ext, 3);
}

void addStep(std::string_view text)
{
    CommandState& c = commandState();
    // A full list drops further steps without a message; the steps already stored still run.
    if (c.STEP_COUNT >= kMaxRunSteps)
        return;
    // The count is raised before the store because the list is 1-based; STEP_LIST[0] stays unused.
    c.STEP_COUNT += 1;
    storeField(c.STEP_LIST[c.STEP_COUNT], text);
}

// Text without a readable number leaves the target at its earlier value.
void readReal(std::string_view text, float& target)
{
    float v;
    if (ReadNumbers(text, &v, 1))
        target = v;
}

void setMigration(std::string_view text)
{
    // All five numbers or none: a short line leaves the settings as they were.
    int32_t ints[2];
    float reals[5];
    // The same text is parsed twice: the first two numbers as integers, then all five as reals, of
    // which the last three are used.
    if (Legacy::FreeFormat::readIntegers(text, ints, 2) < 2 || !ReadNumbers(text, reals, 5))
        return;
    RunSettings& r = runSettings();
    r.MIGR_VEL_MODE = ints[0];
    r.MIGR_HALF_WIDTH = ints[1];
    r.MIGR_STEP = reals[2];
    r.MIGR_DIST_TOL = reals[3];
    // The time tolerance is scaled by 1e-9, so 5 on the line is stored as 5e-9.
    r.MIGR_TIME_TOL = reals[4] * 1e-9f;
}

// Both factors or none: with a single number the earlier pair stays in force.
void setCompression(std::string_view text)
{
    int32_t ints[2];
    if (Legacy::FreeFormat::readIntegers(text, ints, 2) < 2)
        return;
    runSettings().COMPRESS_X = ints[0];
    runSettings().COMPRESS_Y = ints[1];
}

void execute()
{
    CommandState& c = commandState();
    // STEP_COUNT can be changed through commandState(), so it is held to 0..31 again before it
    // indexes STEP_FILES and STEP_LIST.
    const int32_t n = std::clamp(c.STEP_COUNT, 0, kMaxRunSteps);
    std::memcpy(c.STEP_FILES[0], c.IN_NAME, kNameLength);
    // For three steps the row of files is the input, scratch 1, scratch 2 and the output.
    for (int32_t i = 1; i < n; ++i)
        storeField(c.STEP_FILES[i], ScratchName(i));
    // Written last, because for n = 0 it shares entry 0 with the input. With two or more steps,
    // input and output may have the same name: the output is created only by the last step, which
    // reads a scratch file.
    std::memcpy(c.STEP_FILES[n], c.OUT_NAME, kNameLength);
    // Creating the output would empty the file the step reads.
    if (n == 1 && trimmed(c.IN_NAME, kNameLength) == trimmed(c.OUT_NAME, kNameLength))
        return;
    // Only the last step writes compressed: a scratch file compressed too
    // would shrink the profile again at every step of the chain.
    RunSettings& r = runSettings();
    const int32_t cx = r.COMPRESS_X, cy = r.COMPRESS_Y;
    for (int32_t i = 1; i <= n; ++i) {
        // A factor of 1 means no compression along that direction.
        r.COMPRESS_X = i == n ? cx : 1;
        r.COMPRESS_Y = i == n ? cy : 1;
        ProcessStep(trimmed(c.STEP_LIST[i], kNameLength), r.X_MIN, r.X_MAX, trimmed(c.STEP_FILES[i - 1], kNameLength),
                    trimmed(c.STEP_FILES[i], kNameLength));
    }
    // Puts back the host's factors, which the loop replaced with 1 for the earlier steps; the next
    // EXE needs them.
    r.COMPRESS_X = cx;
    r.COMPRESS_Y = cy;
}

// Both files must be closed between steps, since the next step opens this step's output as its
// input.
void closeUnits()
{
    CloseTraceFile();
    state().units.close(kOutputUnit);
}

// The filter kinds and migration modes by step keyword.
struct FilterRow {
    const char* key;
    // Chooses VerticalFilterStep when true and HorizontalFilterStep when false.
    bool vertical;
    // Passed on as the first argument of the filter step.
    int32_t kind;
};
// CLEAR_Y_DEWOW must stay before CLEAR_Y: the search stops at the first prefix that fits, and
// "CLEAR_Y" fits both, so in the other order a dewow line would run as kind 5.
constexpr FilterRow kFilterRows[] = {
    {"FILTER_FIR_X", false, 0}, {"FILTER_FIR_Y", true, 0},   {"FILTER_FREQ_Y", true, 1},
    {"FILTER_NOTCH_Y", true, 2}, {"FILTER_HILBERT", true, 3}, {"FILTER_USER_X", false, 4},
    {"FILTER_USER_Y", true, 4},  {"CLEAR_Y_DEWOW", true, 6},  {"CLEAR_Y", true, 5},
};

// Returns whether a row took the line; false lets ProcessStep go on to the filter rows.
bool runSoilRows(std::string_view line, float xMin, float xMax)
{
    if (startsWith(line, "SOIL_SAMPLE"))
        soilSample(false, line);
    else if (startsWith(line, "APPLY_SOIL_SAMPLE"))
        soilSample(true, line);
    else if (startsWith(line, "SRS_CLEAN_MAP")) {
        DecimationStep(line);
        // The counts are read from the shared header after the step has run, so that the header
        // written again carries the counts the step left there.
        RewriteMainHeader(state().HEADER.N_SWEEPS, state().HEADER.N_SAMPLES);
    } else if (startsWith(line, "SRS_SOIL_SUBRACT_MEAN_X")) {
        SoilMovingMeanStep(line, xMin, xMax);
        RewriteMainHeader(state().HEADER.N_SWEEPS, state().HEADER.N_SAMPLES);
    } else if (startsWith(line, "GROUND_ANALYSIS"))
        GroundAnalysis();
    else if (startsWith(line, "PROFILE_SOIL_SAMPLE"))
        profileSoilSample(false, line);
    else if (startsWith(line, "APPLY_PROFILE_SOIL_SAMPLE"))
        profileSoilSample(true, line);
    else if (startsWith(line, "SECOND_SOIL_SAMPLE_EXT"))
        secondSoilSampleExtract();
    else if (startsWith(line, "SECOND_SOIL_SAMPLE_APPLY"))
        secondSoilSampleApply();
    else if (startsWith(line, "MAX_Y"))
        MaxEnvelopeStep(line);
    else
        return false;
    return true;
}

bool runFilterRows(std::string_view line, float xMin, float xMax)
{
    for (const FilterRow& row : kFilterRows) {
        if (!startsWith(line, row.key))
            continue;
        if (row.vertical)
            VerticalFilterStep(row.kind, line, xMin, xMax);
        else
            HorizontalFilterStep(row.kind, line, xMin, xMax);
        return true;
    }
    return false;
}

void runMezzo(std::string_view line)
{
    RunSettings& r = runSettings();
    // Columns count from 1, and a column past the end reads as blank, so a short line switches all
    // three flags off.
    const auto at = [&](std::size_t column) { return column <= line.size() ? line[column - 1] : ' '; };
    // "MIGRATION_TD_2D_MEZZO 2TF 4" has '2' in column 23, 'T' in 24 and 'F' in 25: all neighbours,
    // envelope on, absolute off, and 4 from column 27 as the argument.
    r.ALL_NEIGHBOURS = at(23) == '2';
    r.ENVELOPE = at(24) == 'T';
    r.ABSOLUTE = at(25) == 'T';
    int32_t n = 0;
    Legacy::FreeFormat::readIntegers(FromColumn(line, 27), &n, 1);
    Migration25DStep(n);
}

// MIGRATION_TD_2D_MEZZO is tested before MIGRATION_TD, which is a prefix of it and would otherwise
// catch its lines. The two grid writers receive the output name, because ProcessStep creates no
// output file for them.
bool runOtherRows(std::string_view line, float xMin, float xMax, const std::string& out)
{
    if (startsWith(line, "CLEAR_X"))
        BackgroundRemovalStep(line, xMin, xMax);
    else if (startsWith(line, "SUBTRACT_MEAN_X"))
        MovingMeanStep(line, xMin, xMax);
    else if (startsWith(line, "STC_LIN"))
        LinearGainStep(xMin, xMax);
    else if (startsWith(line, "STC_SMOOTH")) {
        // NaN marks a window that the line does not give, so that it cannot be taken for a real
        // width.
        float window = std::numeric_limits<float>::quiet_NaN();
        Legacy::FreeFormat::readReals(FromColumn(line, 12), &window, 1);
        SmoothGainStep(window, xMin, xMax);
    } else if (startsWith(line, "STC_UD"))
        UserGainStep(xMin, xMax);
    else if (startsWith(line, "MIGRATION_TD_2D_MEZZO"))
        runMezzo(line);
    else if (startsWith(line, "MIGRATION_TD"))
        MigrationStep(0, xMin, xMax);
    else if (startsWith(line, "MIGRATION_PT"))
        MigrationStep(1, xMin, xMax);
    else if (startsWith(line, "IMAGE_PROCESS"))
        ImageProcessStep(xMin, xMax);
    else if (startsWith(line, "COPY"))
        copyTraces();
    else if (startsWith(line, "PARTIAL_COPY"))
        partialCopy(FromColumn(line, 13));
    else if (startsWith(line, "WRITE_DTP"))
        copyTraces();
    else if (startsWith(line, "WRITE_TOMO_2D"))
        WriteTomo2D(out);
    else if (startsWith(line, "WRITE_STANDARD_TARVO_3D"))
        WriteGrid3D(out);
    else
        return false;
    return true;
}

struct CaptionRow {
    const char* key;
    const char* caption;
};
// Some keys are shortened on purpose of matching: "SOIL" covers SOIL_SAMPLE, "CLEAR_Y" also
// CLEAR_Y_DEWOW and "MIGRATION_TD" also the MEZZO step. Steps without a row, such as COPY, leave
// no caption.
constexpr CaptionRow kCaptions[] = {
    {"APPLY_SOIL_SAMPLE", kSoilSampleManualCaption},
    {"PROFILE_SOIL_SAMPLE", kProfileSoilCaption},
    {"APPLY_PROFILE_SOIL_SAMPLE", kProfileSoilManualCaption},
    {"SRS_CLEAN_MAP", "Decimation"},
    {"SRS_SOIL_SUBRACT_MEAN_X", "SRS_SOIL_SUBRACT_MEAN_X"},
    {"SOIL", kSoilSampleCaption},
    {"CLEAR_X", "Background removal"},
    {"SUBTRACT_MEAN_X", "Background removal [X]"},
    {"CLEAR_Y", "Subract mean"},
    {"FILTER_FIR_X", "Horizontal bandpass filter (TD)"},
    {"FILTER_FIR_Y", "Vertical bandpass filter (TD)"},
    {"FILTER_USER_X", "User def. horizontal filter (TD)"},
    {"FILTER_USER_Y", "User def. vertical filter (TD)"},
    {"FILTER_FREQ", "Vertical bandpass filter (FD)"},
    {"FILTER_NOTCH", "Notch filter (FD)"},
    {"FILTER_HILBERT", "Envelope"},
    {"STC_LIN", "Linear gain"},
    {"STC_SMOOTH", "Smoothed gain"},
    {"STC_UD", "User defined gain"},
    {"MIGRATION_TD", "Migration (TD)"},
    {"MIGRATION_PT", "Migration (Pattern)"},
};

}  // namespace

CommandState& commandState()
{
    // Set up once, at the first call. The text fields start as blanks rather than zero bytes
    // because they are blank-padded and trimmed by their trailing blanks.
    static CommandState instance = [] {
        CommandState c {};
        std::memset(c.STEP_LIST, ' ', sizeof c.STEP_LIST);
        std::memset(c.IN_NAME, ' ', sizeof c.IN_NAME);
        std::memset(c.OUT_NAME, ' ', sizeof c.OUT_NAME);
        std::memset(c.STEP_FILES, ' ', sizeof c.STEP_FILES);
        return c;
    }();
    return instance;
}

std::string ScratchName(int32_t i)
{
    char number[8];
    // The number is padded with blanks, not zeros: step 1 writes "../SCRATCH/FILE_XXX.  1". The
    // clamp keeps it at three characters. The path is relative to the current directory.
    std::snprintf(number, sizeof number, "%3d", static_cast<int>(std::clamp(i, 0, 999)));
    return std::string("../SCRATCH/FILE_XXX.") + number;
}

void ProcessStepCaption(std::string_view line)
{
    SharedState& s = state();
    for (const CaptionRow& row : kCaptions) {
        if (!startsWith(line, row.key))
            continue;
        // The history holds 64 lines; a full one takes no more.
        if (s.N_COMMENTS >= 0 && s.N_COMMENTS < kMaxComments) {
            // History lines count from 1, so the count is raised first and is then the index of
            // the new line.
            s.N_COMMENTS += 1;
            StoreText(s.COMMENT[s.N_COMMENTS], kCommentLength, row.caption,
                      static_cast<int32_t>(std::strlen(row.caption)));
        }
        return;
    }
}

void ProcessStep(std::string_view line, float xMin, float xMax, const std::string& in, const std::string& out)
{
    SharedState& s = state();
    CloseTraceFile();
    // The file kind stays as the run's input named it; only the name and
    // the ".DT" test follow the step's input.
    char kind[3];
    // Saved because SetCurrentFile is given a name that may be a scratch file, whose ending says
    // nothing about the kind of data.
    std::memcpy(kind, s.FILE_EXT, 3);
    SetCurrentFile(in.data(), static_cast<int32_t>(in.size()));
    std::memcpy(s.FILE_EXT, kind, 3);
    // The test respects case, and scratch names end in a number, so it is true only for a step
    // that reads a file named with a capital ".DT".
    s.FILE_IS_DT = in.size() >= 3 && in.compare(in.size() - 3, 3, ".DT") == 0;
    HeaderRecord rec {};
    ReadHeader(rec);
    ProcessStepCaption(line);
    OpenTraceFile(in);
    const bool grid = startsWith(line, "WRITE_TOMO_2D") || startsWith(line, "WRITE_STANDARD_TARVO_3D");
    // The grid test comes first, so for the grid steps CreateOutputFile is not called at all. For
    // the others a failed creation ends the step before any trace is handled.
    if (!grid && CreateOutputFile(out) != 0) {
        closeUnits();
        return;
    }
    if (!runSoilRows(line, xMin, xMax) && !runFilterRows(line, xMin, xMax))
        runOtherRows(line, xMin, xMax, out);
    closeUnits();
}

// Arguments start at fixed columns, one blank after the keyword. "COMMAND CLEAR_X 0 5" stores
// "CLEAR_X 0 5" from column 9, and the step in turn finds "0 5" from its own column 9.
void ProcessCommand(std::string_view line)
{
    CommandState& c = commandState();
    RunSettings& r = runSettings();
    // The two blanks belong to the key: they keep RESET_PROP_VEL from matching here, and a bare
    // "RESET" without them is ignored. The run settings are not reset.
    if (startsWith(line, "RESET  ")) {
        c.STEP_COUNT = 0;
        std::memset(c.IN_NAME, ' ', sizeof c.IN_NAME);
        std::memset(c.OUT_NAME, ' ', sizeof c.OUT_NAME);
    } else if (startsWith(line, "CLOSE_17"))
        state().units.close(17);
    else if (startsWith(line, "FILE_IN"))
        setInput(FromColumn(line, 9));
    else if (startsWith(line, "FILE_OUT"))
        setOutput(FromColumn(line, 10));
    else if (startsWith(line, "COMMAND"))
        addStep(FromColumn(line, 9));
    else if (startsWith(line, "X_MIN"))
        readReal(FromColumn(line, 7), r.X_MIN);
    else if (startsWith(line, "X_MAX"))
        readReal(FromColumn(line, 7), r.X_MAX);
    else if (startsWith(line, "RESET_PROP_VEL"))
        r.N_PROP_VEL = 0;
    else if (startsWith(line, "MIGR_2_5_D_RESET"))
        r.N_NEIGHBOURS = 0;
    else if (startsWith(line, "MIGR_2_5_D_ADD"))
        addNeighbour(trimmed(FromColumn(line, 16)));
    else if (startsWith(line, "MIGR_SET"))
        setMigration(FromColumn(line, 9));
    else if (startsWith(line, "MIGR_FREQ_CUSTOM"))
        r.MIGR_FREQ_MODE = -1;
    else if (startsWith(line, "MIGR_FREQ_STANDARD"))
        r.MIGR_FREQ_MODE = 0;
    else if (startsWith(line, "COMPRESS_OUT"))
        setCompression(FromColumn(line, 14));
    else if (startsWith(line, "IGNORE_MARKER"))
        state().IGNORE_MARKER = 1;
    else if (startsWith(line, "EXE"))
        execute();
}

}  // namespace TraceMath
