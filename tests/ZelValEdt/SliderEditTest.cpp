// TSliderEdit: layout of ruler and knob, value to pixel, drag, keys with their
// steps, the zero tick, direction switch, the stored-range rule and the wheel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelValEdt/ZelValEdt.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"

using namespace ZelValEdt;
namespace ui = qw_test_support;

namespace {

class SliderEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 300);
        form->Show();
        s = new TSliderEdit(form.get());
        s->SetParent(form.get());
        s->SetBounds(10, 10, 36, 140);
        s->OnChange = [this](rtl::TObject*) { changes.push_back(s->Value()); };
    }
    std::unique_ptr<vcl::TForm> form;
    TSliderEdit* s = nullptr;
    std::vector<int> changes;
};

TEST_F(SliderEditTest, DefaultLayout) {
    // Inner rectangle (3, 3, 33, 137); display height 14 with the default font.
    EXPECT_EQ(s->InnerRect(), rtl::Rect(3, 3, 33, 137));
    ASSERT_EQ(s->DisplayHeight(), 14);
    EXPECT_EQ(s->DisplayRect(), rtl::Rect(3, 3, 33, 17));
    EXPECT_EQ(s->SpinRect(), rtl::Rect(3, 18, 33, 28));
    EXPECT_EQ(s->RulerRect(), rtl::Rect(3, 30, 33, 124));
    EXPECT_EQ(s->ZeroRect(), rtl::Rect(3, 125, 18, 137));
    EXPECT_EQ(s->TrackLength(), 78);  // 94 - 14 - 2
    EXPECT_EQ(s->ValueToPixel(-128), 0);
    EXPECT_EQ(s->ValueToPixel(127), 78);
    // The knob at value -128 sits at the bottom: (4, 124 - 0 - 14 - 1, 32, 123).
    s->SetValue(-128);
    EXPECT_EQ(s->KnobRect(), rtl::Rect(4, 109, 32, 123));
    s->SetValue(127);
    EXPECT_EQ(s->KnobRect(), rtl::Rect(4, 31, 32, 45));
    const gfx::Image img = ui::RenderControl(*s);
    // Knob outline black, face SliderTop (clBtnFace) in its middle row.
    EXPECT_EQ(ui::PixelAt(img, 4, 31), vcl::ColorToRGB(vcl::clBlack));
    EXPECT_EQ(ui::PixelAt(img, 31, 44), vcl::ColorToRGB(vcl::clBlack));
    // Mark: pen 2 at y = 33 + 7 - 2 = 38 from x 7 to 29.
    EXPECT_EQ(ui::PixelAt(img, 15, 38), vcl::ColorToRGB(vcl::clBlue));
    // No close button without a value editor: the right half of the bottom row is background.
    EXPECT_EQ(ui::CountIn(img, rtl::Rect(19, 126, 32, 136), vcl::ColorToRGB(vcl::clRed)), 0);
}

TEST_F(SliderEditTest, DragFollowsThePointerAndIgnoresPositionsPastTheEnds) {
    // e = (124 - 1 - 7) - Y = 116 - Y; value = -128 + nearest(e / 78 * 255).
    ui::Press(*s, 18, 116);  // the knob jumps to the pointer: e = 0
    EXPECT_EQ(s->Value(), -128);
    ui::MoveMouse(*s, 18, 77, Qt::LeftButton);  // e = 39: 127.5 -> 128 (even) -> 0
    EXPECT_EQ(s->Value(), 0);
    ui::MoveMouse(*s, 18, 38, Qt::LeftButton);  // e = 78
    EXPECT_EQ(s->Value(), 127);
    ui::MoveMouse(*s, 18, 20, Qt::LeftButton);  // past the top end: unchanged
    EXPECT_EQ(s->Value(), 127);
    ui::MoveMouse(*s, 18, 130, Qt::LeftButton);  // below the bottom end: unchanged
    EXPECT_EQ(s->Value(), 127);
    ui::Release(*s, 18, 130);
    EXPECT_FALSE(s->Dragging());
    EXPECT_EQ(changes, (std::vector<int>{-128, 0, 127}));
}

