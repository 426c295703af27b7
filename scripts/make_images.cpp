// Generates the XPM images of Zugwerk: the twelve 32x32 piece images, the
// window icon and the start-up splash picture.
//
// The piece shapes come from the chess glyphs of the DejaVu Sans font
// (U+2654..U+265F). Each glyph is rendered white-on-black at eight times the
// final size, box-filtered down to 32x32 and thresholded, so the images only
// use "None" (transparent), black and white:
//   - white piece: the filled glyph gives the silhouette, the outlined glyph
//     is painted on top in black, and the silhouette border is forced black;
//   - black piece: the filled glyph is painted in black, its inner detail
//     lines (holes enclosed by the silhouette) are painted in white.
// The splash picture is drawn with wxGraphicsContext plus glyph and text
// coverage maps, then reduced to at most 64 colours (median cut).
//
// This is a stand-alone tool, built and run by scripts/make_images.sh; it is
// not part of the program's build. It needs a display (run under xvfb-run).
//
// Usage: make_images <output-directory> [<preview-directory>]
// With a preview directory, enlarged PNG renderings of the generated images
// are written there as well.

#include <wx/wx.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kGlyphFace = "DejaVu Sans";
const char* const kTitleFace = "DejaVu Serif";

const int kSuper = 8;       // supersampling factor for the piece glyphs
const int kPiece = 32;      // final piece image size
const int kPieceHeight = 29; // target glyph height in final pixels

// ---------------------------------------------------------------------------
// Coverage maps

struct Gray {
    int w = 0;
    int h = 0;
    std::vector<float> v;

    Gray() = default;
    Gray(int width, int height) : w(width), h(height), v(size_t(width) * height, 0.0f) {}

    float at(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
        return v[size_t(y) * w + x];
    }
    float& ref(int x, int y) { return v[size_t(y) * w + x]; }
};

struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;   // inclusive; empty when x1 < x0
    bool empty() const { return x1 < x0; }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

wxFont makeFont(const wxString& face, int pixelHeight, bool bold = false) {
    wxFont font(wxFontInfo().FaceName(face).Bold(bold));
    font.SetPixelSize(wxSize(0, pixelHeight));
    return font;
}

// Renders text in white on black into a w x h canvas at (x, y) and returns
// its coverage (0 = background, 1 = fully inked).
Gray renderText(const wxString& text, const wxFont& font, int w, int h, int x, int y) {
    wxBitmap bmp(w, h, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(text, x, y);
    }
    const wxImage img = bmp.ConvertToImage();
    const unsigned char* data = img.GetData();
    Gray g(w, h);
    for (size_t i = 0; i < g.v.size(); ++i)
        g.v[i] = (data[3 * i] + data[3 * i + 1] + data[3 * i + 2]) / (3.0f * 255.0f);
    return g;
}

Box inkBox(const Gray& g, float limit = 0.02f) {
    Box b;
    b.x0 = g.w;
    b.y0 = g.h;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            if (g.at(x, y) > limit) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    if (b.x1 < 0) b = Box();
    return b;
}

Box unite(const Box& a, const Box& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    Box r;
    r.x0 = std::min(a.x0, b.x0);
    r.y0 = std::min(a.y0, b.y0);
    r.x1 = std::max(a.x1, b.x1);
    r.y1 = std::max(a.y1, b.y1);
    return r;
}

Gray maxOf(const Gray& a, const Gray& b) {
    Gray r(a.w, a.h);
    for (size_t i = 0; i < r.v.size(); ++i) r.v[i] = std::max(a.v[i], b.v[i]);
    return r;
}

// Box-filters the hi-res map down by kSuper, taking hi-res pixel
// (ox + x * kSuper, oy + y * kSuper) as the corner of final pixel (x, y).
Gray downsample(const Gray& hi, int ox, int oy, int size) {
    Gray r(size, size);
    const float norm = 1.0f / (kSuper * kSuper);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sum = 0.0f;
            for (int j = 0; j < kSuper; ++j)
                for (int i = 0; i < kSuper; ++i)
                    sum += hi.at(ox + x * kSuper + i, oy + y * kSuper + j);
            r.ref(x, y) = sum * norm;
        }
    return r;
}

