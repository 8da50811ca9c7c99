/*
 * Wraps libjpeg-turbo for decoding and encoding in memory. The error handlers longjmp back to a
 * setjmp in a Guarded function, which then returns false. The public functions create the codec
 * object before that call and destroy it after it, so a jump never skips the cleanup. Both
 * directions use BGRX rows, so pixels move straight between the library and the buffers.
 */
#include "pictures/nviewlib/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the call that set the recovery point.
struct TRecoveringErrors {
    jpeg_error_mgr Manager{};
    std::jmp_buf Recovery{};
};

void JumpBack(j_common_ptr Info)
{
    // Info->err points at Manager, the first member of TRecoveringErrors, so the cast reaches the
    // jump buffer beside it.
    std::longjmp(reinterpret_cast<TRecoveringErrors*>(Info->err)->Recovery, 1);
}

void Silent(j_common_ptr)
{
}

jpeg_error_mgr* RecoveringErrors(TRecoveringErrors& Errors)
{
    jpeg_std_error(&Errors.Manager);
    Errors.Manager.error_exit = JumpBack;
    Errors.Manager.output_message = Silent;
    return &Errors.Manager;
}

// Reads the rows of a started decompression into Image. Kept apart from the
// function holding the recovery point, so no object with a destructor lives
// across the jump.
void ReadRows(jpeg_decompress_struct& Info, uint8_t* Pixels)
{
    // Four bytes a pixel and no padding, so row N starts at N x Width x 4: for a picture 100
    // pixels wide, row 3 starts at byte 1200.
    const size_t Stride = size_t(Info.output_width) * 4;
    while (Info.output_scanline < Info.output_height) {
        JSAMPROW Row = Pixels + Info.output_scanline * Stride;
        jpeg_read_scanlines(&Info, &Row, 1);
    }
}

void WriteRows(jpeg_compress_struct& Info, const TPixelImage& Image)
{
    const size_t Stride = size_t(Image.Width) * 4;
    while (Info.next_scanline < Info.image_height) {
        JSAMPROW Row = const_cast<uint8_t*>(Image.Bgrx.data()) + Info.next_scanline * Stride;
        jpeg_write_scanlines(&Info, &Row, 1);
    }
}

bool Decode(jpeg_decompress_struct& Info, TFileBytes Bytes, const TPixelTarget& Target)
{
    jpeg_mem_src(&Info, Bytes.data(), static_cast<unsigned long>(Bytes.size()));
    if (jpeg_read_header(&Info, TRUE) != JPEG_HEADER_OK)
        return false;
    // Huffman coding spends at least one bit on each 8 x 8 block.
    if (Info.arith_code ? !DimensionsAllowed(Info.image_width, Info.image_height)
                        : !EncodedDimensionsAllowed(Info.image_width, Info.image_height, Bytes.size()))
        return false;
    // The size checks above run on the header alone, before jpeg_start_decompress or the target
    // commit any memory. BGRX output matches the target's layout.
    Info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&Info);
    uint8_t* Pixels = Target(int32_t(Info.output_width), int32_t(Info.output_height));
    // A refusing target ends the decode before any row is read; DecodeJpeg still destroys the
    // started decompression.
    if (!Pixels)
        return false;
    ReadRows(Info, Pixels);
    jpeg_finish_decompress(&Info);
    return true;
}

// The recovery point for the library's fatal errors: a jump back gives false.
bool DecodeGuarded(jpeg_decompress_struct& Info, TRecoveringErrors& Errors, TFileBytes Bytes, const TPixelTarget& Target)
{
    // setjmp gives 0 on the first pass and 1 after JumpBack, so a fatal library error inside
    // Decode comes back here as false.
    if (setjmp(Errors.Recovery) != 0)
        return false;
    return Decode(Info, Bytes, Target);
}

} // namespace

bool DecodeJpeg(TFileBytes Bytes, const TPixelTarget& Target)
{
    TRecoveringErrors Errors;
    jpeg_decompress_struct Info{};
    Info.err = RecoveringErrors(Errors);
    jpeg_create_decompress(&Info);
    const bool Decoded = DecodeGuarded(Info, Errors, Bytes, Target);
    jpeg_destroy_decompress(&Info);
    return Decoded;
}

namespace {

bool Encode(jpeg_compress_struct& Info, const TPixelImage& Image, int32_t Quality, unsigned char*& Buffer,
            unsigned long& Size)
{
    // jpeg_mem_dest allocates Buffer with malloc as it grows and sets Size when compression
    // finishes; EncodeJpeg frees it.
    jpeg_mem_dest(&Info, &Buffer, &Size);
    Info.image_width = JDIMENSION(Image.Width);
    Info.image_height = JDIMENSION(Image.Height);
    Info.input_components = 4;
    Info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&Info);
    // Quality outside 1..100 is clamped: 0 becomes 1 and 150 becomes 100. TRUE forces
    // baseline-compatible quantisation tables.
    jpeg_set_quality(&Info, std::clamp(Quality, 1, 100), TRUE);
    jpeg_start_compress(&Info, TRUE);
    WriteRows(Info, Image);
    jpeg_finish_compress(&Info);
    return true;
}

bool EncodeGuarded(jpeg_compress_struct& Info, TRecoveringErrors& Errors, const TPixelImage& Image, int32_t Quality,
                   unsigned char*& Buffer, unsigned long& Size)
{
    if (setjmp(Errors.Recovery) != 0)
        return false;
    return Encode(Info, Image, Quality, Buffer, Size);
}

} // namespace

std::optional<std::vector<uint8_t>> EncodeJpeg(const TPixelImage& Image, int32_t Quality)
{
    if (Image.Width <= 0 || Image.Height <= 0)
        return std::nullopt;
    TRecoveringErrors Errors;
    jpeg_compress_struct Info{};
    Info.err = RecoveringErrors(Errors);
    jpeg_create_compress(&Info);
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    const bool Encoded = EncodeGuarded(Info, Errors, Image, Quality, Buffer, Size);
    jpeg_destroy_compress(&Info);
    if (!Encoded) {
        // After a jump, Buffer may already hold a partial allocation; free also accepts the null
        // left when none was made.
        std::free(Buffer);
        return std::nullopt;
    }
    std::vector<uint8_t> Bytes(Buffer, Buffer + Size);
    std::free(Buffer);
    return Bytes;
}
