/*
 * Encodes and decodes single tiles through libjpeg, turning its fatal errors into a false result
 * by longjmp. WriteJpegTile and ReadJpegTile own the strings and vectors, while jpegCompress and
 * jpegDecompress hold the setjmp points and only plain structs, so a jump skips no destructor.
 * Writing fills a temporary file and renames it once complete. Reading loads the whole file first,
 * then feeds libjpeg from memory and checks the image against the caller's limits before decoding
 * a row.
 */
#include "JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>
#include <jerror.h>

namespace {

struct JpegErrorState {
    // Has to stay the first member: libjpeg keeps a pointer to it in info->err, and the handlers
    // cast that pointer back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default ends the process. The jump
// lands at the setjmp of the running call, which destroys the libjpeg object and returns false.
void jpegErrorExit(j_common_ptr info)
{
    auto* state = reinterpret_cast<JpegErrorState*>(info->err);
    std::longjmp(state->jump, 1);
}

// Corrupt-data warnings (level -1) end the decoding as errors do: a short
// or damaged tile must not read as success.
void jpegEmitMessage(j_common_ptr info, int level)
{
    if (level < 0) {
        auto* state = reinterpret_cast<JpegErrorState*>(info->err);
        std::longjmp(state->jump, 1);
    }
}

// Replaces the default, which prints messages to stderr.
void jpegQuietOutput(j_common_ptr) {}

// A source over the file's bytes; past the end it answers end-of-image.
struct JpegMemorySource {
    // Must come first, because info->src points at this member. libjpeg itself moves
    // next_input_byte and bytes_in_buffer inside it.
    jpeg_source_mgr manager;
    const JOCTET* data;
    std::size_t size;
};

const JOCTET kJpegEoi[2] = {0xFF, JPEG_EOI};

void jpegInitSource(j_decompress_ptr) {}

boolean jpegFillInput(j_decompress_ptr info)
{
    // Reaching here means the data ended early: libjpeg then warns (-1).
    WARNMS(info, JWRN_JPEG_EOF);
    // With jpegEmitMessage installed, the warning above has already left by longjmp; these bytes
    // serve only a handler that returns.
    info->src->next_input_byte = kJpegEoi;
    info->src->bytes_in_buffer = 2;
    return TRUE;
}

void jpegSkipInput(j_decompress_ptr info, long count)
{
    jpeg_source_mgr* src = info->src;
    // A skip beyond the remaining bytes runs into jpegFillInput. With 10 bytes left and 50 to
    // skip, the file counts as cut short and the decoding fails.
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        jpegFillInput(info);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void jpegTermSource(j_decompress_ptr) {}

void jpegUseMemory(j_decompress_ptr info, JpegMemorySource& source, const std::vector<JOCTET>& bytes)
{
    source.manager.init_source = jpegInitSource;
    source.manager.fill_input_buffer = jpegFillInput;
    source.manager.skip_input_data = jpegSkipInput;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = jpegTermSource;
    source.manager.next_input_byte = bytes.data();
    source.manager.bytes_in_buffer = bytes.size();
    info->src = &source.manager;
}

bool jpegReadAll(const std::string& path, std::vector<JOCTET>& bytes)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    // The stream was opened at its end, so tellg gives the size; -1 for a failure and 0 for an
    // empty file are both refused here.
    if (size <= 0)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    return in.gcount() == size;
}

// The compression, apart from opening and closing the file: no objects with
// destructors live here, since an error leaves by longjmp.
bool jpegCompress(FILE* file, int width, int height, int channels, int quality, const unsigned char* data,
                  int stride, unsigned char* packed)
{
    jpeg_compress_struct info;
    JpegErrorState error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.output_message = jpegQuietOutput;
    // Placed before jpeg_create_compress because that call can already report an error through
    // error_exit.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = channels == 1 ? 1 : 3;
    info.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE holds the quantisation tables to the baseline range; libjpeg itself brings the quality
    // into 1 to 100.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_stdio_dest(&info, file);
    jpeg_start_compress(&info, TRUE);
    bool ok = true;
    while (info.next_scanline < info.image_height) {
        const unsigned char* row = data + static_cast<std::size_t>(info.next_scanline) * stride;
        JSAMPROW line = const_cast<JSAMPROW>(row);
        if (channels == 4) {
            // Keeps the first three bytes of each pixel: for a width of 2, bytes 0-2 and 4-6 of
            // the row become bytes 0-5 of packed.
            for (int x = 0; x < width; ++x)
                std::memcpy(packed + 3 * x, row + 4 * x, 3);
            line = packed;
        }
        if (jpeg_write_scanlines(&info, &line, 1) != 1) {
            ok = false;
            break;
        }
    }
    // Skipped after a failed row, since finishing with rows still missing is itself an error in
    // libjpeg.
    if (ok)
        jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return ok;
}

bool jpegDecompress(const std::vector<JOCTET>& bytes, unsigned char* destination, int stride, int maxWidth,
                    int maxHeight, int maxComponents, std::vector<unsigned char>& scratch)
{
    jpeg_decompress_struct info;
    JpegErrorState error;
    JpegMemorySource source;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.emit_message = jpegEmitMessage;
    error.manager.output_message = jpegQuietOutput;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Has to follow jpeg_create_decompress, which clears the struct apart from its error and
    // client pointers and would drop a source set earlier.
    jpegUseMemory(&info, source, bytes);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        longjmp(error.jump, 1);
    const int width = static_cast<int>(info.image_width), height = static_cast<int>(info.image_height);
    const int components = info.num_components;
    // These limits also guard scratch, which the caller sized as maxWidth * maxComponents *
    // maxHeight bytes.
    if (width <= 0 || height <= 0 || width > maxWidth || height > maxHeight || components > maxComponents)
        longjmp(error.jump, 1);
    info.dct_method = JDCT_FLOAT;
    info.do_fancy_upsampling = TRUE;
    info.do_block_smoothing = TRUE;
    jpeg_start_decompress(&info);
    const int rowBytes = width * static_cast<int>(info.output_components);
    if (static_cast<int>(info.output_width) != width || static_cast<int>(info.output_height) != height ||
        rowBytes > stride)
        longjmp(error.jump, 1);
    // Tight rows decode straight into the destination. A 5 pixel row of three components takes 15
    // bytes; with a stride of 16 it goes through scratch, and the copy leaves the padding byte
    // alone.
    const bool direct = rowBytes == stride;
    unsigned char* target = direct ? destination : scratch.data();
    while (info.output_scanline < info.output_height) {
        JSAMPROW line = target + static_cast<std::size_t>(info.output_scanline) * rowBytes;
        if (jpeg_read_scanlines(&info, &line, 1) != 1)
            longjmp(error.jump, 1);
    }
    // Reads on to the end-of-image marker, so a file cut off after its last row still fails, and
    // does so before scratch is copied out.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (!direct)
        for (int r = 0; r < height; ++r)
            std::memcpy(destination + static_cast<std::size_t>(r) * stride,
                        scratch.data() + static_cast<std::size_t>(r) * rowBytes, static_cast<std::size_t>(rowBytes));
    return true;
}

}  // namespace

bool WriteJpegTile(const std::string& path, int width, int height, int channels, int quality, const void* data,
                   int stride)
{
    if (width <= 0 || height <= 0 || !data || (channels != 1 && channels != 3 && channels != 4))
        return false;
    // Rows of the library's tile buffers are padded to four bytes.
    const int rowStride = channels == 4 ? width * 4 : (width * (channels == 1 ? 1 : 3) + 3) / 4 * 4;
    if (stride < rowStride)
        return false;
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    // Allocated here and not in jpegCompress, where a longjmp would pass over its destructor.
    std::vector<unsigned char> packed(static_cast<std::size_t>(width) * 3);
    bool ok = jpegCompress(file, width, height, channels, quality, static_cast<const unsigned char*>(data), stride,
                           packed.data());
    // The library call stands before "&& ok" so that flushing and closing happen even after a
    // failed compression. ftell has to come before fclose, and its -1 on failure is caught by size
    // > 0.
    ok = std::fflush(file) == 0 && ok;
    const long size = std::ftell(file);
    ok = std::fclose(file) == 0 && ok && size > 0;
    if (ok)
        ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool ReadJpegTile(const std::string& path, void* destination, int stride, int maxWidth, int maxHeight,
                  int maxComponents)
{
    if (!destination || stride <= 0)
        return false;
    std::vector<JOCTET> bytes;
    if (!jpegReadAll(path, bytes))
        return false;
    // Sized for the largest tile allowed, because the real dimensions are known only inside
    // jpegDecompress, which must not own a vector.
    std::vector<unsigned char> scratch(static_cast<std::size_t>(maxWidth) * maxComponents * maxHeight);
    return jpegDecompress(bytes, static_cast<unsigned char*>(destination), stride, maxWidth, maxHeight,
                          maxComponents, scratch);
}
