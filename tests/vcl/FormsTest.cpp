// Forms, stored-form replay, the application's error box and the cursor table.
#include <QBitmap>
#include <QScreen>
#include <QCursor>
#include <QWidget>
#include <gtest/gtest.h>
#include "TestSupport.h"
#include "vcl/Forms.h"
#include "vcl/Services.h"

using namespace vcl;
namespace ts = qw_test_support;

namespace {

// A single border means a fixed size, so the widget's minimum and maximum both equal the client
// size. Position is set before the size, yet the centring checked after Show must use the final
// 567 by 453.
TEST(FormTest, FixedSingleBorderWithoutMaximiseButton) {
    TForm form(nullptr);
    form.SetCaption("Quellwerk Komponenten - Demo");
    form.SetBorderStyle(TFormBorderStyle::bsSingle);
    form.SetBorderIcons({TBorderIcon::biSystemMenu, TBorderIcon::biMinimize});
    form.SetPosition(TPosition::poScreenCenter);
    form.SetClientWidth(567);
    form.SetClientHeight(453);
    EXPECT_EQ(form.ClientWidth(), 567);
    EXPECT_EQ(form.ClientHeight(), 453);
    QWidget* w = form.Widget();
    EXPECT_EQ(w->windowTitle().toStdString(), "Quellwerk Komponenten - Demo");
    EXPECT_EQ(w->minimumSize(), QSize(567, 453));
    EXPECT_EQ(w->maximumSize(), QSize(567, 453));
    Qt::WindowFlags f = w->windowFlags();
    EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(f.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint));
    form.Show();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(567, 453));
    // Centred on the screen.
    QRect a = w->screen()->availableGeometry();
    // The offset is an integer division: an available width of 1000 would give (1000 - 567) / 2 =
    // 216.
    EXPECT_EQ(form.Left(), a.x() + (a.width() - 567) / 2);
    EXPECT_EQ(form.Top(), a.y() + (a.height() - 453) / 2);
    form.Close();
    // Close only hides the form. The form is a local variable and its widget is still read here,
    // so closing must not destroy either.
    EXPECT_FALSE(w->isVisible());
}

TEST(FormTest, SizeableFormHasMaximiseButton) {
    TForm form(nullptr);
    EXPECT_TRUE(form.Widget()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.Color(), clBtnFace);
}

// Logs when Loaded arrives and whether the loading flag is still set after the base call. The
// suffix " loading" would show up in the expected list if the flag were cleared too late.
class Recorder : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    std::vector<std::string>* log = nullptr;
    void SetCaptionLogged(const std::string& s) { SetCaption(s); }

protected:
    void Loaded() override {
        TGraphicControl::Loaded();
        if (log) log->push_back("loaded " + Name() + (IsLoading() ? " loading" : ""));
    }
};

// Replays a stored form: children created between BeginLoading and FinishLoading count as loading,
// and their Loaded calls come at the end in creation order. The log pointers must be set before
// FinishLoading, or those calls would go unrecorded.
class StoredForm : public TForm {
public:
    std::vector<std::string> log;
    Recorder* a = nullptr;
    Recorder* b = nullptr;
    explicit StoredForm(TComponent* owner, bool fail = false) : TForm(owner) {
        BeginLoading();
        a = CreateStored<Recorder>(this, "A", 1, 2, 30, 40);
        a->log = &log;
        EXPECT_TRUE(a->IsLoading());
        b = CreateStored<Recorder>(this, "B", 5, 6, 7, 8);
        b->log = &log;
        // Only assigned here; it runs when DoCreate is called. The flag is captured by value
        // because the constructor's parameter no longer exists by then.
        OnCreate = [this, fail](TObject*) {
            log.push_back("create");
            if (fail) throw rtl::EFOpenError("Datei 'x' kann nicht geöffnet werden");
            log.push_back("after");
        };
        FinishLoading();
    }
};

TEST(FormTest, StoredFormLoadsInOrderThenCreates) {
    StoredForm form(nullptr, false);
    EXPECT_EQ(form.a->Parent(), &form);
    // The stored values are left, top, width and height, while the rectangle holds edges: 1 + 30 =
    // 31 and 2 + 40 = 42.
    EXPECT_EQ(form.a->BoundsRect(), rtl::Rect(1, 2, 31, 42));
    EXPECT_EQ(form.FindComponent("B"), form.b);
    EXPECT_FALSE(form.IsLoading());
    form.DoCreate();
    EXPECT_EQ(form.log, (std::vector<std::string>{"loaded A", "loaded B", "create", "after"}));
}

