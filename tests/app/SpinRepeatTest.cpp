// A held spin button whose click handler raises: the error box is modal, and the
// press ends when it opens, so the repeat does not go on behind the box.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "app/DemoMain.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "vcl/Spin.h"
#include "vcl/TabNotebook.h"

namespace {

namespace ts = qw_test_support;

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Records the error box and keeps it open for a while in a loop of its own,
// as the real modal box does until the user closes it.
class ModalBoxServices : public vcl::TRecordingServices {
public:
    void ShowErrorBox(const std::string& title, const std::string& message) override {
        vcl::TRecordingServices::ShowErrorBox(title, message);
        Wait(250);
    }
};

TEST(SpinRepeat, RaisingHandlerGivesOneBoxAndNoClickAfterTheRelease) {
    ModalBoxServices services;
    vcl::TPlatformServices* previous = vcl::SetPlatformServices(&services);
    {
        auto form = std::make_unique<TMainForm>(nullptr);
        form->TN->SetPageIndex(TMainForm::pgCalendar);
        form->Show();
        ts::ProcessEvents();
        int clicks = 0;
        form->SpinJahr->OnUpClick = [&](rtl::TObject*) {
            ++clicks;
            throw rtl::Exception("Jahr außerhalb des Bereichs");
        };
        // "Jahr ▲" is the upper half of the spin button.
        ts::Press(*form->SpinJahr, 10, 5);
        Wait(700);
        ts::Release(*form->SpinJahr, 10, 5);
        const int clicksAtRelease = clicks;
        Wait(300);
        EXPECT_EQ(services.CallsOf("ShowErrorBox").size(), 1u);
        EXPECT_EQ(clicksAtRelease, 1);  // the first repeat, 400 ms after the press
        EXPECT_EQ(clicks, clicksAtRelease);
        EXPECT_EQ(form->SpinJahr->PressedButton(), 0);
        // The button works again afterwards.
        form->SpinJahr->OnUpClick = [&](rtl::TObject*) { ++clicks; };
        ts::Click(*form->SpinJahr, 10, 5);
        EXPECT_EQ(clicks, clicksAtRelease + 1);
    }
    vcl::SetPlatformServices(previous);
}

}  // namespace
