#include "gui/qt_event_loop.h"

#include <QCoreApplication>

#include "gui/posted_run_event.h"

namespace tessel::gui {

QtEventLoop::QtEventLoop(QObject* parent) : QObject(parent), silenceTimer_(this) {
    silenceTimer_.setSingleShot(true);
    connect(&silenceTimer_, &QTimer::timeout, this, [this] {
        if (handlers_.timer) handlers_.timer();
    });
}

void QtEventLoop::Post(const RunEvent& event) {
    // postEvent is thread-safe and takes the event; it is deleted once handled, or with this object.
    QCoreApplication::postEvent(this, new PostedRunEvent(event));
}

void QtEventLoop::StartTimer(std::chrono::milliseconds delay) {
    silenceTimer_.start(delay);
}

void QtEventLoop::StopTimer() {
    silenceTimer_.stop();
}

bool QtEventLoop::event(QEvent* event) {
    if (event->type() != PostedRunEvent::EventType()) return QObject::event(event);
    if (handlers_.notify) handlers_.notify(static_cast<PostedRunEvent*>(event)->Value());
    return true;
}

}  // namespace tessel::gui
