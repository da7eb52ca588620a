// The wave player and check box page: the start state, the enabling rules of the
// play controls (waiting, background and looped play, re-entry), and the check
// box's controls.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QWidget>
#include <QPixmap>
#include <QImage>

#include <functional>
#include <memory>
#include <string>

#include "ZelChkBox/ZelChkBox.h"
#include "ZelWave/ZelWave.h"
#include "app/DemoMain.h"
#include "rtl/SysUtils.h"
#include "support/TestSupport.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Services.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotebook.h"

namespace ts = qw_test_support;
using ZelChkBox::TCheckStyle;

namespace {

// Records like the recording services and runs a hook inside each play, where a
// waiting play would block.
struct HookedServices : vcl::TRecordingServices {
    // Left empty, a play is only recorded. Tests assign a lambda that captures their locals by
    // reference, so it must not run once the test body has ended.
    std::function<void()> DuringPlay;
    bool PlaySound(const std::string& fileName, unsigned flags) override {
        // Recording comes before the hook, so inside DuringPlay the running play is already
        // counted by Plays(). The recorded service's result is passed on unchanged.
        const bool r = vcl::TRecordingServices::PlaySound(fileName, flags);
        if (DuringPlay) DuringPlay();
        return r;
    }
};

// Drives the real form through simulated mouse and key events, while sounds and beeps end up in a
// list of recorded calls instead of being played.
class WavePage : public ::testing::Test {
protected:
    void SetUp() override {
        // The services are swapped in before the form is built, so calls made during its
        // construction are recorded too. The pointer handed back is kept for TearDown.
        previous = vcl::SetPlatformServices(&services);
        // StartState expects the default wave file in this folder, so the result does not depend
        // on where the test binary lies.
        rtl::SetProgramFileNameOverride("/opt/quellwerk/bin/QuellwerkDemo");
        form = std::make_unique<TMainForm>(nullptr);
        form->TN->SetPageIndex(TMainForm::pgWave);
        form->Show();
        ts::ProcessEvents();
    }
    void TearDown() override {
        // The form goes first, while the services it may call are still installed. The old
        // services are put back last, because the recording ones die with the fixture.
        form.reset();
        rtl::SetProgramFileNameOverride("");
        vcl::SetPlatformServices(previous);
    }
    // Clicks close to the left edge at half height, so the point stays inside boxes of different
    // heights.
    static void ClickBox(vcl::TCheckBox& box) {
        ts::Click(box, 6, box.Height() / 2);
        ts::ProcessEvents();
    }
    static void ClickButton(vcl::TControl& b) {
        ts::Click(b, 40, 18);
        ts::ProcessEvents();
    }
    // Selecting the old text makes the typed digits replace it; otherwise 20 would be typed into
    // the 13 already there. Return then commits the value, and a negative number is typed with its
    // minus sign.
    static void Enter(vcl::TSpinEdit& spin, int value) {
        QSpinBox* w = spin.SpinWidget();
        w->selectAll();
        QTest::keyClicks(w, QString::number(value));
        QTest::keyClick(w, Qt::Key_Return);
        ts::ProcessEvents();
    }
    int Plays() const { return static_cast<int>(services.CallsOf("PlaySound").size()); }

