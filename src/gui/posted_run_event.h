#pragma once
// An event of a worker thread, carried to the owner thread as a posted Qt event.

#include <QEvent>

#include "core/events/run_event.h"

namespace tessel::gui {

class PostedRunEvent final : public QEvent {
public:
    static QEvent::Type EventType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    explicit PostedRunEvent(const RunEvent& event) : QEvent(EventType()), event_(event) {}

    const RunEvent& Value() const { return event_; }

private:
    RunEvent event_;
};

}  // namespace tessel::gui
