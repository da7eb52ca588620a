/*
 * Builds the page that plays a sound file and shows off a configurable check box. CreateWavePage
 * creates the controls and the player and wires the events; FormCreateWavePage then needs them to
 * set the sound's path and the style selection. A click on Play runs the player, whose BeforePlay
 * and AfterPlay events lock and release the buttons and boxes around the sound. FWavePlaying
 * guards against a second click arriving during that call. The remaining handlers copy their
 * control's state into ZelCheckBox, with AdjustCheckBoxSize fixing its size where needed.
 */
#include "app/PageWave.h"

#include <string>

#include "ZelChkBox/ZelChkBox.h"
#include "ZelWave/ZelWave.h"
#include "app/DemoMain.h"
#include "rtl/SysUtils.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Services.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"

using ZelChkBox::TCheckboxLayout;
using ZelChkBox::TCheckStyle;
using ZelChkBox::TZelCheckBox;

namespace {

// The glyphs' background: the transparent colour (the strip's bottom-left pixel).
constexpr vcl::TColor kGlyphBackground = vcl::clOlive;

vcl::TCheckBox* CheckBox(TMainForm& form, vcl::TWinControl* page, const char* name, const char* caption, int left,
                         int top, int width, int height) {
    auto* c = form.CreateStored<vcl::TCheckBox>(page, name, left, top, width, height);
    c->SetCaption(caption);
    return c;
}

// A size of 0 x 0 is passed because the label sizes itself to its caption.
vcl::TLabel* PlainLabel(TMainForm& form, vcl::TWinControl* page, const char* name, const char* caption, int left,
                        int top) {
    auto* l = form.CreateStored<vcl::TLabel>(page, name, left, top, 0, 0);
    l->SetCaption(caption);
    return l;
}

// Prepares two 16 x 16 frames side by side. The fill also colours the bottom-left pixel that
// defines the transparent colour, so shapes drawn later must leave that pixel alone.
void StartStrip(vcl::TBitmap& strip) {
    strip.SetSize(32, 16);
    vcl::TCanvas* c = strip.Canvas();
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c->Brush()->SetColor(kGlyphBackground);
    c->FillRect(rtl::Rect(0, 0, 32, 16));
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
}

// A frame of the strip: `face` with a `outline` edge; the disabled frame is the
// same shape engraved (white shifted by one, grey on top).
template <class Shape>
void DrawFrames(vcl::TCanvas* c, vcl::TColor face, vcl::TColor outline, const Shape& shape) {
    // `shape` is called three times with an offset: once for the normal frame and twice for the
    // disabled one, which starts at x = 16.
    c->Pen()->SetColor(outline);
    c->Brush()->SetColor(face);
    shape(0, 0);
    c->Pen()->SetColor(vcl::clWhite);
    c->Brush()->SetColor(vcl::clWhite);
    // The white copy must be drawn first, one pixel right and down; the grey copy then covers it
    // except for a light rim at the lower right.
    shape(17, 1);
    c->Pen()->SetColor(vcl::clGray);
    c->Brush()->SetColor(vcl::clGray);
    shape(16, 0);
}

}  // namespace

void TWavePage::DrawPlayGlyph(vcl::TBitmap& strip) {
    StartStrip(strip);
    vcl::TCanvas* c = strip.Canvas();
    // A triangle pointing right.
    DrawFrames(c, vcl::clLime, vcl::clGreen, [c](int dx, int dy) {
        // In the disabled frame the white copy's tip lands at x = 12 + 17 = 29 and its lowest
        // corner at y = 12 + 1 = 13, still inside the 32 x 16 strip.
        c->Polygon({{dx + 4, dy + 2}, {dx + 12, dy + 7}, {dx + 4, dy + 12}});
    });
}

void TWavePage::DrawStopGlyph(vcl::TBitmap& strip) {
    StartStrip(strip);
    // Right and bottom edges are exclusive in Rectangle, so the square covers pixels 3 to 11 both
    // ways, nine on a side.
    vcl::TCanvas* c = strip.Canvas();
    // A square.
    DrawFrames(c, vcl::clRed, vcl::clMaroon, [c](int dx, int dy) { c->Rectangle(dx + 3, dy + 3, dx + 12, dy + 12); });
}

