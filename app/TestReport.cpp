// The state report of the end-to-end test (see TestReport.h). Every control of
// the form is listed with its place on the screen and its state; a pop-up list
// and a modal dialog that are open are listed with what a user would read in them.
#include "app/TestReport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "EnhEdit/EnhEdit.h"
#include "RackCtls/RackCtls.h"
#include "ZelChkBox/ZelChkBox.h"
#include "ZelWave/ZelWave.h"
#include "vcl/Buttons.h"
#include "components/OvalBtn/OvalBtn.h"
#include "components/ZelCal/ZelCalendar.h"
#include "components/ZelColBtn/ZelColBtn.h"
#include "components/ZelLabel/ZelLabel.h"
#include "components/ZelValEdt/ZelValEdt.h"
#include "vcl/Services.h"
#include "rtl/SysUtils.h"
#include "vcl/ExtCtrls.h"
#include "vcl/QtGlue.h"
#include "vcl/Forms.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotebook.h"

namespace {

// The backslash is doubled so that a reader can undo the escapes: a line feed becomes \n, while a
// typed backslash followed by n becomes \\n. An equals sign passes unchanged, so a line has to be
// split at its first one.
std::string escaped(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (ch == '\\') out += "\\\\";
        else if (ch == '\r') out += "\\r";
        else if (ch == '\n') out += "\\n";
        else out += ch;
    }
    return out;
}

// Position and size, not two corners: a 169 by 21 widget at 8, 24 gives "8,24,169,21".
std::string rect(const QRect& r) {
    std::ostringstream o;
    o << r.x() << ',' << r.y() << ',' << r.width() << ',' << r.height();
    return o.str();
}

// Only the top left corner is mapped; the size is carried over. The local rectangle must be in the
// coordinates of w itself.
QRect globalRect(const QWidget* w, const QRect& local) {
    return QRect(w->mapToGlobal(local.topLeft()), local.size());
}

// The bar goes before each item but the first, so an empty list gives an empty string and one item
// gives no bar.
std::string joined(rtl::TStrings* s) {
    std::string out;
    for (int i = 0; i < s->Count(); ++i) out += (i ? "|" : "") + s->Get(i);
    return out;
}

// Collects the report line by line. Numbers go through the long overload and end up in the string
// one, so escaping happens in a single place.
struct Writer {
    std::ostringstream o;
    void put(const std::string& key, const std::string& value) { o << key << '=' << escaped(value) << '\n'; }
    void put(const std::string& key, long value) { put(key, std::to_string(value)); }
};

// The name of the control that owns a Qt widget, or its Qt class.
std::string widgetName(QWidget* w) {
    // Without a focus widget the value stays empty.
    if (!w) return "";
    // Focus often sits on an inner Qt widget, such as the line edit inside a spin box, so the
    // search climbs the parents until one belongs to a control. A control without a name gives
    // "?"; a widget outside all controls, as in a Qt dialog, gives its class name.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (vcl::TControl* c = vcl::QtBridge::ControlOf(p)) return c->Name().empty() ? "?" : c->Name();
    return w->metaObject()->className();
}

