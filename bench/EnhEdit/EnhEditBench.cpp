// One typed key into the numeric edit (filter on, number format, German separators)
// against the same key into a QDoubleSpinBox with the German locale, both through
// Qt's event path; and the edit's text rules alone against QDoubleValidator and
// QLocale::toDouble. Each round types "6" and then Backspace, so the text stays
// "1.234,5" between rounds. Prints the ratios at the end; BM_TypedKey_Interleaved
// gives the typed-key ratio measured both sides in one loop (counter "ratio"),
// the steadier figure on a busy machine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <cstdlib>
#include <ctime>
#include <string>

#include "EnhEdit/EnhEdit.h"
#include "RatioReporter.h"
#include "vcl/Forms.h"

namespace {

void SendKey(QWidget* w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// The numeric edit as the demo has it, with the filter on, the caret at the end.
EnhEdit::TEnhancedEdit* MakeEdit(vcl::TForm& form) {
    auto* ed = new EnhEdit::TEnhancedEdit(&form);
    ed->SetParent(&form);
    ed->SetBounds(8, 24, 169, 21);
    ed->SetAcceptChars(false);
    ed->SetText("1.234,5");
    ed->LineEdit()->end(false);
    return ed;
}

// The peer: German number text with thousands separators and two decimals.
QLineEdit* SetUpSpinBox(QDoubleSpinBox& box) {
    box.setLocale(QLocale(QLocale::German, QLocale::Germany));
    box.setGroupSeparatorShown(true);
    box.setDecimals(2);
    box.setRange(-1e9, 1e9);
    box.setValue(1234.5);
    box.resize(169, 21);
    QLineEdit* le = box.findChild<QLineEdit*>();
    le->end(false);
    return le;
}

void BM_EnhancedEdit_TypedKey(benchmark::State& st) {
    vcl::TForm form(nullptr);
    EnhEdit::TEnhancedEdit* ed = MakeEdit(form);
    QLineEdit* le = ed->LineEdit();
    for (auto _ : st) {
        SendKey(le, Qt::Key_6, QStringLiteral("6"));
        SendKey(le, Qt::Key_Backspace, QString());
        benchmark::DoNotOptimize(ed->Value());
    }
    if (ed->Text() != "1.234,5") st.SkipWithError("the text drifted");
}

void BM_QDoubleSpinBox_TypedKey(benchmark::State& st) {
    QDoubleSpinBox box;
    QLineEdit* le = SetUpSpinBox(box);
    double sum = 0;
    QObject::connect(&box, qOverload<double>(&QDoubleSpinBox::valueChanged), &box, [&sum](double v) { sum += v; });
    for (auto _ : st) {
        SendKey(le, Qt::Key_6, QStringLiteral("6"));
        SendKey(le, Qt::Key_Backspace, QString());
        benchmark::DoNotOptimize(box.value());
    }
    benchmark::DoNotOptimize(sum);
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Both sides in one loop, key for key, each timed by the thread's CPU clock: the
// load of other programs on the machine falls on both alike. Counters: the time
// of one round on each side and their ratio.
void BM_TypedKey_Interleaved(benchmark::State& st) {
    vcl::TForm form(nullptr);
    EnhEdit::TEnhancedEdit* ed = MakeEdit(form);
    QLineEdit* ours = ed->LineEdit();
    QDoubleSpinBox box;
    QLineEdit* peer = SetUpSpinBox(box);
    double oursSeconds = 0, peerSeconds = 0;
    for (auto _ : st) {
        double t0 = ThreadSeconds();
        SendKey(ours, Qt::Key_6, QStringLiteral("6"));
        SendKey(ours, Qt::Key_Backspace, QString());
        double t1 = ThreadSeconds();
        SendKey(peer, Qt::Key_6, QStringLiteral("6"));
        SendKey(peer, Qt::Key_Backspace, QString());
        double t2 = ThreadSeconds();
        oursSeconds += t1 - t0;
        peerSeconds += t2 - t1;
    }
    const auto n = static_cast<double>(st.iterations());
    st.counters["ours_us"] = oursSeconds / n * 1e6;
    st.counters["peer_us"] = peerSeconds / n * 1e6;
    st.counters["ratio"] = peerSeconds > 0 ? oursSeconds / peerSeconds : 0;
    if (ed->Text() != "1.234,5") st.SkipWithError("the text drifted");
}

void BM_EnhEdit_TextRules(benchmark::State& st) {
    const std::string typed = "1.234,56";
    for (auto _ : st) {
        const std::string s = EnhEdit::FilterNumericText(typed, 2, false);
        benchmark::DoNotOptimize(EnhEdit::NumericTextValue(s, false));
        benchmark::DoNotOptimize(EnhEdit::IntegerPart(1234.56L));
    }
}

void BM_QDoubleValidator_toDouble(benchmark::State& st) {
    const QLocale german(QLocale::German, QLocale::Germany);
    QDoubleValidator validator(-1e9, 1e9, 2);
    validator.setLocale(german);
    const QString typed = QStringLiteral("1.234,56");
    for (auto _ : st) {
        QString s = typed;
        int pos = s.size();
        benchmark::DoNotOptimize(validator.validate(s, pos));
        bool ok = false;
        benchmark::DoNotOptimize(german.toDouble(s, &ok));
    }
}

// Repeated and interleaved by the reporter's runner; the ratio compares the medians.
BENCHMARK(BM_EnhancedEdit_TypedKey);
BENCHMARK(BM_QDoubleSpinBox_TypedKey);
BENCHMARK(BM_TypedKey_Interleaved);
BENCHMARK(BM_EnhEdit_TextRules);
BENCHMARK(BM_QDoubleValidator_toDouble);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    qw_bench::RatioReporter rep;
    rep.Compare("BM_EnhancedEdit_TypedKey", "BM_QDoubleSpinBox_TypedKey", "EnhancedEdit_TypedKey / QDoubleSpinBox_TypedKey");
    rep.Compare("BM_EnhEdit_TextRules", "BM_QDoubleValidator_toDouble", "EnhEdit_TextRules / QDoubleValidator_toDouble");
    return qw_bench::RunBenchmarks(argc, argv, rep);
}