void TWavePage::CreateWavePage(TMainForm& form, vcl::TWinControl* page) {
    SBWaveStart = form.CreateStored<vcl::TSpeedButton>(page, "SBWaveStart", 48, 32, 89, 37);
    SBWaveStart->SetCaption("Play");
    // A group index other than 0 makes the speed button stay down after a click, and AllowAllUp
    // lets it come up again although it is alone in its group. Play thus looks pressed until
    // ZelWavePlayerAfterPlay releases it.
    SBWaveStart->SetGroupIndex(1);
    SBWaveStart->SetAllowAllUp(true);
    {
        vcl::TBitmap glyph;
        DrawPlayGlyph(glyph);
        SBWaveStart->SetGlyph(&glyph);
        // Splits the 32-pixel strip into its normal and disabled frames.
        SBWaveStart->SetNumGlyphs(2);
    }
    SBWaveStart->OnClick = [this](rtl::TObject* s) { SBWaveStartClick(s); };

    SBWaveStop = form.CreateStored<vcl::TSpeedButton>(page, "SBWaveStop", 48, 84, 89, 37);
    SBWaveStop->SetCaption("Stop");
    SBWaveStop->SetAllowAllUp(true);
    {
        vcl::TBitmap glyph;
        DrawStopGlyph(glyph);
        SBWaveStop->SetGlyph(&glyph);
        SBWaveStop->SetNumGlyphs(2);
    }
    SBWaveStop->OnClick = [this](rtl::TObject* s) { SBWaveStopClick(s); };

    // Wide enough for the captions in the program's font.
    CBWaveAsync = CheckBox(form, page, "CBWaveAsync", "Async", 48, 132, 50, 17);
    CBWaveAsync->OnClick = [this](rtl::TObject* s) { CBWaveAsyncClick(s); };
    CBWaveLoop = CheckBox(form, page, "CBWaveLoop", "Loop", 48, 156, 49, 17);
    CBWaveLoop->OnClick = [this](rtl::TObject* s) { CBWaveLoopClick(s); };

    Bevel6 = form.CreateStored<vcl::TBevel>(page, "Bevel6", 200, 32, 2, 229);

    // Behind the check box: shows its transparency.
    Shape = form.CreateStored<vcl::TShape>(page, "Shape", 261, 36, 64, 67);
    Shape->Brush()->SetColor(vcl::clFuchsia);
    Shape->Pen()->SetStyle(vcl::TPenStyle::psClear);
    // Hidden at first to match the opaque check box; CBTransparentClick switches the two together.
    Shape->SetVisible(false);

    ZelCheckBox = form.CreateStored<TZelCheckBox>(page, "ZelCheckBox", 212, 36, 236, 66);
    ZelCheckBox->SetCaption("&Beispiel für eine TZelCheckBox- Komponente");
    ZelCheckBox->Font()->SetColor(vcl::clBlack);
    ZelCheckBox->SetAlignment(vcl::TAlignment::taLeftJustify);
    ZelCheckBox->SetAllowGrayed(false);
    ZelCheckBox->SetAutoSize(false);
    ZelCheckBox->SetChecked(false);
    ZelCheckBox->SetCheckSize(13);
    ZelCheckBox->SetColor(vcl::clBtnFace);
    ZelCheckBox->SetGrouped(false);
    ZelCheckBox->SetLayout(TCheckboxLayout::clCenter);
    ZelCheckBox->SetSpacing(4);
    ZelCheckBox->SetState(vcl::TCheckBoxState::cbUnchecked);
    ZelCheckBox->SetStyle(TCheckStyle::csCheckBox);
    ZelCheckBox->SetTransparent(false);
    ZelCheckBox->SetWordWrap(false);
    ZelCheckBox->OnClick = [this](rtl::TObject* s) { ZelCheckBoxClick(s); };

    // These four boxes start unchecked, which matches the false values just stored in ZelCheckBox.
    CBAllowGrayed = CheckBox(form, page, "CBAllowGrayed", "AllowGrayed", 212, 104, 97, 17);
    CBAllowGrayed->OnClick = [this](rtl::TObject* s) { CBAllowGrayedClick(s); };
    CBTransparent = CheckBox(form, page, "CBTransparent", "Transparent", 338, 104, 93, 17);
    CBTransparent->OnClick = [this](rtl::TObject* s) { CBTransparentClick(s); };
    CBAutoSize = CheckBox(form, page, "CBAutoSize", "AutoSize", 212, 128, 71, 17);
    CBAutoSize->OnClick = [this](rtl::TObject* s) { CBAutoSizeClick(s); };
    CBWordWrap = CheckBox(form, page, "CBWordWrap", "WordWrap", 338, 128, 83, 17);
    CBWordWrap->OnClick = [this](rtl::TObject* s) { CBWordWrapClick(s); };

    ComboStyle = form.CreateStored<vcl::TComboBox>(page, "ComboStyle", 248, 160, 201, 21);
    ComboStyle->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    ComboStyle->SetItemHeight(13);
    // The names must stand in the order of TCheckStyle, because ComboStyleChange casts the item
    // index straight to that enum.
    for (const char* item : {"csCheckBox", "csDiamond", "csPushButton", "csRadioButton", "csTrafficLight"})
        ComboStyle->Items()->Add(item);
    ComboStyle->OnChange = [this](rtl::TObject* s) { ComboStyleChange(s); };

    SpinCheckSize = form.CreateStored<vcl::TSpinEdit>(page, "SpinCheckSize", 280, 190, 61, 22);
    // In a spin edit, equal minimum and maximum mean no limit, so the 13 below is kept. The same
    // goes for SpinSpacing.
    SpinCheckSize->SetMinValue(0);
    SpinCheckSize->SetMaxValue(0);
    SpinCheckSize->SetValue(13);
    SpinCheckSize->OnChange = [this](rtl::TObject* s) { SpinCheckSizeChange(s); };
    SpinSpacing = form.CreateStored<vcl::TSpinEdit>(page, "SpinSpacing", 280, 220, 61, 22);
    SpinSpacing->SetMinValue(0);
    SpinSpacing->SetMaxValue(0);
    SpinSpacing->SetValue(4);
    SpinSpacing->OnChange = [this](rtl::TObject* s) { SpinSpacingChange(s); };

    Label46 = PlainLabel(form, page, "Label46", "Style:", 212, 164);
    Label47 = PlainLabel(form, page, "Label47", "CheckSize:", 212, 194);
    Label48 = PlainLabel(form, page, "Label48", "Spacing:", 212, 224);

    // The player is not a visible control and so takes no parent or position. Async and Loop start
    // off, like their check boxes.
    ZelWavePlayer = form.CreateStored<ZelWave::TZelWavePlayer>("ZelWavePlayer");
    ZelWavePlayer->SetAsync(false);
    ZelWavePlayer->SetLoop(false);
    ZelWavePlayer->BeforePlay = [this](rtl::TObject* s) { ZelWavePlayerBeforePlay(s); };
    ZelWavePlayer->AfterPlay = [this](rtl::TObject* s) { ZelWavePlayerAfterPlay(s); };
}