// The casts below are separate tests, not an else chain: a control that matches several of them
// gets the lines of each.
void control(Writer& out, vcl::TControl* c) {
    const std::string n = c->Name();
    QWidget* w = c->Widget();
    // Qt calls a widget visible only if its parents are visible too, so a control inside a hidden
    // parent reports 0 and gets no geometry line.
    out.put(n + ".shown", w && w->isVisible() ? 1 : 0);
    out.put(n + ".enabled", c->Enabled() ? 1 : 0);
    if (w && w->isVisible()) out.put(n + ".geom", rect(globalRect(w, w->rect())));
    out.put(n + ".text", c->Caption());
    if (auto* e = dynamic_cast<vcl::TSpinEdit*>(c)) out.put(n + ".value", e->Value());
    if (auto* b = dynamic_cast<vcl::TCheckBox*>(c)) out.put(n + ".checked", b->Checked() ? 1 : 0);
    if (auto* b = dynamic_cast<vcl::TComboBox*>(c)) {
        out.put(n + ".index", b->ItemIndex());
        out.put(n + ".items", joined(b->Items()));
    }
    if (auto* b = dynamic_cast<vcl::TListBox*>(c)) {
        out.put(n + ".index", b->ItemIndex());
        out.put(n + ".items", joined(b->Items()));
    }
    if (auto* g = dynamic_cast<vcl::TRadioGroup*>(c)) {
        out.put(n + ".index", g->ItemIndex());
        // Hidden buttons are skipped but the numbering is kept, so the number in the key is still
        // the button's index in the group.
        for (int i = 0; i < g->ButtonCount(); ++i)
            if (QWidget* b = g->Button(i); b && b->isVisible())
                out.put(n + ".button." + std::to_string(i), rect(globalRect(b, b->rect())));
    }
    if (auto* e = dynamic_cast<vcl::TEdit*>(c)) {
        out.put(n + ".selStart", e->SelStart());
        out.put(n + ".selLength", e->SelLength());
        out.put(n + ".alignment", static_cast<int>(e->Alignment()));
    }
    if (auto* e = dynamic_cast<EnhEdit::TEnhancedEdit*>(c)) {
        out.put(n + ".value", rtl::FloatToStrF(e->Value(), rtl::TFloatFormat::ffGeneral, 15, 0));
        out.put(n + ".valueInt", e->ValueInt());
        out.put(n + ".format", static_cast<int>(e->Format()));
        out.put(n + ".acceptChars", e->AcceptChars() ? 1 : 0);
    }
    if (auto* t = dynamic_cast<vcl::TTabbedNotebook*>(c)) {
        out.put(n + ".page", t->PageIndex());
        for (int i = 0; i < t->PageCount() && w; ++i) {
            // The tab rectangle is taken relative to the notebook's widget. It is passed on as
            // position plus width and height, because a QRect built from two corners would count
            // the right and bottom edge as inside.
            auto r = t->TabRect(i);
            out.put(n + ".tab." + std::to_string(i), rect(globalRect(w, QRect(r.Left, r.Top, r.Width(), r.Height()))));
        }
    }
    if (auto* l = dynamic_cast<ZelLabel::TZelLabel*>(c)) {
        out.put(n + ".highlightOffset", l->HighlightOffset());
        out.put(n + ".shadowOffset", l->ShadowOffset());
    }
    if (auto* d = dynamic_cast<RackCtls::TLEDDisplay*>(c)) out.put(n + ".value", rtl::FloatToStr(d->Value()));
    if (auto* m = dynamic_cast<RackCtls::TLEDMeter*>(c)) out.put(n + ".position", m->Position());
    if (auto* b = dynamic_cast<RackCtls::TLEDButton*>(c)) out.put(n + ".stateOn", b->StateOn() ? 1 : 0);
    if (auto* b = dynamic_cast<vcl::TSpeedButton*>(c)) out.put(n + ".down", b->Down() ? 1 : 0);
    if (auto* b = dynamic_cast<ZelChkBox::TZelCheckBox*>(c)) {
        out.put(n + ".state", static_cast<int>(b->State()));
        out.put(n + ".checked", b->Checked() ? 1 : 0);
        out.put(n + ".transparent", b->Transparent() ? 1 : 0);
    }
    if (auto* b = dynamic_cast<OvalBtn::TOvalButton*>(c)) out.put(n + ".down", b->Down() ? 1 : 0);
    if (auto* b = dynamic_cast<ZelColBtn::TZelColorButton*>(c)) {
        out.put(n + ".down", b->Down() ? 1 : 0);
        out.put(n + ".allowAllUp", b->AllowAllUp() ? 1 : 0);
        out.put(n + ".contrastHighlight", b->ContrastHighlight());
        out.put(n + ".bevelWidth", b->BevelWidth());
    }
    if (auto* v = dynamic_cast<ZelValEdt::TZelValueEdit*>(c)) {
        out.put(n + ".value", rtl::FloatToStr(v->Value()));
        out.put(n + ".confined", v->Confining() ? 1 : 0);
        if (w && w->isVisible()) {
            const rtl::TRect d = v->SpinControlRect();
            out.put(n + ".dial", rect(globalRect(w, QRect(d.Left, d.Top, d.Width(), d.Height()))));
        }
        ZelValEdt::TSliderEdit* s = v->Slider();
        // This tells whether the slider object exists; its place and value follow only while its
        // own widget is visible.
        out.put(n + ".slider", s ? 1 : 0);
        if (s && s->Widget() && s->Widget()->isVisible()) {
            out.put(n + ".slider.geom", rect(globalRect(s->Widget(), s->Widget()->rect())));
            out.put(n + ".slider.value", s->Value());
        }
    }
    if (auto* k = dynamic_cast<ZelCal::TZelCalendar*>(c)) {
        out.put(n + ".date", rtl::FormatDateTime("yyyy-mm-dd", k->Date()));
        out.put(n + ".bundesland", static_cast<int>(k->Bundesland()));
        out.put(n + ".drawStyle", static_cast<int>(k->DrawStyle()));
    }
}

