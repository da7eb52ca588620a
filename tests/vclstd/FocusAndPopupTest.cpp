// Focus of the ordinary controls by click and Tab, the mouse after a drop-down
// choice, the drop-down's rows, and the open dialog as the user first sees it.
// Input goes through QApplication (its focus handling and the event filters).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"

using namespace vcl;

namespace {

void processEvents(int ms = 30) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

class FocusAndPopup : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        form->Show();
        form->Widget()->activateWindow();
        processEvents(10);
    }
    void TearDown() override { form.reset(); }
    template <class T>
    T* make(int l, int t, int w, int h) {
        T* c = new T(form.get());
        c->SetParent(form.get());
        c->SetBounds(l, t, w, h);
        c->SetVisible(true);
        return c;
    }
    // A press and release at the point, through the application as the window
    // system delivers them.
    static void click(QWidget* w, QPoint p) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
        processEvents(10);
    }
    static void tab(Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, mods);
        processEvents(10);
    }
    static TControl* focused() { return Screen()->ActiveControl(); }
    std::unique_ptr<TForm> form;
};

TEST_F(FocusAndPopup, WrappedControlsTakeTheFocusByClickAndByTab) {
    auto* edit = make<TEdit>(10, 10, 100, 21);
    auto* spin = make<TSpinEdit>(10, 40, 50, 22);
    auto* combo = make<TComboBox>(10, 70, 100, 21);
    auto* check = make<TCheckBox>(10, 100, 100, 17);
    auto* button = make<TButton>(10, 130, 75, 25);
    std::vector<std::string> events;
    for (TWinControl* c : std::initializer_list<TWinControl*>{edit, spin, combo, check, button}) {
        c->SetName(c == edit ? "edit" : c == spin ? "spin" : c == combo ? "combo" : c == check ? "check" : "button");
        c->OnEnter = [&events, c](TObject*) { events.push_back("enter " + c->Name()); };
        c->OnExit = [&events, c](TObject*) { events.push_back("exit " + c->Name()); };
    }
    click(edit->Widget(), QPoint(5, 10));
    EXPECT_EQ(focused(), edit);
    QTest::keyClicks(QApplication::focusWidget(), "abc");
    EXPECT_EQ(edit->Text(), "abc");

    // A typed value in the spin edit's field.
    click(spin->Widget(), QPoint(10, 11));
    EXPECT_EQ(focused(), spin);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "7");
    EXPECT_EQ(spin->Value(), 7);

    // Tab and Shift+Tab follow the creation order.
    tab();
    EXPECT_EQ(focused(), combo);
    tab();
    EXPECT_EQ(focused(), check);
    tab();
    EXPECT_EQ(focused(), button);
    tab(Qt::ShiftModifier);
    EXPECT_EQ(focused(), check);
    const std::vector<std::string> expected = {"enter edit", "exit edit",  "enter spin",  "exit spin",
                                               "enter combo", "exit combo", "enter check", "exit check",
                                               "enter button", "exit button", "enter check"};
    EXPECT_EQ(events, expected);
}

TEST_F(FocusAndPopup, TabSkipsControlsThatAreNoTabStopsButAClickStillFocusesThem) {
    auto* a = make<TEdit>(10, 10, 100, 21);
    auto* b = make<TEdit>(10, 40, 100, 21);
    auto* c = make<TEdit>(10, 70, 100, 21);
    b->SetTabStop(false);
    EXPECT_EQ(b->Widget()->focusPolicy(), Qt::ClickFocus);
    click(a->Widget(), QPoint(5, 10));
    tab();
    EXPECT_EQ(focused(), c);
    click(b->Widget(), QPoint(5, 10));
    EXPECT_EQ(focused(), b);
    b->SetTabStop(true);
    EXPECT_EQ(b->Widget()->focusPolicy(), Qt::StrongFocus);
    // A disabled edit is passed over.
    click(a->Widget(), QPoint(5, 10));
    b->SetEnabled(false);
    tab();
    EXPECT_EQ(focused(), c);
}

