// TNumericEdit: the digit cells and sign, the separator, typing and keys, the
// spin buttons, the limits from digits and decimals, auto size, and the guards
// for narrow controls, NaN and out-of-range positions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

class NumericEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        form->Show();
        ne = new TNumericEdit(form.get());
        ne->SetParent(form.get());
        ne->SetBounds(10, 10, 60, 41);
        ne->OnChange = [this](rtl::TObject*) { log.push_back("change"); };
        ne->OnSpinBtnClick = [this](rtl::TObject*, int k, bool up) {
            log.push_back("spin " + std::to_string(k) + (up ? " up" : " down"));
        };
    }
    std::string Digits() const {
        std::string s;
        for (int i = 0; i < ne->NumDigits(); ++i) s += static_cast<char>('0' + ne->GetDigit(i));
        return s;
    }
    std::unique_ptr<vcl::TForm> form;
    TNumericEdit* ne = nullptr;
    std::vector<std::string> log;
};

TEST_F(NumericEditTest, SignDigitsAndSeparator) {
    ne->SetDecSeparatorPos(1);
    ne->SetValue(12.5L);
    EXPECT_EQ(Digits(), "0125");
    // CW = (60 - 2) div 5 = 11; the sign column is x 1..11, digit cells from 12.
    EXPECT_EQ(ne->CellWidth(), 11);
    gfx::Image img = ui::RenderControl(*ne);
    const rtl::TRect sign = rtl::Rect(1, 10, 12, 30);
    EXPECT_GT(ui::CountIn(img, sign, vcl::clLime), 0) << "a '+' in the sign column";
    // Separator between digit 2 (cell x 34..43) and digit 3 (45..54): around x 44,
    // x = 4 * 11 - TextWidth(".") div 2 + 1.
    const rtl::TRect gap = rtl::Rect(43, 10, 46, 30);
    EXPECT_GT(ui::CountIn(img, gap, vcl::clLime), 0);
    ne->SetDecSeparatorPos(0);
    img = ui::RenderControl(*ne);
    EXPECT_EQ(ui::CountIn(img, gap, vcl::clLime), 0) << "no separator without decimals";

    ne->SetValue(-3);
    EXPECT_EQ(Digits(), "0003");
    img = ui::RenderControl(*ne);
    const rtl::TRect signInk = ui::InkBounds(img, vcl::clLime);
    EXPECT_GT(ui::CountIn(img, sign, vcl::clLime), 0) << "a '-'";
    (void)signInk;
    ne->SetValue(0);
    img = ui::RenderControl(*ne);
    EXPECT_EQ(ui::CountIn(img, sign, vcl::clLime), 0) << "0 has no sign";
}

TEST_F(NumericEditTest, PanelButtonRowsAndArrows) {
    gfx::Image img = ui::RenderControl(*ne);
    // Sunken border: clBtnShadow on top and left, clBtnHighlight right and bottom.
    EXPECT_EQ(ui::PixelAt(img, 5, 0), vcl::ColorToRGB(vcl::clBtnShadow));
    EXPECT_EQ(ui::PixelAt(img, 0, 20), vcl::ColorToRGB(vcl::clBtnShadow));
    EXPECT_EQ(ui::PixelAt(img, 59, 20), vcl::ColorToRGB(vcl::clBtnHighlight));
    // The value panel (1, 10, 59, 30): FrameColor outline, Color inside.
    EXPECT_EQ(ui::PixelAt(img, 1, 20), vcl::ColorToRGB(vcl::clBlack));
    EXPECT_EQ(ui::PixelAt(img, 30, 10), vcl::ColorToRGB(vcl::clBlack));
    // Upper button of column 1: (12, 1, 23, 11); outer ring clBtnFace top, clWindowFrame bottom,
    // then the raised inner ring.
    EXPECT_EQ(ui::PixelAt(img, 15, 1), vcl::ColorToRGB(vcl::clBtnFace));
    EXPECT_EQ(ui::PixelAt(img, 15, 10), vcl::ColorToRGB(vcl::clWindowFrame));
    EXPECT_EQ(ui::PixelAt(img, 15, 2), vcl::ColorToRGB(vcl::clBtnHighlight));
    // The arrow: s = min(10 - 7, 6) = 3, w2 = 6, hx = 3, hy = 1; x0 = 12 + 5 - 3 = 14,
    // y0 = 1 + 5 - 1 - 1 = 4: apex at (17, 4), base from (14, 7) to (20, 7).
    EXPECT_EQ(ui::PixelAt(img, 17, 4), vcl::ColorToRGB(vcl::clBtnText));
    EXPECT_EQ(ui::PixelAt(img, 17, 3), vcl::ColorToRGB(vcl::clBtnFace));
    // 55 < 60 - 3: a blank raised filler button from 56 to 59.
    EXPECT_EQ(ui::PixelAt(img, 56, 2), vcl::ColorToRGB(vcl::clBtnFace));
}

