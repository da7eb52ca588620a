// The demo's start as its own program does it, up to the first painted frame.
#include "FirstFrame.h"
#include "app/DemoMain.h"
#include "vcl/Forms.h"

int main(int argc, char** argv) {
    vcl::TApplication* app = vcl::Application();
    app->Initialize(argc, argv);
    app->SetTitle("Quellwerk Komponenten - Demo");
    auto* form = new TMainForm(app);
    app->SetMainForm(form);
    form->Show();
    new qw_startup::FirstFrameWatch(form->Widget());
    app->Run();
    return 0;
}
