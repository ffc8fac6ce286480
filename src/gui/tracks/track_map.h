#pragma once
// The map of the Tracks window: wheel zooms around the pointer, dragging pans, hovering a fix
// tells what it is. What it shows (land, fixes, hidden PTTs, time range) is its owner's.

#include <QWidget>
#include <cstdint>
#include <vector>

#include "core/tracks/map_view.h"
#include "gui/tracks/map_painter.h"

namespace tessel::gui {

class TrackMap final : public QWidget {
    Q_OBJECT

public:
    explicit TrackMap(QWidget* parent = nullptr);

    // Not owned; null for none.
    void SetLand(const tracks::LandMap* land);
    void SetFixes(const tracks::TrackSet* fixes);
    void SetHidden(std::vector<bool> hidden);
    void SetTimeRange(std::int64_t from, std::int64_t to);
    const MapContent& Content() const { return content_; }

    // Shows every fix that is drawn (shown PTTs, within the time range) whole; the world without.
    void Fit();
    const tracks::MapView& View() const { return view_; }
    void SetView(const tracks::MapView& view);
    // Where a place is drawn: its longitude taken the way round that lies nearest the centre.
    QPointF PositionOf(double longitude, double latitude) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    MapContent content_;
    tracks::MapView view_;
    bool fitWhenSized_ = true;
    MapPainter painter_;
    QPointF dragFrom_;
    bool dragging_ = false;
};

}  // namespace tessel::gui
