// The demo program: one main window with a notebook of the pack's components.
#include "app/DemoMain.h"
#include "app/TestReport.h"
#include "vcl/Forms.h"

int main(int argc, char** argv) {
    vcl::TApplication* app = vcl::Application();
    app->Initialize(argc, argv);
    app->SetTitle("Quellwerk Komponenten - Demo");
    // The form replays its stored layout and runs its creation handler itself.
    auto* form = new TMainForm(app);
    app->SetMainForm(form);
    form->Show();
    StartTestReport(form);
    app->Run();
    app->DestroyComponents();
    return 0;
}