TEST_F(FocusAndPopup, TheFirstClickAfterADropDownChoiceCounts) {
    auto* combo = make<TComboBox>(10, 10, 100, 21);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    for (const char* s : {"eins", "zwei", "drei"}) combo->Items()->Add(s);
    combo->SetItemIndex(0);
    auto* spin = make<TSpinButton>(200, 10, 20, 32);
    int ups = 0, changes = 0;
    spin->OnUpClick = [&](TObject*) { ++ups; };
    combo->OnChange = [&](TObject*) { ++changes; };

    // The press opens the list; its release and the choice happen in the list.
    QTest::mousePress(combo->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    processEvents(10);
    QAbstractItemView* view = combo->ComboWidget()->view();
    ASSERT_TRUE(view->isVisible());
    EXPECT_FALSE(combo->MouseCapture());
    // (The list takes no release until a double-click time after it opened.)
    processEvents(QApplication::doubleClickInterval() + 50);
    const QRect row = view->visualRect(view->model()->index(1, 0));
    click(view->viewport(), row.center());
    ASSERT_FALSE(view->isVisible());
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(changes, 1);

    click(spin->Widget(), QPoint(10, 5));
    EXPECT_EQ(ups, 1);
}

TEST_F(FocusAndPopup, TheDropDownListHasDropDownCountRowsOfTheItemHeightBelowTheBox) {
    auto* combo = make<TComboBox>(10, 10, 145, 21);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->SetItemHeight(13);
    for (int i = 0; i < 16; ++i) combo->Items()->Add("Eintrag " + std::to_string(i));
    combo->SetItemIndex(0);
    combo->SetDroppedDown(true);
    processEvents(10);
    QAbstractItemView* view = combo->ComboWidget()->view();
    ASSERT_TRUE(view->isVisible());
    for (int i = 0; i < 8; ++i) {
        const QRect r = view->visualRect(view->model()->index(i, 0));
        EXPECT_EQ(r.height(), 13) << i;
        EXPECT_EQ(r.top(), 13 * i) << i;
    }
    // Eight rows shown; the list's window is those and a frame of one pixel.
    EXPECT_EQ(view->viewport()->height(), 8 * 13);
    QWidget* popup = view->window();
    EXPECT_EQ(popup->height(), 8 * 13 + 2);
    // It opens below the box (its top on the box's last pixel row).
    const QPoint boxBottom = combo->Widget()->mapToGlobal(QPoint(0, combo->Height() - 1));
    EXPECT_EQ(popup->geometry().top(), boxBottom.y());
    combo->SetDroppedDown(false);
}

// An item longer than the box still shows whole in the open list: the list
// opens wider than the box, and the item's ink in the list is as wide as the
// text's and stops inside the list. A list whose items fit is the box's width.
TEST_F(FocusAndPopup, TheDropDownListIsWideEnoughForItsLongestItem) {
    auto* combo = make<TComboBox>(10, 10, 120, 21);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->SetItemHeight(13);
    for (const char* s : {"kurz", "noch kurz"}) combo->Items()->Add(s);
    combo->SetDroppedDown(true);
    processEvents(10);
    QAbstractItemView* view = combo->ComboWidget()->view();
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->window()->width(), 120);
    combo->SetDroppedDown(false);

    const std::string text = "Entfernung zur Sonne: 147,18 mio km";
    combo->Items()->Add(text);
    for (int i = 0; i < 8; ++i) combo->Items()->Add("Zeile " + std::to_string(i));  // with a scroll bar
    combo->SetDroppedDown(true);
    processEvents(10);
    ASSERT_TRUE(view->isVisible());
    EXPECT_GT(view->window()->width(), 120);
    const QImage img = view->viewport()->grab().toImage();
    const QRect row = view->visualRect(view->model()->index(2, 0));
    const QRgb paper = img.pixel(img.width() - 1, row.center().y());
    int left = img.width(), right = -1;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != paper) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    const QRect ink = QFontMetrics(view->font()).boundingRect(QString::fromStdString(text));
    EXPECT_GE(right - left + 1, ink.width() - 1);
    EXPECT_LT(right, img.width() - 1);
    combo->SetDroppedDown(false);
}

