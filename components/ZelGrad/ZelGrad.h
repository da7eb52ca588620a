#pragma once
// TZelGradient: fills its bounds with a colour gradient in one of ten styles,
// optionally rendered once into an off-screen bitmap and reused.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>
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
    // Without a clip, on a canvas of the control's size in copy mode, the bands'
    // pixels come from a table of per-row runs built once per size, style and step
    // width; otherwise (and for a canvas of another size) DrawBands draws them.
    virtual void DrawGradient(vcl::TCanvas* canvas);
    // Draws the bands one by one through the canvas.
    void DrawBands(vcl::TCanvas* canvas);

private:
    // A piece of a row: `length` pixels from `x` in table entry `index`, or, with
    // index -1, each in its own entry, read from `entries` at `offset`.
    struct Run {
        int x;
        int length;
        int index;
        std::size_t offset;
    };
    // Which table entry every pixel gets, as pieces per row, for one geometry.
    struct BandMap {
        TGradStyle style{};
        int width = 0, height = 0, stepWidth = 0;
        std::vector<Run> runs;
        std::vector<std::size_t> rowStart;  // height + 1 offsets into runs
        std::vector<uint8_t> entries;       // entries of the pixel-by-pixel pieces
        std::vector<uint8_t> likeAbove;     // 1: row fully painted and equal to the one above
        int lastBrush = -1, lastPen = -1;   // table entries the bands leave set
        rtl::TPoint penPos{};
        bool movedPen = false;
        bool drew = false;
    };
    template <class Sink> void drawBandsTo(Sink& sink);
    const BandMap& bandMap();

    void BuildColorTable();
    void Changed();  // marks the buffer stale and repaints

    bool FBuffered = true;
    TGradDirection FDirection = TGradDirection::gdDownRight;
    TColor FEndColor = gfx::clBlack;
    TColor FStartColor = gfx::clBlue;
    TStepWidth FStepWidth = 1;
    TGradStyle FStyle = TGradStyle::gsVertical;

    TColorTable FColorTable{};
    std::array<uint32_t, 256> FPixels{};  // the table as pixels
    std::unique_ptr<vcl::TBitmap> FBuffer;
    int FBufferWidth = 0;   // size the buffer was rendered for; 0: stale
    int FBufferHeight = 0;
    std::unique_ptr<BandMap> FBandMap;
};

}  // namespace ZelGrad
