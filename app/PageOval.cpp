/*
 * Draws the pictures of the oval button page in code and builds the page from a table.
 * CreateOvalPage first places the background image, so that the buttons created later lie in front
 * of it. It then walks the table: each row creates a button, stores it in the field the row points
 * to, and gives it a freshly drawn glyph strip. Strip and button settings depend on each other:
 * two frames side by side, with olive as the transparent colour. Every button ends in the same
 * click handler.
 */
#include "app/PageOval.h"

#include "OvalBtn/OvalBtn.h"
#include "app/DemoMain.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Services.h"
#include "vcl/StdCtrls.h"

#include <utility>

using OvalBtn::TOvalButton;

namespace {

// One frame of a glyph at (ox, 0): a push button seen from the front, or a
// toggle switch; `lit` is the colour of its lamp or lever tip.
void DrawGlyphFrame(vcl::TCanvas* c, int ox, int h, TOvalPage::TGlyphKind kind, vcl::TColor lit, vcl::TColor dark) {
    // Sets every pen and brush property it relies on, because the second frame is drawn on the
    // same canvas with whatever the first one left behind.
    c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
    c->Pen()->SetWidth(1);
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    if (kind == TOvalPage::TGlyphKind::gkSwitch) {
        // Base plate with a lever leaning to the upper right.
        c->Pen()->SetColor(vcl::clBlack);
        c->Brush()->SetColor(vcl::clSilver);
        // Only the switch follows h: its plate spans 11 to 16 at a height of 18 and 12 to 17 at
        // 19, and the lever grows with it. The push button below has fixed coordinates.
        c->Rectangle(ox + 2, h - 7, ox + 16, h - 2);
        c->Pen()->SetColor(dark);
        // Two lines one pixel apart make the lever thicker. Their upper ends at y = 4 lie within
        // the tip, which is drawn afterwards to cover them.
        c->MoveTo(ox + 8, h - 7);
        c->LineTo(ox + 12, 4);
        c->MoveTo(ox + 9, h - 7);
        c->LineTo(ox + 13, 4);
        c->Pen()->SetColor(vcl::clBlack);
        c->Brush()->SetColor(lit);
        c->Ellipse(ox + 10, 1, ox + 16, 7);
    } else {
        // A round cap in a ring, with a light spot.
        c->Pen()->SetColor(vcl::clBlack);
        c->Brush()->SetColor(dark);
        // The dark disc spans 16 pixels and the lit one on top 10, which leaves a ring 3 pixels
        // wide.
        c->Ellipse(ox + 1, 1, ox + 17, 17);
        c->Brush()->SetColor(lit);
        c->Ellipse(ox + 4, 4, ox + 14, 14);
        c->Pen()->SetColor(vcl::clWhite);
        c->MoveTo(ox + 6, 7);
        c->LineTo(ox + 8, 5);
        if (kind == TOvalPage::TGlyphKind::gkPushFine) {
            // Finer shading for the 256-colour glyph.
            c->Pen()->SetColor(vcl::RGB(255, 160, 64));
            c->MoveTo(ox + 6, 11);
            c->LineTo(ox + 12, 11);
        }
    }
}

vcl::TLabel* BoldLabel(TMainForm& form, vcl::TWinControl* page, const char* name, const char* caption, int left,
                       int top) {
    auto* l = form.CreateStored<vcl::TLabel>(page, name, left, top, 0, 0);
    l->SetCaption(caption);
    l->Font()->SetStyle({vcl::TFontStyle::fsBold});
    // Needed for Label22 above all: it lies at x = 304 on the background picture, which covers 296
    // to 412, and should let it show through.
    l->SetTransparent(true);
    return l;
}

}  // namespace

// The width of 36 is two frames of 18, so callers must set NumGlyphs to 2. Olive is reserved for
// the ground: a shape drawn in it would vanish with the transparent pixels.
void TOvalPage::DrawOvalGlyph(vcl::TBitmap& bmp, TGlyphKind kind, int frameHeight) {
    bmp.SetSize(36, frameHeight);
    vcl::TCanvas* c = bmp.Canvas();
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c->Brush()->SetColor(vcl::clOlive);
    c->FillRect(rtl::Rect(0, 0, 36, frameHeight));
    const vcl::TColor lit = kind == TGlyphKind::gkSwitch ? vcl::clRed : vcl::clYellow;
    DrawGlyphFrame(c, 0, frameHeight, kind, lit, vcl::clMaroon);
    DrawGlyphFrame(c, 18, frameHeight, kind, vcl::clSilver, vcl::clGray);
    // The ground's colour marks the transparent pixels: keep the bottom-left one.
    c->SetPixel(0, frameHeight - 1, vcl::clOlive);
}

