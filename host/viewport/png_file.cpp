#include <png.h>

#include <new>
#include <stdexcept>

#include "viewport/raster_image.h"

namespace verdigo::host {

namespace {

// libpng writes through the stream; once the stream has failed, there is no point in compressing the rest.
void WriteToStream(png_structp png, png_bytep data, png_size_t size)
{
    auto& out = *static_cast<std::ostream*>(png_get_io_ptr(png));
    if (!out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size))) {
        png_error(png, "the stream failed");
    }
}

void FlushStream(png_structp png)
{
    static_cast<std::ostream*>(png_get_io_ptr(png))->flush();
}

// libpng's own handler would print "libpng error: ..." on standard error besides the failure the caller reports.
void FailWithoutPrinting(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

} // namespace

void WritePng(const RasterImage& image, std::ostream& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailWithoutPrinting, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::bad_alloc();
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("the picture could not be encoded");
    }
    png_set_write_fn(png, &out, WriteToStream, FlushStream);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The pixels are stored R, G, B, A in memory order on a little-endian machine.
    for (int y = 0; y < image.Height(); ++y) {
        png_write_row(png, reinterpret_cast<png_const_bytep>(&image.Pixels()[static_cast<size_t>(y) * image.Width()]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

} // namespace verdigo::host
