// Compares the rasterizer with the desktop platform's own drawing, case by case
// and pixel by pixel. The cases and the platform's pixels are kept in data/ and
// are made again with tools/gdiref/make_reference.sh.
//
// QW_GDIREF_SHOW=<id or primitive>[,..] prints both pictures of the cases named
// and of the differing cases of the primitives named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/Raster.h"

using namespace gfx;

namespace {

struct Case {
    long id = 0;
    std::string kind;
    int w = 0, h = 0;
    uint32_t bg = 0;
    int penStyle = 0, penWidth = 1;
    uint32_t penColour = 0;
    bool brush = false;
    uint32_t brushColour = 0;
    int rop = 13;
    int clipKind = 0;
    int clip[4] = {};
    std::vector<int> args;
};

struct Reference {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // 0x00RRGGBB
};

std::vector<Case> ReadCases(const std::string& path) {
    std::vector<Case> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        Case c;
        std::string bg, pc, bc;
        int n = 0;
        s >> c.id >> c.kind >> c.w >> c.h >> bg >> c.penStyle >> c.penWidth >> pc >> bc >> c.rop >> c.clipKind >>
            c.clip[0] >> c.clip[1] >> c.clip[2] >> c.clip[3] >> n;
        c.bg = static_cast<uint32_t>(std::stoul(bg, nullptr, 16));
        c.penColour = static_cast<uint32_t>(std::stoul(pc, nullptr, 16));
        c.brush = bc != "-";
        if (c.brush) c.brushColour = static_cast<uint32_t>(std::stoul(bc, nullptr, 16));
        c.args.resize(static_cast<std::size_t>(n));
        for (int& a : c.args) s >> a;
        if (!s) ADD_FAILURE() << "malformed case line: " << line;
        else out.push_back(c);
    }
    return out;
}

std::map<long, Reference> ReadPixels(const std::string& path) {
    std::map<long, Reference> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        long id = 0;
        Reference r;
        unsigned k = 0;
        s >> id >> r.w >> r.h >> k;
        std::vector<uint32_t> palette(k);
        for (uint32_t& p : palette) {
            std::string hex;
            s >> hex;
            p = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
        }
        std::string runs;
        s >> runs;
        for (std::size_t i = 0; i < runs.size();) {
            const char c = runs[i++];
            const unsigned idx = c >= 'a' && c <= 'z' ? unsigned(c - 'a') : unsigned(c - 'A' + 26);
            std::size_t len = 0;
            while (i < runs.size() && runs[i] >= '0' && runs[i] <= '9') len = len * 10 + unsigned(runs[i++] - '0');
            if (len == 0) len = 1;
            if (idx >= palette.size()) {
                ADD_FAILURE() << "case " << id << ": bad palette letter";
                break;
            }
            r.px.insert(r.px.end(), len, palette[idx]);
        }
        if (r.px.size() != static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h))
            ADD_FAILURE() << "case " << id << ": " << r.px.size() << " pixels";
        else out[id] = std::move(r);
    }
    return out;
}

TRect Box(const std::vector<int>& a, std::size_t i = 0) { return TRect{a[i], a[i + 1], a[i + 2], a[i + 3]}; }
std::vector<TPoint> Points(const std::vector<int>& a) {
    std::vector<TPoint> pts;
    for (std::size_t i = 0; i + 1 < a.size(); i += 2) pts.push_back(TPoint{a[i], a[i + 1]});
    return pts;
}

