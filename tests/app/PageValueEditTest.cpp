// The "TZelValueEdit" page: the stored settings of the three editors as they
// stand after loading (the stored order must not cut the ranges), the tab
// order that skips the editors themselves, and the label text standing whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ZelValEdt/ZelValEdt.h"
#include "app/DemoMain.h"
#include "support/TestSupport.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotebook.h"

using namespace ZelValEdt;
namespace ui = qw_test_support;

namespace {

class PageValueEdit : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetProgramFileNameOverride("/demo");
        form = std::make_unique<TMainForm>(nullptr);
        form->TN->SetPageIndex(TMainForm::pgValueEdit);
        form->Show();
        ui::ProcessEvents();
    }
    void TearDown() override {
        form.reset();
        rtl::SetProgramFileNameOverride("");
    }
    std::unique_ptr<TMainForm> form;
};

TEST_F(PageValueEdit, RangesAfterLoading) {
    struct Case { TZelValueEdit* e; Extended min, max; int digits, decimals; };
    const Case cases[] = {
        {form->ZelValueEdit1, -99.99L, 1000, 4, 0},
        {form->ZelValueEdit3, -1000, 9999.99L, 6, 2},
        {form->ZelValueEdit2, -999.9L, 999.9L, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e->Name());
        EXPECT_EQ(c.e->MinValue(), c.min);
        EXPECT_EQ(c.e->MaxValue(), c.max);
        EXPECT_EQ(c.e->Readout()->MinValue(), c.min);
        EXPECT_EQ(c.e->Readout()->MaxValue(), c.max);
        EXPECT_EQ(c.e->Readout()->NumDigits(), c.digits);
        EXPECT_EQ(c.e->Readout()->DecSeparatorPos(), c.decimals);
    }
    EXPECT_EQ(form->ZelValueEdit2->Parent(), form->Panel2);
    EXPECT_EQ(form->ZelValueEdit3->RulerDirection(), TRulerDirection::rdHorizontal);
    EXPECT_EQ(form->ZelValueEdit2->Readout()->DecSeparator(), ',');
    EXPECT_EQ(form->ZelValueEdit2->Readout()->Color(), vcl::clNavy);
    EXPECT_EQ(form->ZelValueEdit2->Inset(), 8 + 3 + 1);
}

TEST_F(PageValueEdit, ShiftTabFromTheReadoutLeavesTheEditor) {
    TZelValueEdit* e = form->ZelValueEdit2;  // a tab stop
    // Another tab stop on the page to go to.
    auto* other = new vcl::TEdit(form.get());
    other->SetParent(form->TN->Page(TMainForm::pgValueEdit));
    other->SetBounds(10, 10, 50, 20);
    other->SetTabStop(true);
    e->Readout()->SetFocus();
    ui::ProcessEvents();
    ASSERT_TRUE(e->Readout()->Focused());
    ui::KeyDown(*e->Readout(), Qt::Key_Backtab, Qt::ShiftModifier);
    ui::ProcessEvents();
    EXPECT_FALSE(e->Readout()->Focused()) << "the focus went back to the read-out";
    EXPECT_FALSE(e->Focused());
    EXPECT_TRUE(other->Focused());
}

TEST_F(PageValueEdit, LabelTextIsNotCut) {
    // Two lines of the label's font fit its 313 x 29, and the first line (up to
    // "Eigenschaften:") fits its width.
    vcl::TBitmap b(1, 1);
    b.Canvas()->SetFont(form->Label50->Font());
    const std::string first = "Drei mal TZelValueEdit mit ganz unterschiedlichen Eigenschaften:";
    EXPECT_LE(b.Canvas()->TextWidth(first), form->Label50->Width());
    EXPECT_LE(2 * b.Canvas()->TextHeight(first), form->Label50->Height());
    TRect r = rtl::Rect(0, 0, form->Label50->Width(), 1000);
    b.Canvas()->DrawText(form->Label50->Caption(), r, vcl::DT_WORDBREAK | vcl::DT_CALCRECT);
    EXPECT_LE(r.Height(), form->Label50->Height());
}

}  // namespace
