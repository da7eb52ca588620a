// Captions and fixed list entries of the pages stand whole in their controls in
// the fonts the program uses: the inked extent of each text (from the font's
// metrics) lies inside the area Qt's style draws it in.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QStyleOption>

#include <memory>
#include <string>

#include "app/DemoMain.h"
#include "support/TestSupport.h"
#include "vcl/StdCtrls.h"

namespace {

class CaptionWidth : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetProgramFileNameOverride("/demo");
        form = std::make_unique<TMainForm>(nullptr);
        form->BuildAllPages();
        form->Show();
        qw_test_support::ProcessEvents();
    }
    void TearDown() override {
        form.reset();
        rtl::SetProgramFileNameOverride("");
    }

    // Pixels of the check box's text beyond its right edge (0 when it is whole).
    static int CheckBoxOverflow(vcl::TCheckBox& c) {
        QCheckBox* w = c.CheckBoxWidget();
        QStyleOptionButton o;
        o.initFrom(w);
        o.rect = QRect(0, 0, c.Width(), c.Height());
        o.text = w->text();
        const QRect contents = w->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, w);
        const int inkRight = contents.left() + QFontMetrics(w->font()).boundingRect(w->text()).right();
        return std::max(0, inkRight - (c.Width() - 1));
    }
    // Pixels of the entry's text beyond the box's text field, which clips it
    // (the text starts one pixel inside the field).
    static int ComboOverflow(vcl::TComboBox& c, const std::string& entry) {
        QComboBox* w = c.ComboWidget();
        QStyleOptionComboBox o;
        o.initFrom(w);
        o.rect = QRect(0, 0, c.Width(), c.Height());
        o.editable = w->isEditable();
        const QRect field = w->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, w);
        const int inkRight = field.left() + 1 + QFontMetrics(w->font()).boundingRect(QString::fromStdString(entry)).right();
        return std::max(0, inkRight - field.right());
    }

    static int WidestEntryOverflow(vcl::TComboBox& c) {
        int most = 0;
        for (int i = 0; i < c.Items()->Count(); ++i) most = std::max(most, ComboOverflow(c, c.Items()->Get(i)));
        return most;
    }

    std::unique_ptr<TMainForm> form;
};

TEST_F(CaptionWidth, EveryCheckBoxCaptionIsWhole) {
    for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* c = dynamic_cast<vcl::TCheckBox*>(form->Components(i));
        if (!c) continue;
        EXPECT_EQ(CheckBoxOverflow(*c), 0) << c->Name() << " \"" << c->Caption() << "\" " << c->Width();
    }
}

TEST_F(CaptionWidth, TheWidenedControlsAreTheLeastThatShowTheirText) {
    // One pixel narrower cuts the text again.
    struct Case { vcl::TControl* control; int width; };
    for (auto [control, width] : {Case{form->CBFrameSelection, 140}, Case{form->CBLblShowShadow, 89},
                                  Case{form->ComboDrawStyle, 90}, Case{form->ComboBundesland, 152},
                                  Case{form->ComboEnhFormat, 79},
                                  Case{form->CBWaveAsync, 50}}) {
        SCOPED_TRACE(control->Name());
        EXPECT_EQ(control->Width(), width);
        control->SetWidth(width - 1);
        if (auto* cb = dynamic_cast<vcl::TCheckBox*>(control)) { EXPECT_EQ(CheckBoxOverflow(*cb), 1); }
        if (auto* co = dynamic_cast<vcl::TComboBox*>(control)) { EXPECT_EQ(WidestEntryOverflow(*co), 1); }
        control->SetWidth(width);
    }
}

TEST_F(CaptionWidth, FixedDropDownEntriesAreWhole) {
    for (vcl::TComboBox* c : {form->ComboDrawStyle, form->ComboBundesland, form->ComboStartTag, form->ComboEnhFormat}) {
        ASSERT_GT(c->Items()->Count(), 0) << c->Name();
        EXPECT_EQ(WidestEntryOverflow(*c), 0) << c->Name();
    }
}

}  // namespace