// How far a downsampled map is from pure 0/1 values; lower is crisper.
float blur(const Gray& g) {
    float s = 0.0f;
    for (float c : g.v) s += std::min(c, 1.0f - c);
    return s;
}

// ---------------------------------------------------------------------------
// Indexed images and the XPM writer

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Indexed {
    int w = 0;
    int h = 0;
    std::vector<int> pix;          // palette index per pixel, -1 = transparent
    std::vector<Rgb> palette;
};

// Symbols used for the colours; neither '"' nor '\\' may appear in XPM rows.
const std::string kSymbols =
    ".X#o+@O$%&*=-;:>,<1234567890qwertyuipasdfghjklzxcvbnmMNBVCZASDFGHJKLPIUYTREWQ!~^/()_`'][{}|";

bool writeXpm(const std::string& path, const std::string& name, const Indexed& img) {
    const bool transparent =
        std::find(img.pix.begin(), img.pix.end(), -1) != img.pix.end();
    const size_t colours = img.palette.size() + (transparent ? 1 : 0);
    if (img.palette.size() > kSymbols.size()) {
        std::fprintf(stderr, "%s: too many colours\n", name.c_str());
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    std::fprintf(f, "/* XPM */\n");
    std::fprintf(f, "static const char* const %s_xpm[] = {\n", name.c_str());
    std::fprintf(f, "\"%d %d %zu 1\",\n", img.w, img.h, colours);
    if (transparent) std::fprintf(f, "\"  c None\",\n");
    for (size_t i = 0; i < img.palette.size(); ++i) {
        const Rgb& c = img.palette[i];
        std::fprintf(f, "\"%c c #%02X%02X%02X\",\n", kSymbols[i], c.r, c.g, c.b);
    }
    for (int y = 0; y < img.h; ++y) {
        std::string row;
        for (int x = 0; x < img.w; ++x) {
            const int p = img.pix[size_t(y) * img.w + x];
            row += p < 0 ? ' ' : kSymbols[size_t(p)];
        }
        std::fprintf(f, "\"%s\"%s\n", row.c_str(), y + 1 < img.h ? "," : "");
    }
    std::fprintf(f, "};\n");
    std::fclose(f);
    return true;
}

// Writes an enlarged PNG of the image over a checkerboard of the four
// board square colours, for checking the result by eye.
void writePreview(const std::string& path, const Indexed& img, int zoom) {
    static const Rgb squares[4] = {{255, 255, 255}, {192, 192, 192}, {255, 128, 128}, {192, 96, 96}};
    const int cols = img.w <= kPiece ? 4 : 1;
    wxImage out(img.w * zoom * cols, img.h * zoom);
    for (int k = 0; k < cols; ++k)
        for (int y = 0; y < img.h * zoom; ++y)
            for (int x = 0; x < img.w * zoom; ++x) {
                const int p = img.pix[size_t(y / zoom) * img.w + x / zoom];
                const Rgb c = p < 0 ? squares[k] : img.palette[size_t(p)];
                out.SetRGB(k * img.w * zoom + x, y, c.r, c.g, c.b);
            }
    out.SaveFile(path, wxBITMAP_TYPE_PNG);
}

// ---------------------------------------------------------------------------
// Pieces

struct PieceShape {
    const char* name;       // king, queen, ...
    wxUniChar filled;       // solid glyph
    wxUniChar outlined;     // outline glyph
};

const PieceShape kShapes[] = {
    {"king", 0x265A, 0x2654},   {"queen", 0x265B, 0x2655}, {"rook", 0x265C, 0x2656},
    {"bishop", 0x265D, 0x2657}, {"knight", 0x265E, 0x2658}, {"pawn", 0x265F, 0x2659},
};

struct HiResPiece {
    Gray filled;
    Gray outlined;
    Gray ink;       // union of both
    Gray dark;      // black parts of the white piece
    Box box;
};

// Binary erosion (grow = false) or dilation (grow = true) with a disc of the
// given radius, limited to the box (the map is zero outside it).
Gray morph(const Gray& in, const Box& box, int radius, bool grow) {
    Gray out(in.w, in.h);
    std::vector<std::pair<int, int>> disc;
    for (int j = -radius; j <= radius; ++j)
        for (int i = -radius; i <= radius; ++i)
            if (i * i + j * j <= radius * radius) disc.emplace_back(i, j);
    const int m = grow ? radius : 0;
    for (int y = std::max(0, box.y0 - m); y <= std::min(in.h - 1, box.y1 + m); ++y)
        for (int x = std::max(0, box.x0 - m); x <= std::min(in.w - 1, box.x1 + m); ++x) {
            bool hit = !grow;
            for (const auto& d : disc) {
                const bool set = in.at(x + d.first, y + d.second) >= 0.5f;
                if (grow ? set : !set) {
                    hit = grow;
                    break;
                }
            }
            out.ref(x, y) = hit ? 1.0f : 0.0f;
        }
    return out;
}

// The black parts of the white piece. Mostly these are the strokes of the
// outlined glyph, but solid areas of it that are much thicker than a stroke
// (the bishop's mitre) would turn into a dark blob at 32x32. Such areas are
// shown inverted instead: light inside a rim of one stroke, with their
// cut-outs (the mitre's cross) as thin black lines.
Gray whitePieceDark(const HiResPiece& p, int stroke) {
    // Seeds of thick areas: where a disc of twice the stroke width fits.
    const Gray seeds = morph(morph(p.outlined, p.box, stroke, false), p.box, stroke, true);
    const Gray near = morph(seeds, p.box, 2 * stroke, true);

    Gray cut(p.outlined.w, p.outlined.h);     // holes of both glyphs near a seed
    Gray solid(p.outlined.w, p.outlined.h);   // thick area with its cut-outs filled
    for (size_t i = 0; i < cut.v.size(); ++i) {
        const bool o = p.outlined.v[i] >= 0.5f;
        cut.v[i] = near.v[i] >= 0.5f && !o && p.filled.v[i] < 0.5f;
        solid.v[i] = o || cut.v[i] >= 0.5f;
    }
    const Gray interior = morph(solid, p.box, stroke * 4 / 5, false);
    const Gray thinCut = morph(cut, p.box, stroke / 3, false);

    Gray dark(p.outlined.w, p.outlined.h);
    for (size_t i = 0; i < dark.v.size(); ++i) {
        if (thinCut.v[i] >= 0.5f)
            dark.v[i] = 1.0f;                   // cut-out line
        else if (interior.v[i] >= 0.5f && near.v[i] >= 0.5f)
            dark.v[i] = 0.0f;                   // inverted thick area
        else
            dark.v[i] = p.outlined.v[i];        // ordinary stroke
    }
    return dark;
}

// Renders both glyphs of a piece at the hi-res working size.
HiResPiece renderPiece(const PieceShape& shape, int pixelSize) {
    const int canvas = pixelSize * 2;
    const wxFont font = makeFont(kGlyphFace, pixelSize);
    HiResPiece p;
    p.filled = renderText(wxString(shape.filled), font, canvas, canvas, pixelSize / 2, pixelSize / 2);
    p.outlined = renderText(wxString(shape.outlined), font, canvas, canvas, pixelSize / 2, pixelSize / 2);
    p.ink = maxOf(p.filled, p.outlined);
    p.box = unite(inkBox(p.filled), inkBox(p.outlined));
    // The strokes of the glyphs are about 6% of the glyph height.
    p.dark = whitePieceDark(p, std::max(1, int(std::lround(p.box.height() * 0.06))));
    return p;
}

// Pixels of the final image that are enclosed by the silhouette: everything
// not reachable from the image border through non-solid pixels (4-connected).
std::vector<bool> enclosed(const std::vector<bool>& solid, int w, int h) {
    std::vector<bool> outside(solid.size(), false);
    std::vector<int> stack;
    auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const size_t i = size_t(y) * w + x;
        if (solid[i] || outside[i]) return;
        outside[i] = true;
        stack.push_back(int(i));
    };
    for (int x = 0; x < w; ++x) {
        push(x, 0);
        push(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        push(0, y);
        push(w - 1, y);
    }
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int x = i % w, y = i / w;
        push(x + 1, y);
        push(x - 1, y);
        push(x, y + 1);
        push(x, y - 1);
    }
    std::vector<bool> inside(solid.size());
    for (size_t i = 0; i < solid.size(); ++i) inside[i] = !outside[i];
    return inside;
}

