// Draws a list of cases with the desktop platform's own drawing functions into a
// 32-bit device-independent bitmap and writes the pixels out, one line per case.
//
//   gdiref <cases.txt> <pixels.txt>
//
// Case line (integers, colours as six hex digits RRGGBB, '#' starts a comment):
//   id kind W H background penStyle penWidth penColour brushColour|- rop2
//      clipKind cl ct cr cb  n a1 .. an
// kind: line polyline rectangle fillrect framerect roundrect ellipse arc pie
//       chord polygon; penStyle: 0 solid, 5 none; clipKind: 0 none, 1 ellipse,
//       2 rectangle; rop2 is the platform's number 1..16.
//
// Pixel line:  id W H k c0 .. c(k-1) runs
// c0.. is the case's palette (RRGGBB); runs cover the image row by row from the
// top left: a palette letter ('a' + index) followed by the run length when it
// is more than one.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns each accepted case line into one run-length coded picture line. main reads line by line,
// ParseCase fills a Case, and Run sets up a memory bitmap with pen, brush, raster operation and
// clip, lets Draw make the shape call, then reads the pixels back. Run creates and frees its
// drawing objects per case, so no drawing state passes from one case to the next. Colours stay
// 0xRRGGBB, which is also the pixel layout of the bitmap; Ref swaps them to the platform's
// 0x00BBGGRR for pens and brushes only.
COLORREF Ref(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

struct Case {
    long id = 0;
    char kind[16] = {};
    int w = 0, h = 0;
    unsigned bg = 0;
    int penStyle = 0, penWidth = 1;
    unsigned penColour = 0;
    bool brush = false;
    unsigned brushColour = 0;
    int rop = R2_COPYPEN;
    int clipKind = 0;
    int clip[4] = {};
    std::vector<int> args;
};

// Expects a freshly made Case, because arguments are appended to c.args. Fails on fewer than 15
// header fields, a count outside 0..4096, a missing argument or a side outside 1..4096; text after
// the last argument is ignored.
bool ParseCase(const char* line, Case& c) {
    char brush[16] = {};
    int used = 0;
    // The closing %n stores how far the header reached and does not count towards the 15
    // conversions.
    if (std::sscanf(line, "%ld %15s %d %d %x %d %d %x %15s %d %d %d %d %d %d%n", &c.id, c.kind, &c.w, &c.h, &c.bg,
                    &c.penStyle, &c.penWidth, &c.penColour, brush, &c.rop, &c.clipKind, &c.clip[0], &c.clip[1],
                    &c.clip[2], &c.clip[3], &used) != 15)
        return false;
    c.brush = std::strcmp(brush, "-") != 0;
    if (c.brush) c.brushColour = static_cast<unsigned>(std::strtoul(brush, nullptr, 16));
    const char* p = line + used;
    int n = 0, k = 0;
    if (std::sscanf(p, "%d%n", &n, &k) != 1 || n < 0 || n > 4096) return false;
    // k is relative to p, so p moves on after each number: for "4 10 20 30 40" the count takes 1
    // character, then " 10" takes 3.
    p += k;
    for (int i = 0; i < n; ++i) {
        int v = 0;
        if (std::sscanf(p, "%d%n", &v, &k) != 1) return false;
        p += k;
        c.args.push_back(v);
    }
    return c.w > 0 && c.h > 0 && c.w <= 4096 && c.h <= 4096;
}

// Pairs up x and y; an odd last value is dropped, so 1 2 3 gives the single point (1,2).
std::vector<POINT> Points(const std::vector<int>& a) {
    std::vector<POINT> pts;
    for (std::size_t i = 0; i + 1 < a.size(); i += 2) pts.push_back(POINT{a[i], a[i + 1]});
    return pts;
}

bool Need(const Case& c, std::size_t n) { return c.args.size() >= n; }

// An unknown kind or too few arguments draws nothing, and Run then writes out the plain
// background.
void Draw(HDC dc, const Case& c) {
    const std::string k = c.kind;
    const auto& a = c.args;
    if (k == "line" && Need(c, 4)) {
        MoveToEx(dc, a[0], a[1], nullptr);
        LineTo(dc, a[2], a[3]);
    } else if (k == "polyline") {
        std::vector<POINT> pts = Points(a);
        if (!pts.empty()) Polyline(dc, pts.data(), static_cast<int>(pts.size()));
    } else if (k == "polygon") {
        std::vector<POINT> pts = Points(a);
        if (!pts.empty()) Polygon(dc, pts.data(), static_cast<int>(pts.size()));
    } else if (k == "rectangle" && Need(c, 4)) {
        Rectangle(dc, a[0], a[1], a[2], a[3]);
    } else if ((k == "fillrect" || k == "framerect") && Need(c, 4)) {
        RECT r{a[0], a[1], a[2], a[3]};
        // These two calls take their own brush and not the selected one; with '-' as the brush the
        // colour is still 0, so they paint black.
        HBRUSH b = CreateSolidBrush(Ref(c.brushColour));
        if (k == "fillrect") FillRect(dc, &r, b);
        else FrameRect(dc, &r, b);
        DeleteObject(b);
    } else if (k == "roundrect" && Need(c, 6)) {
        RoundRect(dc, a[0], a[1], a[2], a[3], a[4], a[5]);
    } else if (k == "ellipse" && Need(c, 4)) {
        Ellipse(dc, a[0], a[1], a[2], a[3]);
    } else if (k == "arc" && Need(c, 8)) {
        Arc(dc, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    } else if (k == "pie" && Need(c, 8)) {
        Pie(dc, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    } else if (k == "chord" && Need(c, 8)) {
        Chord(dc, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    }
}

void Run(const Case& c, FILE* out) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = c.w;
    bi.bmiHeader.biHeight = -c.h;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // A failed setup still gives the case a line of its own, and the run goes on with the next
    // case.
    if (!dc || !bmp || !bits) {
        std::fprintf(out, "%ld error\n", c.id);
        if (bmp) DeleteObject(bmp);
        if (dc) DeleteDC(dc);
        return;
    }
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    auto* px = static_cast<unsigned*>(bits);
    const std::size_t count = static_cast<std::size_t>(c.w) * static_cast<std::size_t>(c.h);
    // Written straight to memory, so the background is exact and the raster operation has no part
    // in it. Rows of 32-bit pixels have no padding, which lets one index cover the whole image.
    for (std::size_t i = 0; i < count; ++i) px[i] = c.bg & 0xFFFFFF;

    // Stock objects belong to the system; only pens and brushes created here are deleted at the
    // end, under the same conditions.
    HPEN pen = c.penStyle == PS_NULL ? static_cast<HPEN>(GetStockObject(NULL_PEN))
                                     : CreatePen(c.penStyle, c.penWidth, Ref(c.penColour));
    HBRUSH brush = c.brush ? CreateSolidBrush(Ref(c.brushColour)) : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    SetROP2(dc, c.rop);
    HRGN rgn = nullptr;
    if (c.clipKind == 1) rgn = CreateEllipticRgn(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
    else if (c.clipKind == 2) rgn = CreateRectRgn(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
    // The device context takes a copy of the region, so rgn stays ours to delete.
    if (rgn) SelectClipRgn(dc, rgn);

    Draw(dc, c);
    // Drawing calls may be batched; without the flush the pixels read below could miss the shape.
    GdiFlush();

    std::vector<unsigned> palette;
    std::string runs;
    std::size_t i = 0;
    while (i < count) {
        // The top byte carries no colour and is masked off, or equal colours could compare as
        // different.
        const unsigned v = px[i] & 0xFFFFFF;
        std::size_t j = i + 1;
        while (j < count && (px[j] & 0xFFFFFF) == v) ++j;
        // Colours enter the palette in order of first appearance. A row of white, red, red, white
        // gives the palette ffffff ff0000 and the runs "ab2a".
        std::size_t idx = 0;
        while (idx < palette.size() && palette[idx] != v) ++idx;
        if (idx == palette.size()) palette.push_back(v);
        // Index 0 is 'a', 25 is 'z' and 26 is 'A'.
        runs += static_cast<char>(idx < 26 ? 'a' + idx : 'A' + (idx - 26));
        if (j - i > 1) runs += std::to_string(j - i);
        i = j;
    }
    std::fprintf(out, "%ld %d %d %u", c.id, c.w, c.h, static_cast<unsigned>(palette.size()));
    for (unsigned v : palette) std::fprintf(out, " %06x", v);
    std::fprintf(out, " %s\n", runs.c_str());

    SelectClipRgn(dc, nullptr);
    if (rgn) DeleteObject(rgn);
    // An object must not be deleted while selected, so the old ones go back in first.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (c.penStyle != PS_NULL) DeleteObject(pen);
    if (c.brush) DeleteObject(brush);
    SelectObject(dc, oldBmp);
    DeleteObject(bmp);
    DeleteDC(dc);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gdiref <cases.txt> <pixels.txt>\n");
        return 2;
    }
    FILE* in = std::fopen(argv[1], "r");
    if (!in) {
        std::fprintf(stderr, "gdiref: cannot read %s\n", argv[1]);
        return 1;
    }
    FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "gdiref: cannot write %s\n", argv[2]);
        std::fclose(in);
        return 1;
    }
    std::vector<char> line(1 << 16);
    int bad = 0;
    while (std::fgets(line.data(), static_cast<int>(line.size()), in)) {
        if (line[0] == '#' || line[0] == '\n' || line[0] == '\r') continue;
        Case c;
        if (!ParseCase(line.data(), c)) {
            ++bad;
            continue;
        }
        Run(c, out);
    }
    std::fclose(in);
    // Buffered output may reach the disk only at closing, so a full disk can show up here first.
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "gdiref: write failed\n");
        return 1;
    }
    if (bad) std::fprintf(stderr, "gdiref: %d malformed case lines skipped\n", bad);
    // Malformed lines make the status 1 although the good cases have been written.
    return bad ? 1 : 0;
}