    // Declared ahead of the form, so the reverse order of member destruction keeps the services
    // alive longer than the form.
    HookedServices services;
    vcl::TPlatformServices* previous = nullptr;
    std::unique_ptr<TMainForm> form;
};

TEST_F(WavePage, StartState) {
    TMainForm& f = *form;
    EXPECT_EQ(f.ZelWavePlayer->WaveName(), "/opt/quellwerk/bin/Maus.wav");
    EXPECT_EQ(f.ComboStyle->ItemIndex(), 0);
    EXPECT_EQ(f.ComboStyle->Items()->Count(), 5);
    EXPECT_FALSE(f.ZelWavePlayer->Async());
    EXPECT_FALSE(f.ZelWavePlayer->Loop());
    // Bounds takes left, top, width and height, so the box spans x 212 to 447 and y 36 to 101.
    // Later tests pick their points from this.
    EXPECT_EQ(f.ZelCheckBox->BoundsRect(), rtl::Bounds(212, 36, 236, 66));
    EXPECT_EQ(f.ZelCheckBox->Caption(), "&Beispiel für eine TZelCheckBox- Komponente");
    EXPECT_FALSE(f.Shape->Visible());
    EXPECT_EQ(f.SpinCheckSize->Value(), 13);
    EXPECT_EQ(f.SpinSpacing->Value(), 4);
    // A non-zero group lets the speed button latch down, and AllowAllUp lets the only button of
    // its group come up again.
    EXPECT_EQ(f.SBWaveStart->GroupIndex(), 1);
    EXPECT_TRUE(f.SBWaveStart->AllowAllUp());
    EXPECT_EQ(f.SBWaveStart->NumGlyphs(), 2);
    EXPECT_EQ(f.SBWaveStart->Glyph()->Width(), 32);
    EXPECT_EQ(f.SBWaveStop->Glyph()->Height(), 16);
    // The widened "Async": the least width that shows it whole in the program's font.
    EXPECT_EQ(f.CBWaveAsync->Width(), 50);
}

TEST_F(WavePage, GlyphStripsHaveAnUpAndADisabledFrame) {
    vcl::TBitmap play, stop;
    TMainForm::DrawPlayGlyph(play);
    TMainForm::DrawStopGlyph(stop);
    for (vcl::TBitmap* b : {&play, &stop}) {
        // The transparent colour in the bottom-left corner; the disabled frame in white and grey.
        EXPECT_EQ(b->Canvas()->Pixels(0, 15), b->Canvas()->Pixels(31, 0));
        // The second frame starts at x = 16, so 16 + 7 is the same spot of the picture as x = 7 in
        // the first frame, checked below.
        EXPECT_EQ(b->Canvas()->Pixels(16 + 7, 7), vcl::clGray);
    }
    EXPECT_EQ(play.Canvas()->Pixels(7, 7), vcl::clLime);
    EXPECT_EQ(stop.Canvas()->Pixels(7, 7), vcl::clRed);
}

TEST_F(WavePage, AWaitingPlayDisablesTheModesAndReEnablesThemAtItsEnd) {
    TMainForm& f = *form;
    // Each flag starts as the opposite of what is expected, so the test also fails if the hook
    // never runs.
    bool downDuring = false, stopEnabledDuring = true, asyncEnabledDuring = true;
    services.DuringPlay = [&] {
        downDuring = f.SBWaveStart->Down();
        stopEnabledDuring = f.SBWaveStop->Enabled();
        // Joined with "or": the later check for false holds only if both boxes are disabled.
        asyncEnabledDuring = f.CBWaveAsync->Enabled() || f.CBWaveLoop->Enabled();
    };
    ClickButton(*f.SBWaveStart);
    // Fatal on failure, because the next line indexes the list of calls, which would be empty
    // without a play.
    ASSERT_EQ(Plays(), 1);
    EXPECT_EQ(services.CallsOf("PlaySound")[0].A, static_cast<int>(vcl::SND_SYNC));
    EXPECT_TRUE(downDuring);  // latched while the play runs
    EXPECT_FALSE(stopEnabledDuring);
    EXPECT_FALSE(asyncEnabledDuring);
    EXPECT_FALSE(f.SBWaveStart->Down());  // released after it
    EXPECT_TRUE(f.SBWaveStop->Enabled());
    EXPECT_TRUE(f.CBWaveAsync->Enabled());
    EXPECT_TRUE(f.CBWaveLoop->Enabled());
}

TEST_F(WavePage, AClickInsideARunningPlayDoesNotPlayAgain) {
    TMainForm& f = *form;
    int depth = 0, deepest = 0;
    services.DuringPlay = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        // Were this click to start a play, the hook would run again inside itself and depth would
        // reach 2.
        ClickButton(*f.SBWaveStart);  // as the before-play handler's message processing would deliver it
        // The nested click must not toggle the latched button up either, since the outer play is
        // still running.
        EXPECT_TRUE(f.SBWaveStart->Down());
        --depth;
    };
    ClickButton(*f.SBWaveStart);
    EXPECT_EQ(Plays(), 1);
    EXPECT_EQ(deepest, 1);
    EXPECT_FALSE(f.SBWaveStart->Down());
    EXPECT_FALSE(f.WavePlaying());
}

TEST_F(WavePage, ABackgroundLoopKeepsTheModesDisabledUntilStop) {
    TMainForm& f = *form;
    // Async has to come first: the player refuses Loop without it, as
    // LoopFollowsItsCheckBoxOnceAsyncIsOn shows.
    ClickBox(*f.CBWaveAsync);
    ASSERT_TRUE(f.ZelWavePlayer->Async());
    ClickBox(*f.CBWaveLoop);
    ASSERT_TRUE(f.ZelWavePlayer->Loop());
    ClickButton(*f.SBWaveStart);
    ASSERT_EQ(Plays(), 1);
    EXPECT_EQ(services.CallsOf("PlaySound")[0].A, static_cast<int>(vcl::SND_ASYNC | vcl::SND_LOOP));
    EXPECT_FALSE(f.CBWaveAsync->Enabled());
    EXPECT_FALSE(f.CBWaveLoop->Enabled());
    EXPECT_TRUE(f.SBWaveStop->Enabled());
    // A background play returns at once, so the button is up again although the sound counts as
    // running and the modes stay disabled.
    EXPECT_FALSE(f.SBWaveStart->Down());
    ClickButton(*f.SBWaveStop);
    EXPECT_EQ(services.CallsOf("StopSound").size(), 1u);
    EXPECT_TRUE(f.CBWaveAsync->Enabled());
    EXPECT_TRUE(f.CBWaveLoop->Enabled());
}

