// SPDX-License-Identifier: GPL-3.0-or-later
#include "Encoders.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Turns pictures in memory into the bytes of DIB, cursor, icon and PNG files, and converts or
// enlarges them for that purpose. The Put helpers append to a growing buffer, so the order of
// calls is the file layout. The DIB, cursor and icon encoders share the info header and the
// bottom-up row packing, while PNG has its own big-endian chunks and top-down rows. Nothing here
// touches the disk; callers receive the finished bytes.
void Put16(Bytes &b, unsigned v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void Put32(Bytes &b, std::uint32_t v)
{
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
// PNG stores its numbers high byte first, the reverse of Put32.
void Put32BE(Bytes &b, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(std::uint8_t(v >> s));
}

// Rows are padded to whole 32-bit words: 190 pixels at 1 bit give (190 + 31) / 32 = 6 words, so 24
// bytes.
int RowBytes(int w, int bpp) { return ((w * bpp + 31) / 32) * 4; }

// For cursors and icons, h is twice the picture's height, because the mask is stacked with the
// picture under one header.
void PutInfoHeader(Bytes &b, int w, int h, int bpp, std::uint32_t imageSize, std::uint32_t colors)
{
    Put32(b, 40);
    Put32(b, std::uint32_t(w));
    Put32(b, std::uint32_t(h));  // positive: rows bottom-up
    Put16(b, 1);                 // planes
    Put16(b, unsigned(bpp));
    Put32(b, 0);                 // no compression
    Put32(b, imageSize);
    Put32(b, 0);                 // no resolution: the program draws pixel for pixel
    Put32(b, 0);
    Put32(b, colors);
    Put32(b, 0);
}

void PutPalette(Bytes &b, const std::vector<Rgb> &palette)
{
    for (const Rgb &c : palette) {
        b.push_back(c.B);
        b.push_back(c.G);
        b.push_back(c.R);
        b.push_back(0);
    }
}

// Packs rows of indexes (top row first in src) bottom-up at bpp bits.
void PutRows(Bytes &b, int w, int h, int bpp, const std::function<unsigned(int, int)> &index)
{
    const int rowBytes = RowBytes(w, bpp);
    for (int y = h - 1; y >= 0; --y) {
        // Starts at zero because pixels are OR-ed in and the padding bits are never written.
        Bytes row(std::size_t(rowBytes), 0);
        for (int x = 0; x < w; ++x) {
            const unsigned v = index(x, y);
            const int bit = x * bpp;
            // The leftmost pixel takes the highest bits: at 1 bit, x = 10 lands in byte 1, shifted
            // by 8 - 1 - 2 = 5. A value wider than bpp bits would spill into its neighbours.
            row[std::size_t(bit / 8)] |= std::uint8_t(v << (8 - bpp - bit % 8));
        }
        b.insert(b.end(), row.begin(), row.end());
    }
}

// The length counts the data alone, while the checksum also covers the four type letters; hence
// the joined body.
void PutChunk(Bytes &png, const char *type, const Bytes &data)
{
    Put32BE(png, std::uint32_t(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    Put32BE(png, std::uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

} // namespace

Rgba8Image ToRgba8(const RgbaImage &img)
{
    Rgba8Image out{img.W, img.H, std::vector<std::uint8_t>(std::size_t(img.W) * img.H * 4)};
    // Clamping comes first, so values outside 0 to 1 cannot wrap around in the byte; 0.5 becomes
    // 128.
    auto byte = [](double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    for (std::size_t i = 0; i < img.R.size(); ++i) {
        out.Px[i * 4] = byte(img.R[i]);
        out.Px[i * 4 + 1] = byte(img.G[i]);
        out.Px[i * 4 + 2] = byte(img.B[i]);
        out.Px[i * 4 + 3] = byte(img.A[i]);
    }
    return out;
}

// Every pixel comes out opaque, index 0 included. Each pixel value must be a valid index into the
// palette, so a picture drawn without one needs a palette first.
Rgba8Image ToRgba8(const IndexedImage &img)
{
    Rgba8Image out{img.W, img.H, std::vector<std::uint8_t>(std::size_t(img.W) * img.H * 4)};
    for (std::size_t i = 0; i < img.Pixels.size(); ++i) {
        const Rgb c = img.Palette[img.Pixels[i]];
        out.Px[i * 4] = c.R;
        out.Px[i * 4 + 1] = c.G;
        out.Px[i * 4 + 2] = c.B;
        out.Px[i * 4 + 3] = 255;
    }
    return out;
}

// The result begins directly with the info header, without the file header of a .bmp.
Bytes EncodeDib(const IndexedImage &img)
{
    if (img.Bpp != 1 && img.Bpp != 4 && img.Bpp != 8)
        throw std::invalid_argument("bits per pixel");
    // A palette may be shorter than the depth allows, but not longer: at most 2 colours at 1 bit,
    // 16 at 4 bits.
    if (img.Palette.empty() || img.Palette.size() > (std::size_t(1) << img.Bpp))
        throw std::invalid_argument("palette size");
    Bytes b;
    PutInfoHeader(b, img.W, img.H, img.Bpp, std::uint32_t(RowBytes(img.W, img.Bpp) * img.H),
                  std::uint32_t(img.Palette.size()));
    PutPalette(b, img.Palette);
    PutRows(b, img.W, img.H, img.Bpp, [&](int x, int y) { return unsigned(img.At(x, y)); });
    return b;
}

// Reads pixel values by meaning (0 transparent, 1 black, 2 white) and ignores the picture's own
// palette.
Bytes EncodeCursor(const IndexedImage &img, int hotX, int hotY)
{
    // The image part is an icon-style DIB: twice the height, the XOR picture
    // then the AND mask (1 = transparent).
    Bytes dib;
    const std::uint32_t planeBytes = std::uint32_t(RowBytes(img.W, 1) * img.H);
    PutInfoHeader(dib, img.W, 2 * img.H, 1, 2 * planeBytes, 2);
    PutPalette(dib, {{0, 0, 0}, {255, 255, 255}});
    // Transparent pixels are 0 here and 1 in the mask, which leaves the screen unchanged; black is
    // 0 and 0, white 1 and 0.
    PutRows(dib, img.W, img.H, 1, [&](int x, int y) { return img.At(x, y) == 2 ? 1u : 0u; });
    PutRows(dib, img.W, img.H, 1, [&](int x, int y) { return img.At(x, y) == 0 ? 1u : 0u; });
    Bytes b;
    Put16(b, 0);
    Put16(b, 2);  // cursor
    Put16(b, 1);
    b.push_back(std::uint8_t(img.W));
    b.push_back(std::uint8_t(img.H));
    b.push_back(2);  // colours
    b.push_back(0);
    Put16(b, unsigned(hotX));
    Put16(b, unsigned(hotY));
    Put32(b, std::uint32_t(dib.size()));
    // Where the image starts: a 6-byte header plus one 16-byte entry.
    Put32(b, 22);
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}

Bytes EncodeIcon(const std::vector<Rgba8Image> &sizes)
{
    std::vector<Bytes> images;
    for (const Rgba8Image &img : sizes) {
        Bytes dib;
        const std::uint32_t colourBytes = std::uint32_t(img.W * img.H * 4);
        const std::uint32_t maskBytes = std::uint32_t(RowBytes(img.W, 1) * img.H);
        PutInfoHeader(dib, img.W, 2 * img.H, 32, colourBytes + maskBytes, 0);
        for (int y = img.H - 1; y >= 0; --y)
            for (int x = 0; x < img.W; ++x) {
                const std::uint8_t *p = &img.Px[(std::size_t(y) * img.W + x) * 4];
                dib.insert(dib.end(), {p[2], p[1], p[0], p[3]});
            }
        // Only fully transparent pixels are masked out; soft edges keep their partial alpha in the
        // colour data.
        PutRows(dib, img.W, img.H, 1,
                [&](int x, int y) { return img.Px[(std::size_t(y) * img.W + x) * 4 + 3] == 0 ? 1u : 0u; });
        images.push_back(std::move(dib));
    }
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);  // icon
    Put16(b, unsigned(sizes.size()));
    // Images follow the header and all the entries: with six sizes the first starts at 6 + 16 * 6
    // = 102. The later loop must append them in this same order for the offsets to hold.
    std::uint32_t offset = std::uint32_t(6 + 16 * sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        b.push_back(std::uint8_t(sizes[i].W & 0xff));  // 0 stands for 256
        b.push_back(std::uint8_t(sizes[i].H & 0xff));
        b.push_back(0);
        b.push_back(0);
        Put16(b, 1);
        Put16(b, 32);
        Put32(b, std::uint32_t(images[i].size()));
        Put32(b, offset);
        offset += std::uint32_t(images[i].size());
    }
    for (const Bytes &img : images)
        b.insert(b.end(), img.begin(), img.end());
    return b;
}

Bytes EncodePng(const Rgba8Image &img)
{
    Bytes raw;
    for (int y = 0; y < img.H; ++y) {
        // Each PNG row begins with a byte naming its filter, so a row takes W * 4 + 1 bytes.
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), img.Px.begin() + long(y) * img.W * 4, img.Px.begin() + long(y + 1) * img.W * 4);
    }
    // The worst-case size; compress2 replaces it with the real one, to which the buffer is then
    // cut.
    uLongf packedSize = compressBound(uLong(raw.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib");
    packed.resize(packedSize);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    Put32BE(header, std::uint32_t(img.W));
    Put32BE(header, std::uint32_t(img.H));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

// Repeats each pixel as a factor x factor block without smoothing: at factor 8, output columns 8
// to 15 all read source column 1. The factor must be at least 1.
Rgba8Image Enlarge(const Rgba8Image &img, int factor)
{
    Rgba8Image out{img.W * factor, img.H * factor, {}};
    out.Px.resize(std::size_t(out.W) * out.H * 4);
    for (int y = 0; y < out.H; ++y)
        for (int x = 0; x < out.W; ++x)
            std::copy_n(&img.Px[(std::size_t(y / factor) * img.W + x / factor) * 4], 4,
                        &out.Px[(std::size_t(y) * out.W + x) * 4]);
    return out;
}