TEST(FormTest, ExceptionFromOnCreateIsShownAndTheProgramContinues) {
    ts::ScopedRecordingServices rec;
    StoredForm* form = Application()->CreateForm<StoredForm>();
    (void)form;
    auto boxes = rec->CallsOf("ShowErrorBox");
    ASSERT_EQ(boxes.size(), 0u);  // the default form does not fail
    delete form;

    StoredForm failing(nullptr, true);
    // DoCreate handles the exception itself, so the call returns normally and the form stays
    // usable. The box carries the application title and the message with a period added.
    failing.DoCreate();
    boxes = rec->CallsOf("ShowErrorBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, Application()->Title());
    EXPECT_EQ(boxes[0].Text2, "Datei 'x' kann nicht geöffnet werden.");
    EXPECT_EQ(failing.log.back(), "create");  // the steps after the failing one did not run
}

// A period is added after a letter or a digit. Text that already ends in a period or an
// exclamation mark stays as it is, and so does an empty message.
TEST(ApplicationTest, ExceptionMessagesGetAFinalPeriodLikeTheClassicBox) {
    ts::ScopedRecordingServices rec;
    struct Case { const char* in; const char* out; };
    for (Case c : {Case{"Fehler", "Fehler."}, Case{"Fehler.", "Fehler."}, Case{"Fertig!", "Fertig!"},
                   Case{"Wert 5", "Wert 5."}, Case{"", ""}}) {
        // Each case needs an empty record, since the checks expect exactly one call and read the
        // first.
        rec->Clear();
        Application()->ShowException(c.in);
        ASSERT_EQ(rec->Calls().size(), 1u);
        EXPECT_EQ(rec->Calls()[0].Text2, c.out) << c.in;
    }
    rec->Clear();
    // CallGuarded reports an exception by returning false and shows it through the same box, with
    // the same period rule, also for a plain std::exception.
    EXPECT_FALSE(CallGuarded([] { throw std::runtime_error("kaputt"); }));
    EXPECT_TRUE(CallGuarded([] {}));
    EXPECT_EQ(rec->CallsOf("ShowErrorBox").at(0).Text2, "kaputt.");
}

// A row of 32 pixels at one bit each takes 4 bytes, so 32 rows make the 128 bytes of each mask.
// AND 1 with XOR 0 is transparent, AND 0 with XOR 0 is black.
TEST(ScreenTest, RegisteredMonochromeCursor) {
    TMonoCursor c;
    c.Width = 32;
    c.Height = 32;
    c.HotX = 7;
    c.HotY = 1;
    c.AndMask.assign(128, 0xFF);  // transparent ...
    c.XorMask.assign(128, 0x00);
    // Byte 4 starts row 1, and its eight bits are the pixels 0 to 7 of that row.
    c.AndMask[4 * 1] = 0x00;      // ... except a black row at the top left
    Screen()->SetCursors(-30, c);
    EXPECT_TRUE(Screen()->HasCursor(-30));
    ASSERT_NE(Screen()->MonoCursor(-30), nullptr);
    QCursor q = Screen()->Cursors(-30);
    EXPECT_EQ(q.hotSpot(), QPoint(7, 1));
    QImage mask = q.mask().toImage().convertToFormat(QImage::Format_Mono);
    ASSERT_EQ(mask.size(), QSize(32, 32));
    // Opaque where AND is 0 (row 1, first 8 pixels), transparent elsewhere.
    EXPECT_EQ(mask.pixelIndex(0, 1), 1);
    EXPECT_EQ(mask.pixelIndex(8, 1), 0);
    EXPECT_EQ(mask.pixelIndex(0, 0), 0);
    // Standard cursors.
    EXPECT_EQ(Screen()->Cursors(crHandPoint).shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Screen()->Cursors(crIBeam).shape(), Qt::IBeamCursor);
    // Bad data is refused.
    TMonoCursor bad = c;
    // Ten bytes cannot fill a 32 by 32 mask. The refused cursor must also leave no entry behind.
    bad.AndMask.resize(10);
    EXPECT_THROW(Screen()->SetCursors(-31, bad), rtl::EConvertError);
    EXPECT_FALSE(Screen()->HasCursor(-31));

    // A control shows a registered cursor.
    TGraphicControl g(nullptr);
    g.SetCursor(-30);
    EXPECT_EQ(g.Widget()->cursor().hotSpot(), QPoint(7, 1));
}

// While rec lives, PlatformServices() returns the recording object, so code under test reaches it
// without being changed.
TEST(ServicesTest, RecordingServicesRecordAndSimulate) {
    ts::ScopedRecordingServices rec;
    TPlatformServices& s = PlatformServices();
    EXPECT_EQ(&s, &rec.Get());
    EXPECT_TRUE(s.ShellOpen("mailto:a@b.de"));
    s.MessageBeep(MB_ICONASTERISK);
    TRect clip = rtl::Rect(10, 10, 20, 20);
    s.ClipCursor(&clip);
    s.SetCursorPos(100, 5);
    // The right and bottom edges are exclusive: x 100 is pulled back to 19, and y 5 is raised to
    // 10.
    EXPECT_EQ(s.GetCursorPos(), (TPoint{19, 10}));  // kept inside the confinement
    s.ClipCursor(nullptr);
    s.SetCursorPos(100, 5);
    EXPECT_EQ(s.GetCursorPos(), (TPoint{100, 5}));
    s.SetClipboardText("abc");
    EXPECT_EQ(s.ClipboardText(), "abc");
    ASSERT_EQ(rec->CallsOf("ShellOpen").size(), 1u);
    EXPECT_EQ(rec->CallsOf("ShellOpen")[0].Text, "mailto:a@b.de");
    EXPECT_EQ(rec->CallsOf("ClipCursor").size(), 2u);
    // Lifting the confinement is recorded as a call too, marked by Null because it has no
    // rectangle.
    EXPECT_TRUE(rec->CallsOf("ClipCursor")[1].Null);
}

}  // namespace