Image Draw(const Case& c) {
    Image img(c.w, c.h, 0xFF000000u | c.bg);
    Clip clip;
    if (c.clipKind == 1) {
        clip.hasEllipse = true;
        clip.ellipse = TRect{c.clip[0], c.clip[1], c.clip[2], c.clip[3]};
    } else if (c.clipKind == 2) {  // a rectangular region is normalised when it is made
        clip.hasRect = true;
        clip.rect = TRect{std::min(c.clip[0], c.clip[2]), std::min(c.clip[1], c.clip[3]),
                          std::max(c.clip[0], c.clip[2]), std::max(c.clip[1], c.clip[3])};
    }
    PenSpec pen;
    pen.visible = c.penStyle != 5;
    pen.px = 0xFF000000u | c.penColour;
    pen.width = c.penWidth;
    pen.mode = static_cast<PenMode>(c.rop - 1);
    const BrushSpec brush{c.brush, 0xFF000000u | c.brushColour};
    const auto& a = c.args;
    const std::string& k = c.kind;
    if (k == "line") Line(img, clip, a[0], a[1], a[2], a[3], pen);
    else if (k == "polyline") Polyline(img, clip, Points(a), pen);
    else if (k == "polygon") Polygon(img, clip, Points(a), pen, brush);
    else if (k == "rectangle") Rectangle(img, clip, Box(a), pen, brush);
    else if (k == "fillrect") FillRect(img, clip, Box(a), 0xFF000000u | c.brushColour);
    else if (k == "framerect") FrameRect(img, clip, Box(a), 0xFF000000u | c.brushColour);
    else if (k == "roundrect") RoundRect(img, clip, Box(a), a[4], a[5], pen, brush);
    else if (k == "ellipse") Ellipse(img, clip, Box(a), pen, brush);
    else if (k == "arc") Arc(img, clip, Box(a), TPoint{a[4], a[5]}, TPoint{a[6], a[7]}, pen);
    else if (k == "pie") Pie(img, clip, Box(a), TPoint{a[4], a[5]}, TPoint{a[6], a[7]}, pen, brush);
    else if (k == "chord") Chord(img, clip, Box(a), TPoint{a[4], a[5]}, TPoint{a[6], a[7]}, pen, brush);
    else ADD_FAILURE() << "unknown kind " << k;
    return img;
}

// Both pictures side by side: '.' background, letters for the other colours
// (the same letter for the same colour in both), '!' under a differing pixel.
std::string Show(const Case& c, const Image& ours, const Reference& ref) {
    std::map<uint32_t, char> names{{c.bg, '.'}};
    auto name = [&](uint32_t v) {
        auto it = names.find(v);
        if (it != names.end()) return it->second;
        const char ch = static_cast<char>('a' + (names.size() - 1) % 26);
        names[v] = ch;
        return ch;
    };
    std::ostringstream s;
    s << "case " << c.id << " " << c.kind << " pen " << c.penStyle << "/" << c.penWidth << " rop " << c.rop
      << " clip " << c.clipKind << " args";
    for (int v : c.args) s << " " << v;
    s << "\n  platform" << std::string(static_cast<std::size_t>(c.w) - 6, ' ') << "ours\n";
    for (int y = 0; y < c.h; ++y) {
        std::string a, b, d;
        for (int x = 0; x < c.w; ++x) {
            const uint32_t r = ref.px[static_cast<std::size_t>(y) * c.w + x];
            const uint32_t o = ours.Pixel(x, y) & 0xFFFFFFu;
            a += name(r);
            b += name(o);
            d += r == o ? ' ' : '!';
        }
        s << "  " << a << "  " << b << "  " << d << "\n";
    }
    s << "  colours:";
    for (const auto& [v, ch] : names) {
        char buf[16];
        std::snprintf(buf, sizeof buf, " %c=%06x", ch, v);
        s << buf;
    }
    return s.str();
}

bool Inverted(const Case& c) { return c.args[2] < c.args[0] || c.args[3] < c.args[1]; }

