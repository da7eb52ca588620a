// The peer: a bare Qt program with the demo's window, a 567x453 main window holding a
// 13-tab QTabWidget, up to its first painted frame.
#include <QApplication>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "FirstFrame.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Quellwerk Komponenten - Demo");
    window.resize(567, 453);
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget(&window);
    layout->addWidget(tabs);
    for (int i = 0; i < 13; ++i) tabs->addTab(new QWidget, QString("Seite %1").arg(i + 1));
    window.show();
    new qw_startup::FirstFrameWatch(&window);
    return app.exec();
}
