#include "gui/qt_event_loop.h"

#include <QCoreApplication>

#include "gui/notification_event.h"

namespace tessel::gui {

QtEventLoop::QtEventLoop(QObject* parent) : QObject(parent), silenceTimer_(this) {
    silenceTimer_.setSingleShot(true);
    connect(&silenceTimer_, &QTimer::timeout, this, [this] {
        if (handlers_.timer) handlers_.timer();
    });
}

void QtEventLoop::Post(const Notification& notification) {
    // postEvent is thread-safe and takes the event; it is deleted once handled, or with this object.
    QCoreApplication::postEvent(this, new NotificationEvent(notification));
}

void QtEventLoop::StartTimer(std::chrono::milliseconds delay) {
    silenceTimer_.start(delay);
}

void QtEventLoop::StopTimer() {
    silenceTimer_.stop();
}

bool QtEventLoop::event(QEvent* event) {
    if (event->type() != NotificationEvent::EventType()) return QObject::event(event);
    if (handlers_.notify) handlers_.notify(static_cast<NotificationEvent*>(event)->Value());
    return true;
}

}  // namespace tessel::gui