TEST_F(WavePage, LoopFollowsItsCheckBoxOnceAsyncIsOn) {
    TMainForm& f = *form;
    ClickBox(*f.CBWaveLoop);  // Async off: the player keeps Loop off
    EXPECT_TRUE(f.CBWaveLoop->Checked());
    EXPECT_FALSE(f.ZelWavePlayer->Loop());
    ClickBox(*f.CBWaveAsync);
    EXPECT_TRUE(f.ZelWavePlayer->Async());
    EXPECT_TRUE(f.ZelWavePlayer->Loop());  // taken from the check box
    // Turning Async off again takes Loop with it in the player and also disables the loop box.
    ClickBox(*f.CBWaveAsync);
    EXPECT_FALSE(f.CBWaveLoop->Enabled());
    EXPECT_FALSE(f.ZelWavePlayer->Loop());
    // Stop enables Loop only with Async.
    ClickButton(*f.SBWaveStop);
    EXPECT_FALSE(f.CBWaveLoop->Enabled());
    EXPECT_TRUE(f.CBWaveAsync->Enabled());
}

TEST_F(WavePage, TheCheckBoxBeepsOnClick) {
    TMainForm& f = *form;
    // 33 is half of the start height of 66.
    ts::Click(*f.ZelCheckBox, 6, 33);
    EXPECT_TRUE(f.ZelCheckBox->Checked());
    EXPECT_EQ(services.CallsOf("MessageBeep").size(), 1u);
}

TEST_F(WavePage, SizeControls) {
    TMainForm& f = *form;
    ClickBox(*f.CBWordWrap);
    EXPECT_EQ(f.ZelCheckBox->BoundsRect(), rtl::Bounds(212, 36, 120, 70));
    ClickBox(*f.CBAutoSize);
    EXPECT_TRUE(f.ZelCheckBox->AutoSize());
    EXPECT_EQ(f.ZelCheckBox->Left(), 212);
    EXPECT_LT(f.ZelCheckBox->Width(), 200);  // wrapped from 200 pixels
    EXPECT_GT(f.ZelCheckBox->Height(), 13);
    // Auto size off after word wrap was on.
    ClickBox(*f.CBAutoSize);
    // Leaving auto size brings back the fixed size that belongs to the word wrap state, not the
    // size auto size had worked out.
    EXPECT_EQ(f.ZelCheckBox->BoundsRect(), rtl::Bounds(212, 36, 120, 70));
    ClickBox(*f.CBWordWrap);
    // Without word wrap the fixed size is 240 x 70, which differs from the 236 x 66 of the start
    // state.
    EXPECT_EQ(f.ZelCheckBox->BoundsRect(), rtl::Bounds(212, 36, 240, 70));
}

TEST_F(WavePage, TransparentShowsTheSquareBehind) {
    TMainForm& f = *form;
    vcl::TWinControl* page = f.TN->Page(TMainForm::pgWave);
    // A point inside the square and the check box, above the caption.
    auto at = [&] {
        // Pending repaints must be done before the grab, or the picture could show the state
        // before the click.
        ts::ProcessEvents();
        const QColor c = page->Widget()->grab().toImage().pixelColor(300, 40);
        // Packs red into the low byte and blue into the third, the layout of a TColor, so the
        // result compares directly with ColorToRGB.
        return vcl::TColor(c.red() | c.green() << 8 | c.blue() << 16);
    };
    EXPECT_EQ(at(), vcl::ColorToRGB(vcl::clBtnFace));
    ClickBox(*f.CBTransparent);
    EXPECT_TRUE(f.ZelCheckBox->Transparent());
    EXPECT_TRUE(f.Shape->Visible());
    EXPECT_EQ(at(), vcl::ColorToRGB(vcl::clFuchsia));
    ClickBox(*f.CBTransparent);
    EXPECT_EQ(at(), vcl::ColorToRGB(vcl::clBtnFace));
}

TEST_F(WavePage, StyleGrayedAndSpins) {
    TMainForm& f = *form;
    // Counting down makes the first step a real change from the start index 0 and leaves the style
    // at 0 for the checks below.
    for (int i = 4; i >= 0; --i) {
        QComboBox* w = f.ComboStyle->ComboWidget();
        w->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test emits it itself.
        emit w->activated(i);
        ts::ProcessEvents();
        EXPECT_EQ(f.ZelCheckBox->Style(), static_cast<TCheckStyle>(i));
    }
    ClickBox(*f.CBAllowGrayed);
    EXPECT_TRUE(f.ZelCheckBox->AllowGrayed());
    Enter(*f.SpinCheckSize, 20);
    EXPECT_EQ(f.ZelCheckBox->CheckSize(), 20);
    Enter(*f.SpinSpacing, 9);
    EXPECT_EQ(f.ZelCheckBox->Spacing(), 9);
    // Unbounded spins: any size draws without harm.
    ClickBox(*f.CBAutoSize);
    // Both extremes fit a 32-bit int, whose limit is 2147483647, but leave little room for sums.
    // With auto size on, they also enter the computed width, which must not turn negative.
    Enter(*f.SpinCheckSize, 2000000000);
    Enter(*f.SpinSpacing, -2000000000);
    ts::RenderControl(*f.ZelCheckBox);
    EXPECT_GE(f.ZelCheckBox->Width(), 0);
}

}  // namespace
