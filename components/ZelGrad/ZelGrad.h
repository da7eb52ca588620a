#pragma once
// TZelGradient: fills its bounds with a colour gradient in one of ten styles,
// optionally rendered once into an off-screen bitmap and reused.
#include <memory>
#include "ZelGrad/ZelGradCore.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace ZelGrad {

enum class TGradStyle {
    gsCornerTopLeft, gsCornerTopRight, gsCornerBottomRight, gsCornerBottomLeft,
    gsDiagonalRising, gsDiagonalFalling, gsEllipse, gsHorizontal, gsPyramid, gsVertical
};

// Step width of the ellipse and pyramid styles: 1..10.
using TStepWidth = int;

class TZelGradient : public vcl::TGraphicControl {
public:
    explicit TZelGradient(rtl::TComponent* owner);
    ~TZelGradient() override;

    bool Buffered() const { return FBuffered; }
    void SetBuffered(bool value);
    TGradDirection Direction() const { return FDirection; }
    void SetDirection(TGradDirection value);
    TColor EndColor() const { return FEndColor; }
    void SetEndColor(TColor value);
    TColor StartColor() const { return FStartColor; }
    void SetStartColor(TColor value);
    TStepWidth StepWidth() const { return FStepWidth; }
    void SetStepWidth(TStepWidth value);  // values outside 1..10 are ignored
    TGradStyle Style() const { return FStyle; }
    void SetStyle(TGradStyle value);

    // The 256 colours the styles draw with.
    const TColorTable& ColorTable() const { return FColorTable; }
    // The off-screen bitmap (null while not buffered).
    vcl::TBitmap* Buffer() const { return FBuffer.get(); }

protected:
    void Paint() override;
    // Draws the gradient for the current size and style onto `canvas`.
    virtual void DrawGradient(vcl::TCanvas* canvas);

private:
    void BuildColorTable();
    void Changed();  // marks the buffer stale and repaints

    bool FBuffered = true;
    TGradDirection FDirection = TGradDirection::gdDownRight;
    TColor FEndColor = gfx::clBlack;
    TColor FStartColor = gfx::clBlue;
    TStepWidth FStepWidth = 1;
    TGradStyle FStyle = TGradStyle::gsVertical;

    TColorTable FColorTable{};
    std::unique_ptr<vcl::TBitmap> FBuffer;
    int FBufferWidth = 0;   // size the buffer was rendered for; 0: stale
    int FBufferHeight = 0;
};

}  // namespace ZelGrad