// Cases where the reference is not taken as the platform's rule (see Raster.h).
struct Exception {
    const char* name;
    bool (*applies)(const Case&, const Reference&);
};
// An ellipse shape whose traced rows leave the end rows of its box (or, for a
// round rectangle, of its corner ellipse) empty, drawn with a brush. The
// reference fills stray spans on such rows (outside the shape, some as wide as
// the image, depending on where the box lies, and with a wide pen on rows the
// pen does not reach as well as on those it does); the platform's own rule is
// the shape, which draws nothing there.
bool LosesEndRows(const Case& c) {
    if (!c.brush) return false;
    auto lost = [](int l, int t, int r, int b) {
        if (l > r) std::swap(l, r);
        if (t > b) std::swap(t, b);
        if (r - l <= 2 || b - t <= 2) return false;
        return !PtInEllipse(TRect{l, t, r, b}, l + (r - l - 1) / 2, t);
    };
    const auto& a = c.args;
    if (c.kind == "ellipse") return lost(a[0], a[1], a[2], a[3]);
    if (c.kind == "roundrect") {
        const int w = std::abs(a[2] - a[0]), h = std::abs(a[3] - a[1]);
        return lost(0, 0, std::min(std::max(a[4], 0), w), std::min(std::max(a[5], 0), h));
    }
    return false;
}

// An elliptic clip through which the reference drew outside the clip
// ellipse's box: with a narrow ellipse (its traced shape leaving the end rows
// of its box empty) the reference's region holds stray spans, some far outside
// that box, where no region made from an ellipse can reach.
bool ClipLetsOut(const Case& c, const Reference& ref) {
    if (c.clipKind != 1) return false;
    const int l = std::min(c.clip[0], c.clip[2]), r = std::max(c.clip[0], c.clip[2]);
    const int t = std::min(c.clip[1], c.clip[3]), b = std::max(c.clip[1], c.clip[3]);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if ((x < l || x >= r || y < t || y >= b) && ref.px[static_cast<std::size_t>(y) * c.w + x] != c.bg)
                return true;
    return false;
}

const Exception kExceptions[] = {
    {"Ellipse shape with empty end rows (the reference fills stray spans there)",
     [](const Case& c, const Reference&) { return LosesEndRows(c); }},
    {"Elliptic clip drawn through outside its box (the reference's region holds stray spans)", ClipLetsOut},
    // The reference fills an inverted box as if it were in order; FillRect on
    // the platform fills nothing for it, and so do we.
    {"FillRect with an inverted box",
     [](const Case& c, const Reference&) { return c.kind == "fillrect" && Inverted(c); }},
};

const char* ExceptionOf(const Case& c, const Reference& ref) {
    for (const Exception& e : kExceptions)
        if (e.applies(c, ref)) return e.name;
    return nullptr;
}

// Cases the rasterizer does not draw as the platform does yet: wide pens on
// arcs, pies and chords (which differ only on boxes more than 2^17 pixels
// across, where an older rule holds). They are kept to the figures reached so
// far, so that none gets worse.
const char* OpenClassOf(const Case& c) {
    // Only wide pens: with a one-pixel pen or none these match everywhere.
    const bool widePen = c.penStyle != 5 && c.penWidth > 1;
    if ((c.kind == "arc" || c.kind == "pie" || c.kind == "chord") && widePen) return "arc, pie and chord";
    return nullptr;
}

// Identical cases reached so far in the open classes; raise them as the work
// goes on.
const std::map<std::string, int> kOpenFloor = {
    {"arc, pie and chord", 435},
};

}  // namespace

