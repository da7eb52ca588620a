#pragma once
// Shared by the two programs bench_startup starts: once the window has painted its
// first frame, one byte goes to the descriptor named by QW_FIRST_FRAME_FD and the
// program ends at once (what it would do afterwards is not measured).
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <cstdlib>

namespace qw_startup {

class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window paints its frame on an update request (or on its first expose,
        // with a paint event); a window covered by opaque children gets no paint
        // event of its own.
        const bool frame = event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest;
        if (frame && !seen_) {
            seen_ = true;
            // After the whole pass of this frame: the children paint in it too.
            QTimer::singleShot(0, [] {
                const char* fd = std::getenv("QW_FIRST_FRAME_FD");
                if (fd != nullptr) {
                    const char byte = 'f';
                    [[maybe_unused]] ssize_t n = write(std::atoi(fd), &byte, 1);
                }
                _exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

}  // namespace qw_startup