enum { kBlack = 0, kWhite = 1 };

Indexed composePiece(const HiResPiece& p, int ox, int oy, bool white) {
    const Gray ink = downsample(p.ink, ox, oy, kPiece);
    const Gray filled = downsample(p.filled, ox, oy, kPiece);
    const Gray dark = downsample(p.dark, ox, oy, kPiece);

    std::vector<bool> solid(size_t(kPiece) * kPiece);
    for (size_t i = 0; i < solid.size(); ++i) solid[i] = ink.v[i] >= 0.5f;
    const std::vector<bool> inside = enclosed(solid, kPiece, kPiece);

    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kPiece && y < kPiece && inside[size_t(y) * kPiece + x];
    };

    Indexed img;
    img.w = img.h = kPiece;
    img.palette = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
    img.pix.assign(size_t(kPiece) * kPiece, -1);
    for (int y = 0; y < kPiece; ++y)
        for (int x = 0; x < kPiece; ++x) {
            if (!in(x, y)) continue;
            const size_t i = size_t(y) * kPiece + x;
            const bool border = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            int colour;
            if (border)
                colour = kBlack;
            else if (white)
                colour = dark.v[i] >= 0.45f ? kBlack : kWhite;
            else
                colour = filled.v[i] >= 0.5f ? kBlack : kWhite;
            img.pix[i] = colour;
        }
    return img;
}