TEST_F(NumericEditTest, TypingAndKeys) {
    ne->SetDecSeparatorPos(1);
    ne->SetValue(12.5L);
    ne->SetFocus();
    ui::ProcessEvents();
    log.clear();
    ui::KeyPress(*ne, '7');
    EXPECT_EQ(ne->Value(), 712.5L);
    EXPECT_EQ(ne->EditPos(), 1);
    ui::KeyDown(*ne, Qt::Key_End);
    ui::KeyPress(*ne, '3');
    EXPECT_EQ(ne->Value(), 712.3L);
    EXPECT_EQ(ne->EditPos(), 3) << "typing at the last digit stays there";
    ui::KeyDown(*ne, Qt::Key_Home);
    EXPECT_EQ(ne->EditPos(), 0);
    ui::KeyDown(*ne, Qt::Key_Left);
    EXPECT_EQ(ne->EditPos(), 0);
    ui::KeyDown(*ne, Qt::Key_Right);
    ui::KeyDown(*ne, Qt::Key_Delete);
    EXPECT_EQ(ne->Value(), 702.3L);
    ui::KeyDown(*ne, Qt::Key_Backspace);
    EXPECT_EQ(ne->EditPos(), 0);
    EXPECT_EQ(ne->Value(), 2.3L);
    ui::KeyPress(*ne, '-');
    EXPECT_EQ(ne->Value(), -2.3L);
    ui::KeyPress(*ne, '+');
    EXPECT_EQ(ne->Value(), 2.3L);
}

TEST_F(NumericEditTest, UpOnANineStillFiresTheSpinEvent) {
    ne->SetValue(9);
    ne->SetEditPos(3);
    ne->SetFocus();
    log.clear();
    ui::KeyDown(*ne, Qt::Key_Up);
    EXPECT_EQ(ne->Value(), 9);
    EXPECT_EQ(log, (std::vector<std::string>{"spin 4 up"}));
    ui::KeyDown(*ne, Qt::Key_Down);
    EXPECT_EQ(ne->Value(), 8);
    EXPECT_EQ(log, (std::vector<std::string>{"spin 4 up", "change", "spin 4 down"}));
}

TEST_F(NumericEditTest, SpinButtonsByMouse) {
    ne->SetValue(5);
    log.clear();
    // Upper row of column 3 (x 34..44): digit 2 goes up, edit position 2.
    ui::Press(*ne, 38, 3);
    EXPECT_EQ(ne->Value(), 15);
    EXPECT_EQ(ne->EditPos(), 2);
    ui::Release(*ne, 38, 3);
    // Lower row (y > 41 - 10) of the sign column negates.
    ui::Press(*ne, 5, 38);
    ui::Release(*ne, 5, 38);
    EXPECT_EQ(ne->Value(), -15);
    EXPECT_EQ(log, (std::vector<std::string>{"change", "spin 3 up", "change", "spin 0 down"}));
    // With MinValue 0 the sign buttons turn 5 into 0.
    ne->SetValue(5);
    ne->SetMinValue(0);
    ui::Press(*ne, 5, 3);
    ui::Release(*ne, 5, 3);
    EXPECT_EQ(ne->Value(), 0);
    ui::KeyPress(*ne, '-');
    EXPECT_EQ(ne->Value(), 0);
}

TEST_F(NumericEditTest, LimitsFollowDigitsAndDecimals) {
    ne->SetMaxValue(100000);
    EXPECT_EQ(ne->MaxValue(), 9999);
    ne->SetDecSeparatorPos(2);
    EXPECT_EQ(ne->MaxValue(), 99.99L);
    EXPECT_EQ(ne->MinValue(), -99.99L);
    ne->SetDecSeparatorPos(0);
    ne->SetMaxValue(9999);
    ne->SetMinValue(-9999);
    ne->SetValue(1234);
    ne->SetNumDigits(2);
    EXPECT_EQ(ne->MaxValue(), 99);
    EXPECT_EQ(ne->MinValue(), -99);
    EXPECT_EQ(ne->Value(), 1234) << "the value is not touched";
    EXPECT_EQ(Digits(), "34");
}