void TWavePage::FormCreateWavePage(TMainForm&) {
    // The program's folder (up to and including its last separator) and the sound file.
    ZelWavePlayer->SetWaveName(rtl::ExtractFilePath(rtl::ProgramFileName()) + "Maus.wav");
    // The selection is taken from the check box itself, the reverse of the cast in
    // ComboStyleChange, so the list shows the style in use.
    ComboStyle->SetItemIndex(static_cast<int>(ZelCheckBox->Style()));
}

// Play can let messages through by way of ZelWavePlayerBeforePlay, so this handler can be entered
// again before the first call has returned. The flag tells the two cases apart.
void TWavePage::SBWaveStartClick(rtl::TObject*) {
    if (FWavePlaying) {
        // A click that arrives inside a running play (its handler lets the
        // messages through): the button stays latched and nothing plays again.
        SBWaveStart->SetDown(true);
        return;
    }
    // Must be set before Play, as the nested click would arrive during that call.
    FWavePlaying = true;
    try {
        ZelWavePlayer->Play();
    } catch (...) {
        // Without this reset a failed play would make each later click look like a nested one, and
        // nothing would play again.
        FWavePlaying = false;
        throw;
    }
    // The flag covers the call to Play and not the sound: it is cleared as soon as Play returns.
    FWavePlaying = false;
}

void TWavePage::ZelWavePlayerBeforePlay(rtl::TObject*) {
    // The controls are disabled before messages are processed, so a waiting click cannot change
    // the options or press Stop just before the sound starts.
    CBWaveAsync->SetEnabled(false);
    CBWaveLoop->SetEnabled(false);
    SBWaveStop->SetEnabled(false);
    // The disabled look is drawn before a waiting play blocks the program.
    vcl::Application()->ProcessMessages();
}

