// The first showing of each notebook page of the demo, which builds the page's
// controls, against a later showing of the same page once it exists. Both are
// timed from the page change to the painted window (a grab of the whole window).
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>

#include "RatioReporter.h"
#include "app/DemoMain.h"
#include "vcl/Forms.h"
#include "vcl/TabNotebook.h"

namespace {

void ShowPage(TMainForm& form, int page) {
    form.TN->SetPageIndex(page);
    const QImage frame = form.Widget()->grab().toImage();
    benchmark::DoNotOptimize(frame.constBits());
}

std::unique_ptr<TMainForm> StartedForm() {
    auto form = std::make_unique<TMainForm>(nullptr);
    form->Show();
    vcl::Application()->ProcessMessages();
    return form;
}

void BM_FirstShow(benchmark::State& st) {
    const int page = static_cast<int>(st.range(0));
    for (auto _ : st) {
        st.PauseTiming();
        auto form = StartedForm();
        st.ResumeTiming();
        ShowPage(*form, page);
        st.PauseTiming();
        form.reset();
        vcl::Application()->ProcessMessages();
        st.ResumeTiming();
    }
}

void BM_LaterShow(benchmark::State& st) {
    const int page = static_cast<int>(st.range(0));
    auto form = StartedForm();
    ShowPage(*form, page);
    for (auto _ : st) {
        st.PauseTiming();
        ShowPage(*form, TMainForm::pgInfo);
        st.ResumeTiming();
        ShowPage(*form, page);
    }
}

BENCHMARK(BM_FirstShow)->DenseRange(0, TMainForm::PageCount - 2)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterShow)->DenseRange(0, TMainForm::PageCount - 2)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vcl::TApplication* app = vcl::Application();
    app->Initialize(argc, argv);
    qw_bench::RatioReporter rep("Ratios (first showing of a page / a later showing of it)");
    for (int page = 0; page < TMainForm::PageCount - 1; ++page) {
        const std::string arg = "/" + std::to_string(page);
        rep.Compare("BM_FirstShow" + arg, "BM_LaterShow" + arg,
                    std::string("page ") + std::to_string(page) + " " + TMainForm::PageCaptions[page]);
    }
    return qw_bench::RunBenchmarks(argc, argv, rep);
}