TEST_F(NumericEditTest, ClampsAndGuards) {
    ne->SetNumDigits(0);
    EXPECT_EQ(ne->NumDigits(), 1);
    ne->SetNumDigits(25);
    EXPECT_EQ(ne->NumDigits(), 20);
    ne->SetNumDigits(4);
    ne->SetDecSeparatorPos(9);
    EXPECT_EQ(ne->DecSeparatorPos(), 4);
    ne->SetDecSeparatorPos(0);
    ne->SetMaxValue(9999);
    ne->SetEditPos(200);
    EXPECT_EQ(ne->EditPos(), 3);
    ne->SetValue(5);
    ne->SetValue(std::numeric_limits<Extended>::quiet_NaN());
    EXPECT_EQ(ne->Value(), 5);
    // Narrower than N + 3: the cell width is 0 and presses change nothing.
    ne->SetWidth(7);
    EXPECT_EQ(ne->CellWidth(), 1);
    ne->SetWidth(6);
    EXPECT_EQ(ne->CellWidth(), 0);
    log.clear();
    ui::Press(*ne, 2, 2);
    ui::Release(*ne, 2, 2);
    EXPECT_TRUE(log.empty());
    ui::RenderControl(*ne);  // and painting survives it
    // Twenty digits with decimals.
    ne->SetWidth(200);
    ne->SetNumDigits(20);
    ne->SetDecSeparatorPos(5);
    ne->SetMaxValue(1e30L);
    EXPECT_EQ(ne->MaxValue(), MaxMagnitude(20, 5));
}

TEST_F(NumericEditTest, ShortButtonsDrawNoArrows) {
    ne->SetAutoSize(false);
    ne->SetBtnHeight(6);
    const gfx::Image img = ui::RenderControl(*ne);
    // Column 1's upper button (12, 1, 23, 7): inside its two rings only face.
    EXPECT_EQ(ui::CountIn(img, rtl::Rect(14, 3, 21, 5), vcl::ColorToRGB(vcl::clBtnText)), 0);
    EXPECT_EQ(ui::CountIn(img, rtl::Rect(14, 3, 21, 5), vcl::ColorToRGB(vcl::clBtnFace)), 14);
}

TEST_F(NumericEditTest, AutoSizeHeight) {
    // With the default font: text height of "0,2" + 2 * 10 + 4.
    ne->SetAutoSize(false);
    ne->SetAutoSize(true);
    EXPECT_EQ(ne->Height(), 36);
    ne->SetBtnHeight(12);
    EXPECT_EQ(ne->Height(), 40);
}

TEST_F(NumericEditTest, StoredEqualLimits) {
    auto* a = form->CreateStored<TNumericEdit>(form.get(), "A", 0, 0, 60, 41);
    a->SetMaxValue(0);
    a->SetMinValue(0);
    a->EndLoading();
    EXPECT_EQ(a->MaxValue(), 9999);
    EXPECT_EQ(a->MinValue(), -9999);
    auto* b = form->CreateStored<TNumericEdit>(form.get(), "B", 0, 0, 60, 41);
    b->SetMinValue(5);
    b->SetMaxValue(5);
    b->EndLoading();
    EXPECT_EQ(b->MaxValue(), 6);
}

TEST_F(NumericEditTest, WheelStepsTheDigitUnderThePointer) {
    ne->SetValue(5);
    ui::Wheel(*ne, 38, 20, 120);
    EXPECT_EQ(ne->Value(), 15);
    ui::Wheel(*ne, 49, 20, -120);
    EXPECT_EQ(ne->Value(), 14);
}

TEST_F(NumericEditTest, FocusHighlightsTheEditCell) {
    ne->SetEditPos(1);
    ne->SetFocus();
    ui::ProcessEvents();
    ASSERT_TRUE(ne->HasFocus());
    const gfx::Image img = ui::RenderControl(*ne);
    // Cell of digit 1: (23, 10, 33, 30) shrunk by 1.
    EXPECT_GT(ui::CountIn(img, rtl::Rect(24, 11, 32, 29), vcl::ColorToRGB(vcl::clHighlight)), 100);
}

}  // namespace

TEST(NumericEditRepaint, DigitsFollowFontChangesBetweenRepaints) {
    vcl::TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    form.Show();
    auto* ne = new TNumericEdit(&form);
    ne->SetParent(&form);
    ne->SetAutoSize(false);  // the cells keep their size when the font changes
    ne->SetBounds(10, 10, 60, 41);
    ne->SetDecSeparatorPos(1);
    ne->SetValue(12.5L);
    const int boldInk = ui::CountPixels(ui::RenderControl(*ne), vcl::clLime);
    ASSERT_GT(boldInk, 0);
    // The same text in another colour: the same ink, none left in the old colour.
    ne->Font()->SetColor(vcl::clRed);
    gfx::Image img = ui::RenderControl(*ne);
    EXPECT_EQ(ui::CountPixels(img, vcl::clLime), 0);
    EXPECT_EQ(ui::CountPixels(img, vcl::clRed), boldInk);
    // Without bold the strokes are thinner.
    ne->Font()->SetStyle({});
    img = ui::RenderControl(*ne);
    EXPECT_GT(ui::CountPixels(img, vcl::clRed), 0);
    EXPECT_LT(ui::CountPixels(img, vcl::clRed), boldInk);
}
