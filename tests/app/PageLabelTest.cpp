// The label page: its stored start state and its handlers, driven through the controls.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "ZelLabel/ZelLabel.h"
#include "app/DemoMain.h"
#include "support/TestSupport.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotebook.h"

using ZelLabel::THighLightPos;
using ZelLabel::TTextLayout;
using vcl::TAlignment;
using vcl::TFontStyle;

namespace {

// Builds a real main form, drives the label page's controls with simulated mouse clicks and key
// presses, and compares the labels with what each control should have set. The fixture shows the
// form on that page, and its helpers deliver the input and then process pending events, so a test
// can read a label as soon as a helper returns. Each test gets a new form and counts its steps
// from the stored start values. Within a test the order matters, because later inputs build on the
// state left by earlier ones.
class LabelPage : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetProgramFileNameOverride("/demo");  // no read-me
        form = std::make_unique<TMainForm>(nullptr);
        form->Show();
        form->TN->SetPageIndex(TMainForm::pgLabel);
        qw_test_support::ProcessEvents();
    }
    void TearDown() override {
        // The form goes first, so it is destroyed while the name override it was built under still
        // holds.
        form.reset();
        rtl::SetProgramFileNameOverride("");
    }
    void ClickBox(vcl::TCheckBox* box) {
        qw_test_support::Click(*box, 6, box->Height() / 2);
        qw_test_support::ProcessEvents();
    }
    // The index must belong to an existing button. A failed ASSERT in a helper leaves only the
    // helper, so the calling test would carry on with its own checks.
    void ClickRadio(vcl::TRadioGroup* group, int index) {
        QRadioButton* button = group->Button(index);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
        qw_test_support::ProcessEvents();
    }
    // Presses the spin edit's arrow key `steps` times (down for negative counts).
    void Step(vcl::TSpinEdit* spin, int steps) {
        // One key click per step sends each step through the spin box's own limits, which setting
        // the value directly would not show.
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(spin->SpinWidget(), steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        qw_test_support::ProcessEvents();
    }
    std::unique_ptr<TMainForm> form;
};

TEST_F(LabelPage, StoredStartState) {
    ZelLabel::TZelLabel* l1 = form->ZelLabel1;
    EXPECT_EQ(l1->BoundsRect(), rtl::Bounds(6, 8, 145, 38));
    EXPECT_EQ(l1->Font()->Name(), "Times New Roman");
    // A negative height follows the VCL convention: 32 pixels for the characters, without the
    // internal leading.
    EXPECT_EQ(l1->Font()->Height(), -32);
    EXPECT_EQ(l1->Font()->Style(), vcl::TFontStyles{TFontStyle::fsBold});
    EXPECT_EQ(l1->Alignment(), TAlignment::taCenter);
    EXPECT_EQ(l1->Layout(), TTextLayout::tlCenter);
    EXPECT_EQ(l1->BevelStyle(), vcl::TPanelBevel::bvLowered);
    EXPECT_TRUE(l1->ShowHighlight());
    EXPECT_TRUE(l1->ShowShadow());
    EXPECT_FALSE(l1->AutoSize());
    EXPECT_FALSE(l1->HighlightOnEnter());

    EXPECT_TRUE(form->ZelLabel2->LinkActive());
    EXPECT_EQ(form->ZelLabel2->Layout(), TTextLayout::tlBottom);
    EXPECT_EQ(form->ZelLabel2->Font()->Color(), vcl::clNavy);
    EXPECT_TRUE(form->ZelLabel3->WordWrap());
    EXPECT_EQ(form->ZelLabel3->Color(), vcl::clAqua);
    EXPECT_EQ(form->ZelLabel4->Width(), 317);
    EXPECT_TRUE(form->ZelLabel4->ShortenFilenames());
    EXPECT_TRUE(form->ZelLabel4->Framed());
    EXPECT_EQ(form->ZelLabel4->BorderWidth(), 2);

    EXPECT_TRUE(form->CBLblShowHighlight->Checked());
    EXPECT_TRUE(form->CBLblShowShadow->Checked());
    EXPECT_TRUE(form->CBLblEnabled->Checked());
    EXPECT_TRUE(form->CBLblLinkActive->Checked());
    EXPECT_TRUE(form->CBLblHighlightOnEnter->Checked());
    EXPECT_TRUE(form->CBLblUnderlineOnEnter->Checked());
    EXPECT_FALSE(form->CBLblUnderlined->Checked());
    // Both offsets start at 1, the base for the step counts in SpinEditsSetTheOffsets.
    EXPECT_EQ(form->SpinLblHighlightOffset->Value(), 1);
    EXPECT_EQ(form->SpinLblShadowOffset->Value(), 1);
    EXPECT_EQ(form->RGHighlightPos->ItemIndex(), 0);
    EXPECT_EQ(form->RGLblAlignment->ItemIndex(), 0);
    EXPECT_EQ(form->RGLblLayout->ItemIndex(), 0);
    EXPECT_EQ(form->Label25->Caption(), "Anzeige von Dateinamen mit ShortenFilenames = true:");
}

