// Where colours stand in a picture: the browser test's reading of the
// screenshots Chromium takes (PNG, 8 bits a channel, RGB or RGBA, not
// interlaced). For each colour asked, the pixels within a small distance
// of it (font smoothing and line edges blend colours), counted, and the box
// they lie in.
//
//   kestram8_picture FILE.png [--in LEFT,TOP,RIGHT,BOTTOM] RRGGBB...
//
// prints "WIDTH HEIGHT", then a line a colour: "RRGGBB COUNT LEFT TOP RIGHT
// BOTTOM" (the box -1 -1 -1 -1 when no pixel is near it), counting only the
// pixels inside the box given with --in (its edges included). Exit status 2
// for a file it cannot read.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// How far a channel may lie from the colour asked.
constexpr int NEAR = 24;

struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int channels = 0;
  std::vector<std::uint8_t> pixels;  // rows of width * channels bytes
};

std::uint32_t big_endian(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// The rows unfiltered in place: each row's first byte names its filter.
bool unfilter(Picture& picture, const std::vector<std::uint8_t>& raw) {
  const std::size_t stride =
      std::size_t{picture.width} * static_cast<std::size_t>(picture.channels);
  const auto bpp = static_cast<std::size_t>(picture.channels);
  picture.pixels.assign(stride * picture.height, 0);
  for (std::size_t y = 0; y < picture.height; ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    const std::uint8_t* in = &raw[y * (stride + 1) + 1];
    std::uint8_t* out = &picture.pixels[y * stride];
    const std::uint8_t* up = y > 0 ? out - stride : nullptr;
    for (std::size_t x = 0; x < stride; ++x) {
      const int a = x >= bpp ? out[x - bpp] : 0;
      const int b = up ? up[x] : 0;
      const int c = up && x >= bpp ? up[x - bpp] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          predicted = 0;
          break;
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          predicted = (a + b) / 2;
          break;
        case 4:
          predicted = paeth(a, b, c);
          break;
        default:
          return false;
      }
      out[x] = static_cast<std::uint8_t>(in[x] + predicted);
    }
  }
  return true;
}

bool read_png(const std::string& path, Picture& picture) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  static constexpr std::array<std::uint8_t, 8> SIGNATURE{137, 80, 78, 71, 13, 10, 26, 10};
  if (bytes.size() < 8 || !std::equal(SIGNATURE.begin(), SIGNATURE.end(), bytes.begin())) {
    return false;
  }
  std::vector<std::uint8_t> compressed;
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = big_endian(&bytes[at]);
    const std::string type(bytes.begin() + static_cast<long>(at) + 4,
                           bytes.begin() + static_cast<long>(at) + 8);
    const std::uint8_t* data = &bytes[at + 8];
    if (at + 12 + length > bytes.size()) return false;
    if (type == "IHDR") {
      picture.width = big_endian(data);
      picture.height = big_endian(data + 4);
      const int depth = data[8], colour = data[9], interlace = data[12];
      if (depth != 8 || interlace != 0 || (colour != 2 && colour != 6)) return false;
      picture.channels = colour == 2 ? 3 : 4;
    } else if (type == "IDAT") {
      compressed.insert(compressed.end(), data, data + length);
    }
    at += 12 + length;
  }
  if (picture.channels == 0) return false;
  const std::size_t stride =
      std::size_t{picture.width} * static_cast<std::size_t>(picture.channels);
  std::vector<std::uint8_t> raw((stride + 1) * picture.height);
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) !=
          Z_OK ||
      size != raw.size()) {
    return false;
  }
  return unfilter(picture, raw);
}
}  // namespace

int main(int argc, char** argv) {
  Picture picture;
  if (argc < 2 || !read_png(argv[1], picture)) {
    std::fprintf(stderr, "kestram8_picture: %s: not a PNG this reads\n", argc < 2 ? "" : argv[1]);
    return 2;
  }
  std::printf("%u %u\n", picture.width, picture.height);
  // The box asked for, its edges in whole pixels.
  double box[4] = {0, 0, picture.width - 1.0, picture.height - 1.0};
  int first = 2;
  if (argc > 3 && std::string(argv[2]) == "--in") {
    if (std::sscanf(argv[3], "%lf,%lf,%lf,%lf", &box[0], &box[1], &box[2], &box[3]) != 4) {
      std::fprintf(stderr, "kestram8_picture: --in takes LEFT,TOP,RIGHT,BOTTOM\n");
      return 2;
    }
    first = 4;
  }
  const long region[4] = {std::lround(box[0]), std::lround(box[1]), std::lround(box[2]),
                          std::lround(box[3])};
  for (int k = first; k < argc; ++k) {
    const unsigned long rgb = std::strtoul(argv[k], nullptr, 16);
    const int want[3] = {static_cast<int>(rgb >> 16 & 255), static_cast<int>(rgb >> 8 & 255),
                         static_cast<int>(rgb & 255)};
    long count = 0;
    long left = -1, top = -1, right = -1, bottom = -1;
    for (std::uint32_t y = 0; y < picture.height; ++y) {
      for (std::uint32_t x = 0; x < picture.width; ++x) {
        const std::uint8_t* p = &picture.pixels[(std::size_t{y} * picture.width + x) *
                                                static_cast<std::size_t>(picture.channels)];
        if (x < region[0] || x > region[2] || y < region[1] || y > region[3]) continue;
        bool near = true;
        for (int c = 0; c < 3; ++c) near = near && std::abs(p[c] - want[c]) <= NEAR;
        if (!near) continue;
        if (count++ == 0) {
          left = right = x;
          top = bottom = y;
        }
        left = std::min<long>(left, x);
        right = std::max<long>(right, x);
        bottom = y;
      }
    }
    std::printf("%s %ld %ld %ld %ld %ld\n", argv[k], count, left, top, right, bottom);
  }
  return 0;
}
