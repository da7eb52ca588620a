#pragma once
// The "TZelWavePlayer + TZelCheckBox" notebook page: play controls of the form's
// wave player and one styled check box with controls for its properties.
// Mixed into TMainForm.
namespace rtl { class TObject; }
namespace vcl {
class TWinControl;
class TSpeedButton;
class TCheckBox;
class TBevel;
class TShape;
class TComboBox;
class TSpinEdit;
class TLabel;
class TBitmap;
}  // namespace vcl
namespace ZelWave { class TZelWavePlayer; }
namespace ZelChkBox { class TZelCheckBox; }

class TMainForm;

class TWavePage {
public:
    vcl::TSpeedButton* SBWaveStart = nullptr;
    vcl::TSpeedButton* SBWaveStop = nullptr;
    vcl::TCheckBox* CBWaveAsync = nullptr;
    vcl::TCheckBox* CBWaveLoop = nullptr;
    vcl::TBevel* Bevel6 = nullptr;
    vcl::TShape* Shape = nullptr;
    ZelChkBox::TZelCheckBox* ZelCheckBox = nullptr;
    vcl::TCheckBox* CBAllowGrayed = nullptr;
    vcl::TCheckBox* CBTransparent = nullptr;
    vcl::TCheckBox* CBAutoSize = nullptr;
    vcl::TCheckBox* CBWordWrap = nullptr;
    vcl::TComboBox* ComboStyle = nullptr;
    vcl::TSpinEdit* SpinCheckSize = nullptr;
    vcl::TSpinEdit* SpinSpacing = nullptr;
    vcl::TLabel* Label46 = nullptr;
    vcl::TLabel* Label47 = nullptr;
    vcl::TLabel* Label48 = nullptr;
    ZelWave::TZelWavePlayer* ZelWavePlayer = nullptr;

    void SBWaveStartClick(rtl::TObject* Sender);
    void ZelWavePlayerBeforePlay(rtl::TObject* Sender);
    void ZelWavePlayerAfterPlay(rtl::TObject* Sender);
    void SBWaveStopClick(rtl::TObject* Sender);
    void CBWaveAsyncClick(rtl::TObject* Sender);
    void CBWaveLoopClick(rtl::TObject* Sender);
    void ZelCheckBoxClick(rtl::TObject* Sender);
    void CBAllowGrayedClick(rtl::TObject* Sender);
    void CBTransparentClick(rtl::TObject* Sender);
    void CBAutoSizeClick(rtl::TObject* Sender);
    void CBWordWrapClick(rtl::TObject* Sender);
    void ComboStyleChange(rtl::TObject* Sender);
    void SpinCheckSizeChange(rtl::TObject* Sender);
    void SpinSpacingChange(rtl::TObject* Sender);
    void AdjustCheckBoxSize();

    // True while a play request of the start button runs.
    bool WavePlaying() const { return FWavePlaying; }

    // The glyph strips of the two buttons: two 16 × 16 frames (up, disabled).
    static void DrawPlayGlyph(vcl::TBitmap& strip);
    static void DrawStopGlyph(vcl::TBitmap& strip);

protected:
    void CreateWavePage(TMainForm& form, vcl::TWinControl* page);
    // Steps 3 and 4 of the form's creation handler.
    void FormCreateWavePage(TMainForm& form);

private:
    bool FWavePlaying = false;
};