struct PieceImages {
    std::vector<Indexed> white;
    std::vector<Indexed> black;
};

PieceImages makePieces() {
    // Measure the king at a reference size, then scale all pieces alike so
    // that the king comes out kPieceHeight pixels tall.
    const int reference = 400;
    const HiResPiece probe = renderPiece(kShapes[0], reference);
    const int pixelSize =
        int(std::lround(double(reference) * kPieceHeight * kSuper / probe.box.height()));

    std::vector<HiResPiece> hires;
    for (const PieceShape& s : kShapes) hires.push_back(renderPiece(s, pixelSize));

    // One common vertical phase keeps the bases of all pieces on one line;
    // the horizontal phase is chosen per piece. Both are picked within half
    // a pixel of the exact centre so that the lines come out crispest.
    const int centre = kPiece * kSuper / 2;
    auto centredY = [&](const HiResPiece& p) { return (p.box.y0 + p.box.y1 + 1) / 2 - centre; };
    auto centredX = [&](const HiResPiece& p) { return (p.box.x0 + p.box.x1 + 1) / 2 - centre; };

    int bestDy = 0;
    float bestScore = 1e30f;
    for (int dy = -kSuper / 2; dy < kSuper / 2; ++dy) {
        float score = 0.0f;
        for (const HiResPiece& p : hires) {
            const int ox = centredX(p), oy = centredY(p) + dy;
            score += blur(downsample(p.ink, ox, oy, kPiece)) +
                     blur(downsample(p.dark, ox, oy, kPiece));
        }
        score += 0.01f * std::abs(dy);
        if (score < bestScore) {
            bestScore = score;
            bestDy = dy;
        }
    }

    PieceImages out;
    for (const HiResPiece& p : hires) {
        const int oy = centredY(p) + bestDy;
        int bestDx = 0;
        bestScore = 1e30f;
        for (int dx = -kSuper / 2; dx < kSuper / 2; ++dx) {
            const int ox = centredX(p) + dx;
            const float score = blur(downsample(p.ink, ox, oy, kPiece)) +
                                blur(downsample(p.dark, ox, oy, kPiece)) +
                                0.01f * std::abs(dx);
            if (score < bestScore) {
                bestScore = score;
                bestDx = dx;
            }
        }
        const int ox = centredX(p) + bestDx;
        out.white.push_back(composePiece(p, ox, oy, true));
        out.black.push_back(composePiece(p, ox, oy, false));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Splash picture

const int kSplashW = 250;
const int kSplashH = 334;

struct Canvas {
    int w, h;
    std::vector<float> r, g, b;

    explicit Canvas(const wxImage& img) : w(img.GetWidth()), h(img.GetHeight()) {
        const size_t n = size_t(w) * h;
        r.resize(n);
        g.resize(n);
        b.resize(n);
        const unsigned char* d = img.GetData();
        for (size_t i = 0; i < n; ++i) {
            r[i] = d[3 * i];
            g[i] = d[3 * i + 1];
            b[i] = d[3 * i + 2];
        }
    }

    // Paints colour c through the coverage map m, whose pixel (mx, my) lands
    // on canvas pixel (mx + dx, my + dy).
    void paint(const Gray& m, int dx, int dy, const wxColour& c, float opacity = 1.0f) {
        for (int my = 0; my < m.h; ++my)
            for (int mx = 0; mx < m.w; ++mx) {
                const float a = m.at(mx, my) * opacity;
                const int x = mx + dx, y = my + dy;
                if (a <= 0.0f || x < 0 || y < 0 || x >= w || y >= h) continue;
                const size_t i = size_t(y) * w + x;
                r[i] += (c.Red() - r[i]) * a;
                g[i] += (c.Green() - g[i]) * a;
                b[i] += (c.Blue() - b[i]) * a;
            }
    }
};

// Makes every pixel enclosed by the shape fully covered, keeping the
// antialiased outer edge.
Gray fillHoles(const Gray& g) {
    std::vector<bool> solid(g.v.size());
    for (size_t i = 0; i < solid.size(); ++i) solid[i] = g.v[i] >= 0.5f;
    const std::vector<bool> inside = enclosed(solid, g.w, g.h);
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < g.w && y < g.h && inside[size_t(y) * g.w + x];
    };
    Gray r = g;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            if (in(x, y) && in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1))
                r.ref(x, y) = 1.0f;
    return r;
}