TEST_F(SliderEditTest, KeysAndSteps) {
    s->SetFocus();
    ui::ProcessEvents();
    struct Case { int key; Qt::KeyboardModifiers mods; int expected; };
    const Case cases[] = {
        {Qt::Key_Up, Qt::NoModifier, 1},
        {Qt::Key_Up, Qt::ShiftModifier, 11},
        {Qt::Key_Up, Qt::ControlModifier, 111},
        {Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier, 121},
        {Qt::Key_Down, Qt::NoModifier, 120},
        {Qt::Key_Left, Qt::ShiftModifier, 110},
        {Qt::Key_Right, Qt::NoModifier, 111},
        {Qt::Key_PageUp, Qt::NoModifier, 121},
        {Qt::Key_PageUp, Qt::NoModifier, 127},  // cut to MaxValue
        {Qt::Key_PageDown, Qt::NoModifier, 117},
        {Qt::Key_Home, Qt::NoModifier, -128},
        {Qt::Key_End, Qt::NoModifier, 127},
        {Qt::Key_0, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        ui::KeyDown(*s, c.key, c.mods);
        ui::KeyUp(*s, c.key, c.mods);
        EXPECT_EQ(s->Value(), c.expected) << c.key;
    }
    // The 0 key with 0 outside the range.
    s->SetMinValue(10);
    s->SetMaxValue(20);
    ui::KeyDown(*s, Qt::Key_0);
    EXPECT_EQ(s->Value(), 10);
    // A stand-alone slider ignores Esc and Enter.
    ui::KeyDown(*s, Qt::Key_Escape);
    ui::KeyDown(*s, Qt::Key_Return);
    EXPECT_TRUE(s->Visible());
}

TEST_F(SliderEditTest, SpinAndZeroButtons) {
    // Spin row (3, 18, 33, 28): left half up, right half down.
    ui::Press(*s, 8, 22);
    EXPECT_EQ(s->Value(), 1);
    EXPECT_EQ(s->PressedPart(), TSliderEdit::TPressedPart::ppUp);
    ui::Release(*s, 8, 22);
    EXPECT_EQ(s->PressedPart(), TSliderEdit::TPressedPart::ppNone);
    ui::Press(*s, 28, 22);
    ui::Release(*s, 28, 22);
    ui::Press(*s, 28, 22);
    ui::Release(*s, 28, 22);
    EXPECT_EQ(s->Value(), -1);
    ui::Press(*s, 10, 130);
    EXPECT_EQ(s->Value(), 0);
    EXPECT_EQ(s->PressedPart(), TSliderEdit::TPressedPart::ppZero);
    ui::Release(*s, 10, 130);
}

TEST_F(SliderEditTest, ZeroTickAThirdOfTheWayAlong) {
    s->SetMinValue(-10);
    s->SetMaxValue(20);
    s->SetTickStyle(TTickStyle::tsMinMax);
    s->SetValue(20);  // the knob at the top, clear of the lower ticks
    gfx::Image img = ui::RenderControl(*s);
    // Groove (3 + 14, 30 + 7, 20, 124 - 7): g0 = 37, g1 = 116. Ticks of length
    // 15 - 8 = 7 left of the centre line k = 18: x from 7 to 14, pen width 2.
    // The zero tick at g1 - 26 = 90; the end ticks at 38 and 116.
    auto tickAt = [&](int y) { return ui::CountIn(img, rtl::Rect(8, y - 1, 13, y + 2), vcl::ColorToRGB(vcl::clBtnText)) > 0; };
    EXPECT_TRUE(tickAt(116));
    EXPECT_TRUE(tickAt(90));
    EXPECT_FALSE(tickAt(64));
    s->SetValue(-10);
    img = ui::RenderControl(*s);
    EXPECT_TRUE(tickAt(38));
    // With MinValue 0 there is no separate zero tick.
    s->SetMinValue(0);
    const gfx::Image img2 = ui::RenderControl(*s);
    EXPECT_EQ(ui::CountIn(img2, rtl::Rect(8, 88, 13, 93), vcl::ColorToRGB(vcl::clBtnText)), 0);
}

TEST_F(SliderEditTest, DirectionSwitchTurnsTheControl) {
    s->SetRulerDirection(TRulerDirection::rdHorizontal);
    EXPECT_EQ(s->Width(), 140);
    EXPECT_EQ(s->Height(), 36);
    // Horizontal: travel = ruler width - SW - 1; ruler (3 + 17, 3, 137 - 30 - 2, 33).
    EXPECT_EQ(s->RulerRect(), rtl::Rect(20, 3, 105, 33));
    EXPECT_EQ(s->TrackLength(), 70);
    ui::RenderControl(*s);
    // While loading the size stays.
    auto* t = form->CreateStored<TSliderEdit>(form.get(), "T", 0, 0, 36, 140);
    t->SetRulerDirection(TRulerDirection::rdHorizontal);
    EXPECT_EQ(t->Width(), 36);
    t->EndLoading();
}

TEST_F(SliderEditTest, ValueRulesAndStoredRange) {
    s->SetValue(100);
    changes.clear();
    s->SetMaxValue(50);
    EXPECT_EQ(s->Value(), 50);
    EXPECT_EQ(changes, (std::vector<int>{50}));
    auto* a = form->CreateStored<TSliderEdit>(form.get(), "A", 0, 0, 36, 140);
    a->SetMaxValue(0);
    a->SetMinValue(0);
    a->EndLoading();
    EXPECT_EQ(a->MinValue(), -128);
    EXPECT_EQ(a->MaxValue(), 127);
    auto* b = form->CreateStored<TSliderEdit>(form.get(), "B", 0, 0, 36, 140);
    b->SetMaxValue(5);
    b->SetMinValue(5);
    b->EndLoading();
    EXPECT_EQ(b->MinValue(), 5);
    EXPECT_EQ(b->MaxValue(), 6);
}

TEST_F(SliderEditTest, TinyTravelSkipsTheDrag) {
    s->SetHeight(40);
    EXPECT_LE(s->TrackLength(), 0);
    s->SetValue(5);
    ui::MoveMouse(*s, 18, 29, Qt::LeftButton);
    ui::MoveMouse(*s, 18, 2, Qt::LeftButton);
    EXPECT_EQ(s->Value(), 5);
    s->SetValue(0);
    EXPECT_EQ(s->Value(), 0);
    ui::RenderControl(*s);
}

TEST_F(SliderEditTest, FullRangeStepsSaturate) {
    s->SetMinValue(std::numeric_limits<int32_t>::min());
    s->SetMaxValue(std::numeric_limits<int32_t>::max());
    s->SetValue(std::numeric_limits<int32_t>::max());
    s->SetFocus();
    ui::KeyDown(*s, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(s->Value(), std::numeric_limits<int32_t>::max());
    ui::RenderControl(*s);
}

TEST_F(SliderEditTest, WheelStepsSmallAndLargeWithShift) {
    ui::Wheel(*s, 18, 60, 120);
    EXPECT_EQ(s->Value(), 1);
    ui::Wheel(*s, 18, 60, -120, Qt::ShiftModifier);
    EXPECT_EQ(s->Value(), -99);
}

}  // namespace

TEST_F(SliderEditTest, RepaintFollowsColourChanges) {
    s->SetTickStyle(TTickStyle::tsMinMax);
    s->SetValue(127);  // the knob at the top, clear of the lower end tick
    // The lower end tick at g1 = 116, x 7..14 left of the centre line; the row
    // y 17 between display (3, 3, 33, 17) and spin buttons is background.
    const rtl::TRect tick = rtl::Rect(8, 115, 13, 118);
    gfx::Image img = ui::RenderControl(*s);
    EXPECT_GT(ui::CountIn(img, tick, vcl::ColorToRGB(vcl::clBtnText)), 0);
    EXPECT_EQ(img.Pixel(10, 17), gfx::ToPixel(vcl::clBtnFace));
    s->Colors()->SetTickMarks(vcl::clRed);
    s->Colors()->SetBackground(vcl::clYellow);
    img = ui::RenderControl(*s);
    EXPECT_EQ(ui::CountIn(img, tick, vcl::ColorToRGB(vcl::clBtnText)), 0);
    EXPECT_GT(ui::CountIn(img, tick, vcl::clRed), 0);
    EXPECT_EQ(img.Pixel(10, 17), gfx::ToPixel(vcl::clYellow));
}