// Writes nothing when no pop-up is open, so a missing popup.geom line means that the list is
// closed.
void popup(Writer& out) {
    QWidget* p = QApplication::activePopupWidget();
    if (!p) return;
    out.put("popup.geom", rect(globalRect(p, p->rect())));
    auto* view = p->findChild<QAbstractItemView*>();
    // A pop-up without an item view, such as a menu, is reported with its place only.
    if (!view || !view->model()) return;
    QAbstractItemModel* m = view->model();
    out.put("popup.rows", m->rowCount());
    for (int i = 0; i < m->rowCount(); ++i) {
        QRect r = view->visualRect(m->index(i, 0));
        // Rows scrolled out of view are left out, while popup.rows still counts them. A row that
        // is partly visible is listed with its full rectangle, which can reach beyond the
        // viewport.
        if (!r.isValid() || !view->viewport()->rect().intersects(r)) continue;
        // visualRect answers in viewport coordinates, so the viewport is mapped to the screen and
        // not the view, whose frame would shift the result.
        out.put("popup.row." + std::to_string(i), rect(globalRect(view->viewport(), r)));
        out.put("popup.rowtext." + std::to_string(i), m->index(i, 0).data().toString().toStdString());
    }
}

void dialog(Writer& out) {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || !qobject_cast<QDialog*>(d)) return;
    out.put("dialog.title", d->windowTitle().toStdString());
    out.put("dialog.geom", rect(globalRect(d, d->rect())));
    // These are the object names inside Qt's own file dialog. Other dialogs have no such children
    // and so get no file name or filter lines.
    if (auto* e = d->findChild<QLineEdit*>("fileNameEdit")) out.put("dialog.fileName", e->text().toStdString());
    if (auto* f = d->findChild<QComboBox*>("fileTypeCombo")) {
        std::string s;
        for (int i = 0; i < f->count(); ++i) s += (i ? "|" : "") + f->itemText(i).toStdString();
        out.put("dialog.filters", s);
        out.put("dialog.filter", f->currentText().toStdString());
    }
    std::string labels, buttons;
    for (auto* l : d->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty()) labels += (labels.empty() ? "" : "|") + l->text().toStdString();
    // The texts are taken as set, so a shortcut mark stays in: "&Open" is listed with its
    // ampersand.
    for (auto* b : d->findChildren<QPushButton*>())
        if (b->isVisible() && !b->text().isEmpty()) buttons += (buttons.empty() ? "" : "|") + b->text().toStdString();
    out.put("dialog.labels", labels);
    out.put("dialog.buttons", buttons);
}

}  // namespace

// The order of the lines is fixed by the code and the component list, so two reports of the same
// state are equal as strings; StartTestReport relies on that. A null form leaves only the general
// lines.
std::string StateReport(vcl::TForm* form) {
    Writer out;
    QWidget* fw = QApplication::focusWidget();
    out.put("focus", widgetName(fw));
    QWidget* aw = QApplication::activeWindow();
    out.put("activeWindow", aw ? aw->windowTitle().toStdString() : std::string());
    popup(out);
    dialog(out);
    rtl::TRect clip;
    // The clip is written as left, top, right, bottom, unlike the geometry lines. CursorClip runs
    // first as the condition, and clip is read only if it returned true.
    out.put("pointer.clip", vcl::PlatformServices().CursorClip(clip)
                                ? std::to_string(clip.Left) + "," + std::to_string(clip.Top) + "," +
                                      std::to_string(clip.Right) + "," + std::to_string(clip.Bottom)
                                : std::string("none"));
    if (form) {
        control(out, form);
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<vcl::TControl*>(form->Components(i))) control(out, c);
        // Players are looked up by their own type among all components, so they need not be
        // controls to be listed.
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* p = dynamic_cast<ZelWave::TZelWavePlayer*>(form->Components(i))) {
                out.put(p->Name() + ".async", p->Async() ? 1 : 0);
                out.put(p->Name() + ".loop", p->Loop() ? 1 : 0);
            }
    }
    return out.o.str();
}

void StartTestReport(vcl::TForm* form) {
    const char* path = std::getenv("QW_E2E_REPORT");
    // An empty variable counts as unset. The application object must already exist, as it owns the
    // timer.
    if (!path || !*path || !QApplication::instance()) return;
    auto* timer = new QTimer(QApplication::instance());
    // Becomes null when Qt destroys the form's widget, which keeps a later tick from using the raw
    // form pointer. The form needs its widget by now, otherwise each tick returns at once.
    QPointer<QWidget> alive(form->Widget());
    const QString file = QString::fromLocal8Bit(path);
    // Shared, because the lambda's own captures are constant while the last report has to change
    // from tick to tick.
    auto last = std::make_shared<std::string>();
    QObject::connect(timer, &QTimer::timeout, timer, [form, alive, file, last] {
        if (!alive) return;
        std::string now = StateReport(form);
        if (now == *last) return;
        *last = now;
        // Written aside and renamed, so a reader never sees half a report.
        QFile tmp(file + ".tmp");
        if (!tmp.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        tmp.write(now.data(), static_cast<qint64>(now.size()));
        tmp.close();
        // QFile::rename does not replace an existing file, so the old report has to go first. For
        // a moment there is no file, and a reader must be ready to try again.
        QFile::remove(file);
        QFile::rename(file + ".tmp", file);
    });
    // The timer also fires in the nested event loop of a modal dialog, which is how an open dialog
    // gets into the report.
    timer->start(50);
}