// A glyph or text ready to be painted: coverage maps plus their ink box.
struct Stamp {
    Gray main;
    Gray detail;    // outline glyph for two-tone pieces, empty otherwise
    Box box;
};

Stamp makeStamp(const wxString& mainText, const wxString& detailText, const wxFont& font) {
    wxCoord tw = 0, th = 0;
    {
        wxBitmap probe(8, 8, 24);
        wxMemoryDC dc(probe);
        dc.SetFont(font);
        dc.GetTextExtent(mainText, &tw, &th);
    }
    const int w = tw + th, h = th * 2;
    Stamp s;
    s.main = renderText(mainText, font, w, h, th / 2, th / 2);
    s.box = inkBox(s.main);
    if (!detailText.empty()) {
        s.detail = renderText(detailText, font, w, h, th / 2, th / 2);
        s.box = unite(s.box, inkBox(s.detail));
        s.main = fillHoles(maxOf(s.main, s.detail));
    }
    return s;
}

// Paints a stamp with its ink box centred horizontally on cx and its top
// (alignBottom false) or bottom (alignBottom true) on y.
void paintStamp(Canvas& cv, const Stamp& s, double cx, int y, bool alignBottom,
                const wxColour& mainColour, const wxColour& detailColour = wxColour()) {
    const int dx = int(std::lround(cx - (s.box.x0 + s.box.x1 + 1) / 2.0));
    const int dy = alignBottom ? y - s.box.y1 : y - s.box.y0;
    cv.paint(s.main, dx, dy, mainColour);
    if (!s.detail.v.empty()) cv.paint(s.detail, dx, dy, detailColour);
}

// Largest pixel size (up to maxSize) at which the text's ink fits maxWidth.
int fitText(const wxString& text, const wxString& face, bool bold, int maxSize, int maxWidth) {
    for (int size = maxSize; size > 6; --size) {
        const Stamp s = makeStamp(text, wxString(), makeFont(face, size, bold));
        if (s.box.width() <= maxWidth) return size;
    }
    return 6;
}

// Perspective view of the board plane: file u (0..8) and rank distance v
// (0 = nearest edge) map to screen coordinates.
struct Perspective {
    double horizon = 150.0;   // screen y of the vanishing line
    double k = 195.0;         // vertical scale
    double sx = 44.0;         // width of a square on the nearest rank
    double cx = 125.0;        // screen x of the board's centre line
    double step = 0.2375;     // depth added per rank

    double depth(double v) const { return 1.0 + v * step; }
    wxPoint2DDouble at(double u, double v) const {
        const double d = depth(v);
        return wxPoint2DDouble(cx + (u - 4.0) * sx / d, horizon + k / d);
    }
    double scale(double v) const { return 1.0 / depth(v); }
};