TEST(GdiReference, EveryCaseMatchesThePlatformPixelForPixel) {
    const std::string dir = QW_GFX_DATA_DIR;
    const std::vector<Case> cases = ReadCases(dir + "/gdi_cases.txt");
    const std::map<long, Reference> ref = ReadPixels(dir + "/gdi_pixels.txt");
    ASSERT_GT(cases.size(), 1000u);
    ASSERT_EQ(cases.size(), ref.size());

    std::set<long> show;
    std::set<std::string> showKinds;
    if (const char* e = std::getenv("QW_GDIREF_SHOW")) {
        std::istringstream s(e);
        std::string id;
        while (std::getline(s, id, ',')) {
            if (!id.empty() && id[0] >= '0' && id[0] <= '9') show.insert(std::atol(id.c_str()));
            else showKinds.insert(id);
        }
    }
    struct Tally {
        int cases = 0, same = 0, excepted = 0, open = 0, openSame = 0;
        long wrongPixels = 0;
    };
    std::map<std::string, Tally> tally;
    std::map<std::string, std::pair<int, int>> openTally;  // class: (cases, same)
    std::map<std::string, std::vector<long>> excepted;
    std::vector<long> failed;
    std::string firstPictures;
    int pictures = 0;
    for (const Case& c : cases) {
        auto it = ref.find(c.id);
        ASSERT_NE(it, ref.end()) << "no pixels for case " << c.id;
        const Reference& r = it->second;
        ASSERT_EQ(r.w, c.w);
        ASSERT_EQ(r.h, c.h);
        const Image img = Draw(c);
        long wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if ((img.Pixel(x, y) & 0xFFFFFFu) != r.px[static_cast<std::size_t>(y) * c.w + x]) ++wrong;
        Tally& t = tally[c.kind];
        ++t.cases;
        t.wrongPixels += wrong;
        if (wrong == 0) ++t.same;
        if (const char* e = ExceptionOf(c, r)) {
            ++t.excepted;
            excepted[e].push_back(c.id);
        } else if (const char* open = OpenClassOf(c)) {
            ++t.open;
            auto& o = openTally[open];
            ++o.first;
            if (wrong == 0) {
                ++t.openSame;
                ++o.second;
            }
        } else if (wrong != 0) {
            failed.push_back(c.id);
            if (pictures++ < 3) firstPictures += Show(c, img, r) + "\n";
        }
        if (show.count(c.id) || (wrong != 0 && showKinds.count(c.kind))) std::printf("%s\n", Show(c, img, r).c_str());
    }
    std::printf("%-10s %6s %6s %7s %9s %8s %13s %13s\n", "primitive", "cases", "same", "same %", "excepted", "open",
                "open & same", "wrong pixels");
    for (const auto& [kind, t] : tally)
        std::printf("%-10s %6d %6d %6.1f%% %9d %8d %13d %13ld\n", kind.c_str(), t.cases, t.same, 100.0 * t.same / t.cases,
                    t.excepted, t.open, t.openSame, t.wrongPixels);
    for (const auto& [name, ids] : excepted) {
        std::printf("exception \"%s\":", name.c_str());
        for (long id : ids) std::printf(" %ld", id);
        std::printf("\n");
    }
    for (const auto& [name, o] : openTally) {
        std::printf("open \"%s\": %d of %d identical\n", name.c_str(), o.second, o.first);
        EXPECT_GE(o.second, kOpenFloor.at(name)) << name << " got worse";
    }
    std::string ids;
    for (std::size_t i = 0; i < failed.size() && i < 40; ++i) ids += " " + std::to_string(failed[i]);
    EXPECT_TRUE(failed.empty()) << failed.size() << " cases differ:" << ids << "\n" << firstPictures;
}

TEST(GdiReference, NamedExceptionsStillDiffer) {
    // An exception none of whose cases differs any more is no longer needed.
    const std::string dir = QW_GFX_DATA_DIR;
    const std::vector<Case> cases = ReadCases(dir + "/gdi_cases.txt");
    const std::map<long, Reference> ref = ReadPixels(dir + "/gdi_pixels.txt");
    std::map<std::string, int> differing;
    for (const Exception& e : kExceptions) differing[e.name] = 0;
    for (const Case& c : cases) {
        const Reference& r = ref.at(c.id);
        const char* name = ExceptionOf(c, r);
        if (!name) continue;
        const Image img = Draw(c);
        bool same = true;
        for (int y = 0; y < c.h && same; ++y)
            for (int x = 0; x < c.w && same; ++x)
                same = (img.Pixel(x, y) & 0xFFFFFFu) == r.px[static_cast<std::size_t>(y) * c.w + x];
        if (!same) ++differing[name];
    }
    for (const auto& [name, n] : differing) EXPECT_GT(n, 0) << "\"" << name << "\" no longer differs anywhere";
}