void TWavePage::ZelWavePlayerAfterPlay(rtl::TObject*) {
    SBWaveStart->SetDown(false);
    SBWaveStop->SetEnabled(true);
    // With Loop on, the two option boxes stay locked after this event, and SBWaveStopClick unlocks
    // them. Stop itself is enabled in either case, so a repeating sound can be ended.
    if (!ZelWavePlayer->Loop()) {
        CBWaveAsync->SetEnabled(true);
        CBWaveLoop->SetEnabled(true);
    }
}

// Ends the sound and lifts the lock that ZelWavePlayerAfterPlay keeps while Loop is on. The Loop
// box comes back only if Async is checked.
void TWavePage::SBWaveStopClick(rtl::TObject*) {
    ZelWavePlayer->Stop();
    // Loop only counts with background play.
    CBWaveLoop->SetEnabled(CBWaveAsync->Checked());
    CBWaveAsync->SetEnabled(true);
}

void TWavePage::CBWaveAsyncClick(rtl::TObject*) {
    CBWaveLoop->SetEnabled(CBWaveAsync->Checked());
    // Async has to be set before Loop. If Loop is checked and Async is switched off and on again,
    // the first click loses Loop in the player and the second restores it from the box.
    ZelWavePlayer->SetAsync(CBWaveAsync->Checked());
    // The player drops Loop without Async: take it up again from its check box.
    if (CBWaveAsync->Checked()) ZelWavePlayer->SetLoop(CBWaveLoop->Checked());
}

void TWavePage::CBWaveLoopClick(rtl::TObject*) { ZelWavePlayer->SetLoop(CBWaveLoop->Checked()); }

void TWavePage::ZelCheckBoxClick(rtl::TObject*) { vcl::PlatformServices().MessageBeep(vcl::MB_OK); }

void TWavePage::CBAllowGrayedClick(rtl::TObject*) { ZelCheckBox->SetAllowGrayed(CBAllowGrayed->Checked()); }

void TWavePage::CBTransparentClick(rtl::TObject*) {
    ZelCheckBox->SetTransparent(CBTransparent->Checked());
    // The fuchsia shape lies inside the check box's area, so it is shown only while there is
    // transparency to demonstrate.
    Shape->SetVisible(CBTransparent->Checked());
}

void TWavePage::CBAutoSizeClick(rtl::TObject*) {
    ZelCheckBox->SetAutoSize(CBAutoSize->Checked());
    // Called after the new AutoSize value is set, since the fixed size in AdjustCheckBoxSize is
    // meant for a check box that no longer sizes itself.
    AdjustCheckBoxSize();
}

void TWavePage::CBWordWrapClick(rtl::TObject*) {
    ZelCheckBox->SetWordWrap(CBWordWrap->Checked());
    AdjustCheckBoxSize();
}

void TWavePage::ComboStyleChange(rtl::TObject*) {
    const int i = ComboStyle->ItemIndex();
    // An index of -1, meaning no selection, is skipped, as is anything past the last style, so the
    // cast below stays within the enum.
    if (i < 0 || i > static_cast<int>(TCheckStyle::csTrafficLight)) return;
    ZelCheckBox->SetStyle(static_cast<TCheckStyle>(i));
}

void TWavePage::SpinCheckSizeChange(rtl::TObject*) { ZelCheckBox->SetCheckSize(SpinCheckSize->Value()); }

void TWavePage::SpinSpacingChange(rtl::TObject*) { ZelCheckBox->SetSpacing(SpinSpacing->Value()); }

// Gives the check box a suitable size after AutoSize or WordWrap has changed. It reads the two
// option boxes, so their handlers update ZelCheckBox first and then call this.
void TWavePage::AdjustCheckBoxSize() {
    if (CBAutoSize->Checked()) {
        // AutoSize is switched off so the width of 200 can be set freely, then on again so that
        // sizing starts from that width and not from the result of an earlier setting.
        ZelCheckBox->SetAutoSize(false);
        ZelCheckBox->SetWidth(200);
        ZelCheckBox->SetAutoSize(true);
    } else {
        // The fixed box is 120 wide with word wrap, narrow enough to give the long caption a
        // reason to break, and 240 wide without it; the height is 70 in both cases.
        ZelCheckBox->SetBounds(212, 36, CBWordWrap->Checked() ? 120 : 240, 70);
    }
}