// Median-cut colour reduction followed by a few k-means refinements.
Indexed quantize(const Canvas& cv, size_t maxColours) {
    const size_t n = size_t(cv.w) * cv.h;
    std::vector<std::array<float, 3>> px(n);
    for (size_t i = 0; i < n; ++i) px[i] = {cv.r[i], cv.g[i], cv.b[i]};

    struct Bucket {
        std::vector<size_t> items;
    };
    std::vector<Bucket> buckets(1);
    buckets[0].items.resize(n);
    for (size_t i = 0; i < n; ++i) buckets[0].items[i] = i;

    auto extent = [&](const Bucket& bk, int& channel) {
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (size_t i : bk.items)
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], px[i][c]);
                hi[c] = std::max(hi[c], px[i][c]);
            }
        channel = 0;
        for (int c = 1; c < 3; ++c)
            if (hi[c] - lo[c] > hi[channel] - lo[channel]) channel = c;
        return hi[channel] - lo[channel];
    };

    while (buckets.size() < maxColours) {
        // Split the bucket with the largest spread weighted by its size.
        int bestIndex = -1, bestChannel = 0;
        double bestValue = 0.0;
        for (size_t b = 0; b < buckets.size(); ++b) {
            int channel;
            const float e = extent(buckets[b], channel);
            const double value = e * std::sqrt(double(buckets[b].items.size()));
            if (e > 1.0f && value > bestValue) {
                bestValue = value;
                bestIndex = int(b);
                bestChannel = channel;
            }
        }
        if (bestIndex < 0) break;
        std::vector<size_t>& items = buckets[size_t(bestIndex)].items;
        std::sort(items.begin(), items.end(), [&](size_t a, size_t b) {
            return px[a][bestChannel] < px[b][bestChannel];
        });
        Bucket upper;
        upper.items.assign(items.begin() + items.size() / 2, items.end());
        items.resize(items.size() / 2);
        buckets.push_back(std::move(upper));
    }

    std::vector<std::array<float, 3>> centres;
    for (const Bucket& bk : buckets) {
        std::array<float, 3> m = {0, 0, 0};
        for (size_t i : bk.items)
            for (int c = 0; c < 3; ++c) m[c] += px[i][c];
        for (int c = 0; c < 3; ++c) m[c] /= float(bk.items.size());
        centres.push_back(m);
    }

    std::vector<int> assign(n, 0);
    for (int round = 0; round < 6; ++round) {
        for (size_t i = 0; i < n; ++i) {
            float best = 1e30f;
            for (size_t c = 0; c < centres.size(); ++c) {
                const float dr = px[i][0] - centres[c][0], dg = px[i][1] - centres[c][1],
                            db = px[i][2] - centres[c][2];
                const float d = dr * dr + dg * dg + db * db;
                if (d < best) {
                    best = d;
                    assign[i] = int(c);
                }
            }
        }
        std::vector<std::array<double, 4>> sums(centres.size(), {0, 0, 0, 0});
        for (size_t i = 0; i < n; ++i) {
            auto& s = sums[size_t(assign[i])];
            for (int c = 0; c < 3; ++c) s[c] += px[i][c];
            s[3] += 1;
        }
        for (size_t c = 0; c < centres.size(); ++c)
            if (sums[c][3] > 0)
                for (int k = 0; k < 3; ++k) centres[c][k] = float(sums[c][k] / sums[c][3]);
    }

    // Drop unused entries and order the palette from dark to light so the
    // output is stable and readable.
    std::vector<size_t> used;
    for (size_t c = 0; c < centres.size(); ++c)
        if (std::find(assign.begin(), assign.end(), int(c)) != assign.end()) used.push_back(c);
    auto luma = [&](size_t c) {
        return 0.299f * centres[c][0] + 0.587f * centres[c][1] + 0.114f * centres[c][2];
    };
    std::sort(used.begin(), used.end(), [&](size_t a, size_t b) { return luma(a) < luma(b); });
    std::vector<int> remap(centres.size(), -1);
    Indexed img;
    img.w = cv.w;
    img.h = cv.h;
    for (size_t k = 0; k < used.size(); ++k) {
        remap[used[k]] = int(k);
        const auto& c = centres[used[k]];
        img.palette.push_back(Rgb{int(std::lround(c[0])), int(std::lround(c[1])),
                                  int(std::lround(c[2]))});
    }
    img.pix.resize(n);
    for (size_t i = 0; i < n; ++i) img.pix[i] = remap[size_t(assign[i])];
    return img;
}

