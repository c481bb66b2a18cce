#include "platform/report/picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/report/pipeline.h"

#include <cairo.h>
#include <jpeglib.h>

namespace report {
namespace {

struct PngSource {
    std::string_view Bytes;
    size_t Offset = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* src = static_cast<PngSource*>(closure);
    if (src->Bytes.size() - src->Offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, src->Bytes.data() + src->Offset, length);
    src->Offset += length;
    return CAIRO_STATUS_SUCCESS;
}

std::shared_ptr<Picture> FromSurface(cairo_surface_t* surface) {
    auto pic = std::make_shared<Picture>();
    cairo_surface_flush(surface);
    pic->Width = cairo_image_surface_get_width(surface);
    pic->Height = cairo_image_surface_get_height(surface);
    pic->Stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    pic->Pixels.assign(data, data + static_cast<size_t>(pic->Stride) * static_cast<size_t>(pic->Height));
    return pic;
}

std::shared_ptr<Picture> DecodePng(std::string_view bytes) {
    PngSource src{bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &src);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw EReportError("Imagem PNG inválida.");
    }
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                                           cairo_image_surface_get_height(surface));
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        surface = argb;
    }
    auto pic = FromSurface(surface);
    cairo_surface_destroy(surface);
    return pic;
}

struct JpegError {
    jpeg_error_mgr Mgr;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->Message);
    std::longjmp(err->Jump, 1);
}

void JpegSilence(j_common_ptr, int) {}

// Decodes into rows of RGB; returns false with the decoder's message on a corrupt file. Kept free of
// objects with destructors, since the decoder reports errors by a long jump.
bool DecodeJpegRgb(const unsigned char* data, size_t size, std::vector<unsigned char>& rgb, int& width, int& height,
                   char* message) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.Mgr);
    err.Mgr.error_exit = JpegErrorExit;
    err.Mgr.emit_message = JpegSilence;
    if (setjmp(err.Jump)) {
        std::strcpy(message, err.Message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    rgb.resize(static_cast<size_t>(width) * 3 * static_cast<size_t>(height));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb.data() + static_cast<size_t>(cinfo.output_scanline) * static_cast<size_t>(width) * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

void PutPixel(Picture& pic, int x, int y, unsigned r, unsigned g, unsigned b, unsigned a = 255) {
    auto* px = reinterpret_cast<std::uint32_t*>(pic.Pixels.data() + static_cast<size_t>(y) * pic.Stride) + x;
    r = r * a / 255;
    g = g * a / 255;
    b = b * a / 255;
    *px = (a << 24) | (r << 16) | (g << 8) | b;
}

std::shared_ptr<Picture> Blank(int width, int height) {
    if (width <= 0 || height <= 0 || width > 20000 || height > 20000)
        throw EReportError("Dimensões de imagem inválidas.");
    auto pic = std::make_shared<Picture>();
    pic->Width = width;
    pic->Height = height;
    pic->Stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    pic->Pixels.assign(static_cast<size_t>(pic->Stride) * static_cast<size_t>(height), 0);
    return pic;
}

std::shared_ptr<Picture> DecodeJpeg(std::string_view bytes) {
    std::vector<unsigned char> rgb;
    int width = 0, height = 0;
    char message[JMSG_LENGTH_MAX] = {};
    if (!DecodeJpegRgb(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), rgb, width, height, message))
        throw EReportError(std::string("Imagem JPEG inválida: ") + message);
    auto pic = Blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
            PutPixel(*pic, x, y, p[0], p[1], p[2]);
        }
    pic->Jpeg.assign(bytes);
    return pic;
}

std::uint32_t Le(std::string_view b, size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// Uncompressed Windows bitmaps of 8, 24 or 32 bits per pixel, as the system's logos are stored.
std::shared_ptr<Picture> DecodeBmp(std::string_view b) {
    if (b.size() < 54) throw EReportError("Imagem BMP inválida.");
    const std::uint32_t offset = Le(b, 10, 4);
    const std::int32_t width = static_cast<std::int32_t>(Le(b, 18, 4));
    const std::int32_t raw_height = static_cast<std::int32_t>(Le(b, 22, 4));
    const unsigned bpp = Le(b, 28, 2);
    const std::uint32_t compression = Le(b, 30, 4);
    const std::uint32_t header = Le(b, 14, 4);
    if ((compression != 0 && compression != 3) || (bpp != 8 && bpp != 24 && bpp != 32))
        throw EReportError("Formato BMP não suportado (" + std::to_string(bpp) + " bits).");
    const bool bottom_up = raw_height > 0;
    const int height = bottom_up ? raw_height : -raw_height;
    auto pic = Blank(width, height);
    const size_t row_size = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    if (offset > b.size() || row_size * static_cast<size_t>(height) > b.size() - offset)
        throw EReportError("Imagem BMP truncada.");
    const size_t palette = 14 + header;
    for (int y = 0; y < height; ++y) {
        const size_t row = offset + row_size * static_cast<size_t>(bottom_up ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            unsigned r, g, bl;
            if (bpp == 8) {
                const size_t entry = palette + 4 * static_cast<unsigned char>(b[row + static_cast<size_t>(x)]);
                if (entry + 3 > b.size()) throw EReportError("Imagem BMP truncada.");
                bl = static_cast<unsigned char>(b[entry]);
                g = static_cast<unsigned char>(b[entry + 1]);
                r = static_cast<unsigned char>(b[entry + 2]);
            } else {
                const size_t at = row + static_cast<size_t>(x) * (bpp / 8);
                bl = static_cast<unsigned char>(b[at]);
                g = static_cast<unsigned char>(b[at + 1]);
                r = static_cast<unsigned char>(b[at + 2]);
            }
            PutPixel(*pic, x, y, r, g, bl);
        }
    }
    return pic;
}

}  // namespace

std::shared_ptr<const Picture> Picture::FromBytes(std::string_view bytes) {
    if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return DecodePng(bytes);
    if (bytes.size() >= 3 && bytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3)) return DecodeJpeg(bytes);
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "BM") return DecodeBmp(bytes);
    throw EReportError("Formato de imagem não suportado.");
}

std::shared_ptr<const Picture> Picture::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EReportError("Não foi possível abrir a imagem \"" + path + "\".");
    std::ostringstream content;
    content << in.rdbuf();
    return FromBytes(content.str());
}

}  // namespace report