TEST_F(LabelPage, CheckBoxesSwitchTheLabels) {
    struct Case {
        vcl::TCheckBox* box;
        std::function<bool()> value;
    };
    // Each getter reads the label anew when called, so the same entry serves before and after a
    // click. The first three boxes act on ZelLabel1, the other three on ZelLabel2.
    const std::vector<Case> cases = {
        {form->CBLblShowHighlight, [&] { return form->ZelLabel1->ShowHighlight(); }},
        {form->CBLblShowShadow, [&] { return form->ZelLabel1->ShowShadow(); }},
        {form->CBLblEnabled, [&] { return form->ZelLabel1->Enabled(); }},
        {form->CBLblLinkActive, [&] { return form->ZelLabel2->LinkActive(); }},
        {form->CBLblHighlightOnEnter, [&] { return form->ZelLabel2->HighlightOnEnter(); }},
        {form->CBLblUnderlineOnEnter, [&] { return form->ZelLabel2->UnderlineOnEnter(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->Name());
        // The property has to start true, or finding it false after the click would prove nothing.
        ASSERT_TRUE(c.value());
        ClickBox(c.box);
        EXPECT_FALSE(c.box->Checked());
        EXPECT_FALSE(c.value());
        // The second click tests the way back and also restores the label for the cases that
        // follow.
        ClickBox(c.box);
        EXPECT_TRUE(c.value());
    }
}

TEST_F(LabelPage, UnderlinedKeepsBold) {
    ClickBox(form->CBLblUnderlined);
    // The whole style set is compared, so losing fsBold fails as well. The extra parentheses keep
    // the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(form->ZelLabel2->Font()->Style(), (vcl::TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline}));
    ClickBox(form->CBLblUnderlined);
    EXPECT_EQ(form->ZelLabel2->Font()->Style(), vcl::TFontStyles{TFontStyle::fsBold});
}

TEST_F(LabelPage, SpinEditsSetTheOffsets) {
    // Three steps up from the stored 1 give 4.
    Step(form->SpinLblHighlightOffset, 3);
    EXPECT_EQ(form->ZelLabel1->HighlightOffset(), 4);
    Step(form->SpinLblShadowOffset, 2);
    EXPECT_EQ(form->ZelLabel1->ShadowOffset(), 3);
    // From 3, three of the ten presses reach 0 and the other seven must leave it there.
    Step(form->SpinLblShadowOffset, -10);  // stops at the minimum 0
    EXPECT_EQ(form->ZelLabel1->ShadowOffset(), 0);
}

TEST_F(LabelPage, RadioGroupsChooseHighlightPositionAlignmentAndLayout) {
    // Index 0 is selected at the start, so index 1 comes first; that makes both clicks real
    // changes.
    ClickRadio(form->RGHighlightPos, 1);
    EXPECT_EQ(form->ZelLabel1->HighlightPos(), THighLightPos::hpTopRight);
    ClickRadio(form->RGHighlightPos, 0);
    EXPECT_EQ(form->ZelLabel1->HighlightPos(), THighLightPos::hpTopLeft);

    const TAlignment alignments[] = {TAlignment::taLeftJustify, TAlignment::taCenter, TAlignment::taRightJustify};
    // Index 0 comes last because it is the initial selection: clicked first, it would change
    // nothing. The layout loop below ends on 0 for the same reason.
    for (int i : {1, 2, 0}) {
        ClickRadio(form->RGLblAlignment, i);
        EXPECT_EQ(form->ZelLabel3->Alignment(), alignments[i]);
    }
    const TTextLayout layouts[] = {TTextLayout::tlTop, TTextLayout::tlCenter, TTextLayout::tlBottom};
    for (int i : {2, 1, 0}) {
        ClickRadio(form->RGLblLayout, i);
        EXPECT_EQ(form->ZelLabel3->Layout(), layouts[i]);
    }
}

TEST_F(LabelPage, OtherRadioIndexesChangeNothing) {
    // Values other than index 0 are chosen first, so a handler that fell back to its first choice
    // on -1 would be noticed.
    ClickRadio(form->RGLblAlignment, 2);
    ClickRadio(form->RGLblLayout, 1);
    form->RGLblAlignment->SetItemIndex(-1);
    form->RGLblLayout->SetItemIndex(-1);
    EXPECT_EQ(form->ZelLabel3->Alignment(), TAlignment::taRightJustify);
    EXPECT_EQ(form->ZelLabel3->Layout(), TTextLayout::tlCenter);
}

TEST_F(LabelPage, WidthSpinButtonStepsBetween77And307) {
    ZelLabel::TZelLabel* l4 = form->ZelLabel4;
    vcl::TSpinButton* spin = form->SpinLabelWidth;
    // A click 4 pixels above the bottom edge hits the down half of the spin button, one 3 pixels
    // below the top the up half.
    auto down = [&] { qw_test_support::Click(*spin, 10, spin->Height() - 4); };
    auto up = [&] { qw_test_support::Click(*spin, 10, 3); };

    std::vector<int> widths;
    // From 317 it takes 24 presses to reach 77, so the last two of the 26 show that the width
    // stays at the lower limit.
    for (int i = 0; i < 26; ++i) {
        down();
        widths.push_back(l4->Width());
    }
    std::vector<int> expected;
    for (int w = 307; w >= 77; w -= 10) expected.push_back(w);
    while (expected.size() < widths.size()) expected.push_back(77);
    EXPECT_EQ(widths, expected);

    widths.clear();
    for (int i = 0; i < 26; ++i) {
        up();
        widths.push_back(l4->Width());
    }
    expected.clear();
    // Going up, 87 to 307 takes 23 presses and the last three stay at 307. The stored width of 317
    // is not reached again.
    for (int w = 87; w <= 307; w += 10) expected.push_back(w);
    while (expected.size() < widths.size()) expected.push_back(307);
    EXPECT_EQ(widths, expected);
}

TEST_F(LabelPage, NarrowPathLabelShortensItsText) {
    ZelLabel::TZelLabel* l4 = form->ZelLabel4;
    EXPECT_EQ(l4->GetLabelText().find("..."), std::string::npos);  // 317 pixels hold the whole path
    // Fifteen presses of 10 pixels bring the label from 317 to 167 pixels, too narrow for the
    // path.
    for (int i = 0; i < 15; ++i) qw_test_support::Click(*form->SpinLabelWidth, 10, form->SpinLabelWidth->Height() - 4);
    EXPECT_NE(l4->GetLabelText().find("..."), std::string::npos);
    // Only the text for display is shortened; the caption keeps the full path.
    EXPECT_EQ(l4->Caption(), "C:\\Programme\\Beispiele\\Projekte\\Werkbank\\ZelLabel");
}

}  // namespace