// Compares a whole list with no open class: every case identical, outside the
// named exceptions when `withExceptions`. Prints the figures per kind and width.
void ExpectListMatches(const std::string& casesFile, const std::string& pixelsFile, std::size_t minCases,
                       bool withExceptions) {
    const std::string dir = QW_GFX_DATA_DIR;
    const std::vector<Case> cases = ReadCases(dir + "/" + casesFile);
    const std::map<long, Reference> ref = ReadPixels(dir + "/" + pixelsFile);
    ASSERT_GT(cases.size(), minCases);
    ASSERT_EQ(cases.size(), ref.size());
    std::map<std::string, std::pair<int, int>> tally;  // kind: (cases, same)
    int excepted = 0;
    std::vector<long> failed;
    std::string pictures;
    for (const Case& c : cases) {
        const Reference& r = ref.at(c.id);
        ASSERT_EQ(r.w, c.w);
        ASSERT_EQ(r.h, c.h);
        if (withExceptions && ExceptionOf(c, r)) {
            ++excepted;
            continue;
        }
        const Image img = Draw(c);
        bool same = true;
        for (int y = 0; y < c.h && same; ++y)
            for (int x = 0; x < c.w && same; ++x)
                same = (img.Pixel(x, y) & 0xFFFFFFu) == r.px[static_cast<std::size_t>(y) * c.w + x];
        auto& t = tally[c.kind + "/" + std::to_string(c.penWidth)];
        ++t.first;
        if (same) {
            ++t.second;
        } else {
            if (failed.size() < 3) pictures += Show(c, img, r) + "\n";
            failed.push_back(c.id);
        }
    }
    const std::string list = casesFile.substr(0, casesFile.find("_cases"));
    for (const auto& [kind, t] : tally)
        std::printf("%s %-12s %5d of %5d identical\n", list.c_str(), kind.c_str(), t.second, t.first);
    if (withExceptions) std::printf("%s, excepted: %d\n", list.c_str(), excepted);
    std::string ids;
    for (std::size_t i = 0; i < failed.size() && i < 40; ++i) ids += " " + std::to_string(failed[i]);
    EXPECT_TRUE(failed.empty()) << failed.size() << " cases differ:" << ids << "\n" << pictures;
}

TEST(GdiReference, WidePensMatchThePlatformPixelForPixel) {
    // Every direction of a wide line from one point, for each width 2..5, and
    // polylines and polygons with wide pens in all pen modes (see
    // tools/gdiref/make_wide_cases.py): no open class here.
    ExpectListMatches("gdi_wide_cases.txt", "gdi_wide_pixels.txt", 3000u, false);
}

TEST(GdiReference, WidePensOnEllipsesAndRoundRectsMatchThePlatform) {
    // Every ellipse box up to 14 x 14 and round rectangles with corners from
    // none to past the box, each pen width 2..5, then both in all pen modes,
    // partly off the image and large (tools/gdiref/make_wide_shape_cases.py).
    // Shapes that lose their end rows are left to the named exception.
    ExpectListMatches("gdi_wide_shape_cases.txt", "gdi_wide_shape_pixels.txt", 1500u, true);
}

// Thin pens (one pixel or none) on arcs, pies, chords and round rectangles:
// boxes from one pixel across, radials on the middle pixel's axes and equal
// radials, pen modes and elliptic clips, then sweeps of tiny boxes and of odd
// sides between directions on and beside the axes
// (tools/gdiref/make_thin_arc_cases.py). No open class here.
TEST(GdiReference, ThinPensOnArcsPiesChordsAndRoundRectsMatchThePlatform) {
    ExpectListMatches("gdi_thin_arc_cases.txt", "gdi_thin_arc_pixels.txt", 6000u, true);
}

TEST(GdiReference, WideArcsPiesAndChordsMatchThePlatformPixelForPixel) {
    // Arcs, pies and chords with wide solid pens on boxes from one pixel up,
    // radials in every direction, on the middle pixel, equal and close
    // together, in all pen modes (see tools/gdiref/make_wide_arc_cases.py).
    ExpectListMatches("gdi_wide_arc_cases.txt", "gdi_wide_arc_pixels.txt", 1000u, false);
}