Indexed makeSplash() {
    const Perspective view;
    const int boardRanks = 6;
    const wxColour lightSquare(236, 214, 170), darkSquare(150, 100, 58);
    const wxColour gold(236, 196, 92), ivory(250, 244, 228), ink(34, 24, 16);

    wxBitmap bmp(kSplashW, kSplashH, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        wxGraphicsContext* gc = wxGraphicsContext::Create(dc);
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        gc->SetPen(*wxTRANSPARENT_PEN);

        // Night-blue sky with a soft light behind the king.
        gc->SetBrush(gc->CreateLinearGradientBrush(0, 0, 0, view.horizon + 60, wxColour(14, 20, 36),
                                                   wxColour(40, 56, 92)));
        gc->DrawRectangle(0, 0, kSplashW, kSplashH);
        gc->SetBrush(gc->CreateRadialGradientBrush(125, 190, 125, 190, 120, wxColour(92, 112, 150),
                                                   wxColour(40, 56, 92, 0)));
        gc->DrawRectangle(0, 0, kSplashW, kSplashH);

        // Board border under the squares, then the squares themselves.
        const wxPoint2DDouble bl = view.at(-0.25, -1), br = view.at(8.25, -1);
        const wxPoint2DDouble tl = view.at(-0.25, boardRanks + 0.25),
                              tr = view.at(8.25, boardRanks + 0.25);
        wxGraphicsPath frame = gc->CreatePath();
        frame.MoveToPoint(bl);
        frame.AddLineToPoint(br);
        frame.AddLineToPoint(tr);
        frame.AddLineToPoint(tl);
        frame.CloseSubpath();
        gc->SetBrush(wxBrush(wxColour(70, 42, 22)));
        gc->FillPath(frame);
        for (int v = -1; v < boardRanks; ++v)
            for (int u = 0; u < 8; ++u) {
                wxGraphicsPath sq = gc->CreatePath();
                sq.MoveToPoint(view.at(u, v));
                sq.AddLineToPoint(view.at(u + 1, v));
                sq.AddLineToPoint(view.at(u + 1, v + 1));
                sq.AddLineToPoint(view.at(u, v + 1));
                sq.CloseSubpath();
                gc->SetBrush(wxBrush((u + v) % 2 == 0 ? darkSquare : lightSquare));
                gc->FillPath(sq);
            }

        // Shadow under the king.
        const wxPoint2DDouble foot = view.at(4.5, 2.5);
        gc->SetBrush(gc->CreateRadialGradientBrush(foot.m_x, foot.m_y, foot.m_x, foot.m_y, 64,
                                                   wxColour(20, 12, 6, 150), wxColour(20, 12, 6, 0)));
        gc->DrawEllipse(foot.m_x - 64, foot.m_y - 14, 128, 28);

        // Thin golden frame.
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
        gc->SetPen(wxPen(gold, 1));
        gc->DrawRectangle(4.5, 4.5, kSplashW - 9, kSplashH - 9);
        delete gc;
    }
    Canvas cv(bmp.ConvertToImage());

    // Black pieces on the two far ranks, scaled by distance and drawn with a
    // grey rim so that they stand out from the dark sky.
    auto glyphSize = [&](double rank, double squares) {
        // The ink of a glyph is about 0.63 of its pixel size tall.
        return int(std::lround(squares * view.sx * view.scale(rank) / 0.63));
    };
    const wxColour ebony(22, 18, 16), rim(120, 124, 136);
    const int backRank[8] = {0x265C, 0x265E, 0x265D, 0x265B, 0x265A, 0x265D, 0x265E, 0x265C};
    const int outlined[8] = {0x2656, 0x2658, 0x2657, 0x2655, 0x2654, 0x2657, 0x2658, 0x2656};
    for (int u = 0; u < 8; ++u) {
        const double rank = boardRanks - 0.5;
        const Stamp piece = makeStamp(wxString(wxUniChar(backRank[u])), wxString(wxUniChar(outlined[u])),
                                      makeFont(kGlyphFace, glyphSize(rank, 1.05)));
        const wxPoint2DDouble p = view.at(u + 0.5, rank);
        paintStamp(cv, piece, p.m_x, int(std::lround(p.m_y + 1)), true, ebony, rim);
    }
    const Stamp pawn = makeStamp(wxString(wxUniChar(0x265F)), wxString(wxUniChar(0x2659)),
                                 makeFont(kGlyphFace, glyphSize(boardRanks - 1.5, 0.8)));
    for (int u = 0; u < 8; ++u) {
        const wxPoint2DDouble p = view.at(u + 0.5, boardRanks - 1.5);
        paintStamp(cv, pawn, p.m_x, int(std::lround(p.m_y + 1)), true, ebony, rim);
    }

    // The big white king, standing on the e-file of the drawn board.
    const Stamp king = makeStamp(wxString(wxUniChar(0x265A)), wxString(wxUniChar(0x2654)),
                                 makeFont(kGlyphFace, 224));
    const wxPoint2DDouble foot = view.at(4.5, 2.5);
    paintStamp(cv, king, foot.m_x, int(std::lround(foot.m_y)), true, ivory, ink);

    // Title and subtitle with a dark drop shadow.
    const wxString title = "Zugwerk 1.0";
    const wxString subtitle = "Schach gegen den Computer";
    const int titleSize = fitText(title, kTitleFace, true, 40, 212);
    const Stamp titleStamp = makeStamp(title, wxString(), makeFont(kTitleFace, titleSize, true));
    const int subtitleSize = fitText(subtitle, kGlyphFace, false, 15, 214);
    const Stamp subStamp = makeStamp(subtitle, wxString(), makeFont(kGlyphFace, subtitleSize));

    const int titleTop = 22;
    const int subtitleTop = titleTop + titleStamp.box.height() + 14;
    paintStamp(cv, titleStamp, 127, titleTop + 2, false, wxColour(0, 0, 0));
    paintStamp(cv, titleStamp, 125, titleTop, false, gold);
    // A short rule between title and subtitle.
    {
        Gray rule(150, 1);
        for (int x = 0; x < rule.w; ++x) {
            const float t = std::fabs(x - (rule.w - 1) / 2.0f) / (rule.w / 2.0f);
            rule.ref(x, 0) = 1.0f - t * t;
        }
        cv.paint(rule, 50, titleTop + titleStamp.box.height() + 7, gold);
    }
    paintStamp(cv, subStamp, 126, subtitleTop + 1, false, wxColour(0, 0, 0));
    paintStamp(cv, subStamp, 125, subtitleTop, false, wxColour(222, 230, 242));

    return quantize(cv, 64);
}

}  // namespace

