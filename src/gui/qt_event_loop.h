#pragma once
// The run engine's event loop on Qt: events of the worker threads become posted Qt events,
// handled one per event so the window keeps painting between them, and the receiver silence
// timer is a single-shot QTimer.

#include <QObject>
#include <QTimer>
#include <functional>

#include "core/run/event_loop.h"

namespace tessel::gui {

class QtEventLoop final : public QObject, public EventLoop {
    Q_OBJECT

public:
    struct Handlers {
        std::function<void(const RunEvent&)> notify;
        std::function<void()> timer;
    };

    explicit QtEventLoop(QObject* parent = nullptr);

    // Owner thread, before the first event.
    void SetHandlers(Handlers handlers) { handlers_ = std::move(handlers); }

    void Post(const RunEvent& event) override;
    void StartTimer(std::chrono::milliseconds delay) override;
    void StopTimer() override;

    bool TimerActive() const { return silenceTimer_.isActive(); }

protected:
    bool event(QEvent* event) override;

private:
    QTimer silenceTimer_;
    Handlers handlers_;
};

}  // namespace tessel::gui