// W and H repeat the size of the Hintergrund control. The grain is computed from x and y without
// random numbers, so each call draws the same picture.
void TOvalPage::DrawBackground(vcl::TBitmap& bmp) {
    constexpr int W = 116, H = 237;
    bmp.SetSize(W, H);
    vcl::TCanvas* c = bmp.Canvas();
    // A brushed steel plate: fine horizontal grain over a top-to-bottom shading,
    // with a bevelled edge and four rivets. The grain goes straight into the
    // bitmap's rows (what SetPixel would plot, without a call per pixel).
    gfx::Image& img = bmp.Image();
    for (int y = 0; y < H; ++y) {
        // Integer shading from 200 in the top row to 131 in the last one, where 236 * 70 / 237
        // gives 69.
        const int base = 200 - y * 70 / H;
        uint32_t* row = img.Row(y);
        for (int x = 0; x < W; ++x) {
            // Yields -5 to 5, and 6 more in every third row, which makes the horizontal streaks.
            // At (0, 0) this is -5 + 6 = 1, so v is 201 and the colour RGB(189, 197, 211).
            const int grain = ((x * 7 + y * 13) % 11) - 5 + ((y % 3) == 0 ? 6 : 0);
            const int v = base + grain;
            // Here v stays within 126 to 211, so the channels run from 114 to 221. The cap on blue
            // takes effect only if the shading is made brighter.
            row[x] = gfx::ToPixel(vcl::RGB(v - 12, v - 4, v + 10 > 255 ? 255 : v + 10));
        }
    }
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(vcl::clWhite);
    c->MoveTo(0, H - 1);
    c->LineTo(0, 0);
    c->LineTo(W - 1, 0);
    c->Pen()->SetColor(vcl::clGray);
    // Continues from the top right corner where the white line ended. A MoveTo in between would
    // break the edge.
    c->LineTo(W - 1, H - 1);
    c->LineTo(0, H - 1);
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    // The far positions subtract 12, a rivet of 6 plus a margin of 6: 116 - 12 = 104, and the
    // rivet ends at 110, as far from the edge as the left one.
    for (auto [x, y] : {std::pair{6, 6}, std::pair{W - 12, 6}, std::pair{6, H - 12}, std::pair{W - 12, H - 12}}) {
        c->Pen()->SetColor(vcl::clBlack);
        c->Brush()->SetColor(vcl::clSilver);
        c->Ellipse(x, y, x + 6, y + 6);
        c->Pen()->SetColor(vcl::clWhite);
        c->MoveTo(x + 2, y + 2);
        c->LineTo(x + 3, y + 2);
    }
}

void TOvalPage::CreateOvalPage(TMainForm& form, vcl::TWinControl* page) {
    Hintergrund = form.CreateStored<vcl::TImage>(page, "Hintergrund", 296, 4, 116, 237);
    {
        // The bitmap lives only to the end of this block, so its address is valid just for the
        // SetPicture call.
        vcl::TBitmap picture;
        DrawBackground(picture);
        Hintergrund->SetPicture(&picture);
    }

    struct Row {
        const char* name;
        // A pointer to member lets the loop fill the named fields, so a new button needs only a
        // field and a row.
        TOvalButton* TOvalPage::*field;
        int left, top;
        const char* caption;
        vcl::TColor color;
        bool flat;
        int groupIndex;
        bool transparent;
    };
    // Left 124 holds the opaque buttons and 304 the transparent ones over the picture. The upper
    // two rows are raised and the lower two flat. A group index other than 0 also selects the
    // switch glyph.
    const Row rows[] = {
        {"OvalButton2", &TOvalPage::OvalButton2, 124, 12, "Taster", vcl::clBlue, false, 0, false},
        {"OvalButton1", &TOvalPage::OvalButton1, 124, 64, "Schalter", vcl::clRed, false, 1, false},
        {"OvalButton5", &TOvalPage::OvalButton5, 124, 136, "Taster", vcl::clLime, true, 0, false},
        {"OvalButton6", &TOvalPage::OvalButton6, 124, 188, "Schalter", vcl::clBtnFace, true, 1, false},
        {"OvalButton3", &TOvalPage::OvalButton3, 304, 12, "Taster", vcl::clBtnFace, false, 0, true},
        {"OvalButton4", &TOvalPage::OvalButton4, 304, 64, "Schalter", vcl::clBtnFace, false, 1, true},
        {"OvalButton8", &TOvalPage::OvalButton8, 304, 136, "Taster", vcl::clBtnFace, true, 0, true},
        {"OvalButton7", &TOvalPage::OvalButton7, 304, 188, "Schalter", vcl::clBtnFace, true, 1, true},
    };
    for (const Row& r : rows) {
        TOvalButton* b = form.CreateStored<TOvalButton>(page, r.name, r.left, r.top, 101, 49);
        // Must come before the comparisons below. A field is null until its own row is reached, so
        // b == OvalButton8 is true in that row alone.
        this->*r.field = b;
        b->SetCaption(r.caption);
        b->SetColor(r.color);
        b->SetDown(false);
        b->SetFlat(r.flat);
        {
            vcl::TBitmap glyph;
            const bool isSwitch = r.groupIndex != 0;
            const bool fine = b == OvalButton8;
            DrawOvalGlyph(glyph, isSwitch ? TGlyphKind::gkSwitch : fine ? TGlyphKind::gkPushFine : TGlyphKind::gkPush,
                          b == OvalButton1 ? 19 : 18);
            b->SetGlyph(&glyph);
        }
        b->SetGroupIndex(r.groupIndex);
        b->SetLayout(OvalBtn::TButtonLayout::blGlyphLeft);
        b->SetMargin(0);
        // Set after the glyph, so that this count stands whatever SetGlyph does with it.
        b->SetNumGlyphs(2);
        b->SetSpacing(4);
        b->SetTransparent(r.transparent);
        b->SetTransparentColor(vcl::clOlive);
        b->OnClick = [this](rtl::TObject* s) { OvalButton5Click(s); };
    }

    Label19 = BoldLabel(form, page, "Label19", "Flat=false", 232, 54);
    Label21 = BoldLabel(form, page, "Label21", "Transparent=false", 124, 116);
    Label22 = BoldLabel(form, page, "Label22", "Transparent=true", 304, 116);
    Label20 = BoldLabel(form, page, "Label20", "Flat=true", 236, 178);
}

void TOvalPage::OvalButton5Click(rtl::TObject*) { vcl::PlatformServices().MessageBeep(0); }