// ---------------------------------------------------------------------------

class MakeImagesApp : public wxApp {
public:
    bool OnInit() override {
        // Report problems on stderr rather than in message boxes.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxInitAllImageHandlers();
        if (argc < 2) {
            std::fprintf(stderr, "usage: make_images <output-directory> [<preview-directory>]\n");
            return false;
        }
        outDir_ = std::string(argv[1].utf8_str());
        if (argc > 2) previewDir_ = std::string(argv[2].utf8_str());
        return true;
    }

    int OnRun() override {
        const wxFont probe = makeFont(kGlyphFace, 20);
        if (!probe.GetFaceName().IsSameAs(kGlyphFace, false)) {
            std::fprintf(stderr, "font \"%s\" not available\n", kGlyphFace);
            return 1;
        }

        bool ok = true;
        const PieceImages pieces = makePieces();
        for (size_t i = 0; i < pieces.white.size(); ++i) {
            const std::string kind = kShapes[i].name;
            ok &= save("white" + kind, pieces.white[i], 8);
            ok &= save("black" + kind, pieces.black[i], 8);
        }
        ok &= save("chessimage", pieces.black[0], 8);   // window icon: the black king
        ok &= save("splash", makeSplash(), 2);
        return ok ? 0 : 1;
    }

private:
    bool save(const std::string& name, const Indexed& img, int zoom) {
        const std::string path = outDir_ + "/" + name + ".xpm";
        if (!writeXpm(path, name, img)) return false;
        std::printf("wrote %s (%dx%d, %zu colours)\n", path.c_str(), img.w, img.h,
                    img.palette.size());
        if (!previewDir_.empty()) writePreview(previewDir_ + "/" + name + ".png", img, zoom);
        return true;
    }

    std::string outDir_;
    std::string previewDir_;
};

wxIMPLEMENT_APP(MakeImagesApp);
