// Paints a label with a lowered bevel offscreen and checks its pixels.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "ZelLabel/ZelLabel.h"
#include "gfx/Colors.h"
#include "gfx/Raster.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ZelLabel::TZelLabel label(nullptr);
    label.SetBounds(0, 0, 20, 10);
    label.SetCaption("");
    label.SetColor(gfx::clGray);
    label.SetBevelStyle(vcl::TPanelBevel::bvLowered);
    const gfx::Image img = label.Snapshot();
    // Gray 128: the face inside, the dark shade (-40 %: 77) on the top-left ring.
    const uint32_t face = img.Pixel(10, 5), dark = img.Pixel(0, 0);
    const bool ok = face == gfx::ToPixel(gfx::clGray) && dark == gfx::ToPixel(gfx::RGB(77, 77, 77));
    std::printf("label=%s face=%08x dark=%08x\n", ok ? "ok" : "wrong", face, dark);
    return ok ? 0 : 1;
}
