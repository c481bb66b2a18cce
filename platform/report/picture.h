#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace report {

// A decoded picture: premultiplied 32-bit pixels in the byte order cairo's ARGB32 uses. A JPEG keeps its
// original bytes as well, so the PDF embeds the photo as it came instead of re-encoding it.
class Picture {
public:
    // Reads PNG, JPEG or uncompressed BMP, recognised by content; anything else raises EReportError.
    static std::shared_ptr<const Picture> FromBytes(std::string_view bytes);
    static std::shared_ptr<const Picture> FromFile(const std::string& path);

    int Width = 0;
    int Height = 0;
    int Stride = 0;  // bytes per row
    std::vector<std::uint8_t> Pixels;
    std::string Jpeg;  // the source bytes when the picture came from a JPEG
};

}  // namespace report
