#pragma once
// The "TOvalButton" notebook page: eight oval buttons, flat or raised, opaque or
// transparent, momentary or latching, in front of a background picture.
namespace rtl { class TObject; }
namespace vcl {
class TWinControl;
class TImage;
class TLabel;
class TBitmap;
}  // namespace vcl
namespace OvalBtn { class TOvalButton; }

class TMainForm;

class TOvalPage {
public:
    vcl::TImage* Hintergrund = nullptr;
    OvalBtn::TOvalButton* OvalButton2 = nullptr;
    OvalBtn::TOvalButton* OvalButton1 = nullptr;
    OvalBtn::TOvalButton* OvalButton5 = nullptr;
    OvalBtn::TOvalButton* OvalButton6 = nullptr;
    OvalBtn::TOvalButton* OvalButton3 = nullptr;
    OvalBtn::TOvalButton* OvalButton4 = nullptr;
    OvalBtn::TOvalButton* OvalButton8 = nullptr;
    OvalBtn::TOvalButton* OvalButton7 = nullptr;
    vcl::TLabel* Label19 = nullptr;
    vcl::TLabel* Label21 = nullptr;
    vcl::TLabel* Label22 = nullptr;
    vcl::TLabel* Label20 = nullptr;

    // Shared by all eight buttons: the system's default beep.
    void OvalButton5Click(rtl::TObject* Sender);

    // The pictures stored with the page: a glyph strip of two frames (normal,
    // disabled) of 18 x `frameHeight` on an olive ground, and the background.
    enum class TGlyphKind { gkPush, gkSwitch, gkPushFine };
    static void DrawOvalGlyph(vcl::TBitmap& bmp, TGlyphKind kind, int frameHeight);
    static void DrawBackground(vcl::TBitmap& bmp);

protected:
    void CreateOvalPage(TMainForm& form, vcl::TWinControl* page);
};