// The list shows its rows in the box's font: the font given before the list was
// first opened, and one changed while the list exists.
TEST_F(FocusAndPopup, TheDropDownListShowsItsRowsInTheBoxFont) {
    auto* combo = make<TComboBox>(10, 10, 145, 21);
    for (const char* s : {"eins", "zwei"}) combo->Items()->Add(s);
    combo->Font()->SetName("DejaVu Serif");
    combo->Font()->SetHeight(-17);
    combo->SetDroppedDown(true);
    processEvents(10);
    QAbstractItemView* view = combo->ComboWidget()->view();
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->font().family(), "DejaVu Serif");
    EXPECT_EQ(view->font().pixelSize(), 17);
    EXPECT_EQ(view->window()->font().pixelSize(), 17);
    combo->SetDroppedDown(false);

    combo->Font()->SetHeight(-9);
    EXPECT_EQ(view->font().pixelSize(), 9);
    combo->SetDroppedDown(true);
    processEvents(10);
    EXPECT_EQ(view->font().pixelSize(), 9);
    combo->SetDroppedDown(false);
}

// A box made in code and shown before anything asks for its widget still has its
// edit field: it takes typed text.
TEST_F(FocusAndPopup, ABoxMadeInCodeTakesTypedTextOnceShown) {
    auto* combo = make<TComboBox>(10, 10, 145, 21);
    processEvents(10);
    auto* edit = combo->Widget()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    std::string changed;
    combo->OnChange = [&](TObject*) { changed = combo->Text(); };
    combo->SetFocus();
    processEvents(10);
    QTest::keyClicks(combo->Widget(), "abc");
    EXPECT_EQ(combo->Text(), "abc");
    EXPECT_EQ(changed, "abc");
}

TEST_F(FocusAndPopup, TheOpenDialogShowsTheStoredFiltersAndTheFileName) {
    TOpenDialog dlg(nullptr);
    dlg.SetFileName("*.ini");
    dlg.SetTitle("IniFile.LoadFromFile");
    dlg.SetFilter("Inidateien (*.ini)|*.ini|Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*");
    QFileDialog q;
    dlg.SetUp(q);
    EXPECT_TRUE(q.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(q.windowTitle(), "IniFile.LoadFromFile");
    EXPECT_EQ(q.nameFilters(), (QStringList{"Inidateien (*.ini)", "Textdateien (*.txt)", "Alle Dateien (*.*)"}));
    EXPECT_EQ(q.selectedNameFilter(), "Inidateien (*.ini)");
    auto* name = q.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "*.ini");

    // FilterIndex picks the pair (1-based); one out of range picks the first.
    dlg.SetFilterIndex(2);
    QFileDialog second;
    dlg.SetUp(second);
    EXPECT_EQ(second.selectedNameFilter(), "Textdateien (*.txt)");
    dlg.SetFilterIndex(9);
    QFileDialog out;
    dlg.SetUp(out);
    EXPECT_EQ(out.selectedNameFilter(), "Inidateien (*.ini)");

    // Without stored filters the pattern of the name is the filter.
    TOpenDialog bare(nullptr);
    bare.SetFileName("*.txt");
    QFileDialog b;
    bare.SetUp(b);
    EXPECT_EQ(b.nameFilters(), QStringList{"*.txt"});
    EXPECT_EQ(b.findChild<QLineEdit*>("fileNameEdit")->text(), "*.txt");
}

TEST_F(FocusAndPopup, ConfirmingAPatternInTheOpenDialogFiltersAndKeepsItOpen) {
    const QString dir = QDir::temp().filePath(QStringLiteral("qw_open_dialog_test"));
    QDir(dir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = dir + QStringLiteral("/a.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TOpenDialog dlg(nullptr);
    dlg.SetInitialDir(dir.toStdString());
    dlg.SetFileName("*.ini");
    dlg.SetFilter("Alle Dateien (*.*)|*.*");
    bool stayedOpen = false;
    QTimer::singleShot(50, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        name->setText("*.txt");
        QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
        stayedOpen = d->isVisible();
        name->setText(file);
        QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dlg.FileName(), file.toStdString());
    QDir(dir).removeRecursively();
}

TEST_F(FocusAndPopup, QtsOwnTextsAreGerman) {
    ASSERT_TRUE(UseGermanQtTexts()) << "Qt's German translations (qt6-translations-l10n) are not installed";
    EXPECT_EQ(QFileDialog::tr("Look in:"), "Suchen in:");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    EXPECT_EQ(QLocale().language(), QLocale::German);
}

}  // namespace
