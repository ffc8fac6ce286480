#pragma once
// A notification of a worker thread, carried to the owner thread as a posted Qt event.

#include <QEvent>

#include "core/run/notification.h"

namespace tessel::gui {

class NotificationEvent final : public QEvent {
public:
    static QEvent::Type EventType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    explicit NotificationEvent(const Notification& notification) : QEvent(EventType()), notification_(notification) {}

    const Notification& Value() const { return notification_; }

private:
    Notification notification_;
};

}  // namespace tessel::gui
