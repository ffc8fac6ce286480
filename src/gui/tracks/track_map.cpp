/*
 * Keeps the map's view and the content it shows, and hands both to a MapPainter on each paint. The
 * setters store into MapContent and ask for a repaint. Wheel, drag and resize rework the view
 * through the tracks view functions, and zooming, panning or SetView drop any pending fit. A fit
 * asked for before the widget has its real size stays pending and is redone on the first resize.
 * Tooltips look up the points the painter kept from the last frame, so nothing can be found under
 * the pointer until a paint has run.
 */
#include "gui/tracks/track_map.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "core/tracks/fix_description.h"

namespace tessel::gui {
namespace {

// A notch of the wheel (120 eighths of a degree) zooms by this much.
constexpr double kZoomPerNotch = 1.25;
// Distance in pixels from the pointer within which a drawn fix answers a tooltip.
constexpr double kHoverRadius = 6.0;

}  // namespace

TrackMap::TrackMap(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MapTracks"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    setCursor(Qt::OpenHandCursor);
    // width() and height() are the size at construction here; paintEvent and resizeEvent bring the
    // view to the real size later.
    view_ = tracks::WorldView(width(), height());
}

void TrackMap::SetLand(const tracks::LandMap* land) {
    content_.land = land;
    update();
}

void TrackMap::SetFixes(const tracks::TrackSet* fixes) {
    content_.fixes = fixes;
    update();
}

void TrackMap::SetHidden(std::vector<bool> hidden) {
    content_.hidden = std::move(hidden);
    update();
}

void TrackMap::SetTimeRange(std::int64_t from, std::int64_t to) {
    content_.from = from;
    content_.to = to;
    update();
}

void TrackMap::SetView(const tracks::MapView& view) {
    view_ = tracks::Resized(view, width(), height());
    fitWhenSized_ = false;
    update();
}

void TrackMap::Fit() {
    std::vector<tracks::LonLat> places;
    if (content_.fixes) {
        const auto& all = content_.fixes->Tracks();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!content_.Shows(i)) continue;
            for (const auto& fix : tracks::FixesBetween(all[i], content_.from, content_.to)) {
                places.push_back(exports::DegreesOf(fix.position));
            }
        }
    }
    const auto bounds = tracks::BoundsOf(places);
    // When no shown fix lies in the time range there are no bounds, and the whole world is shown
    // instead.
    view_ = bounds ? tracks::Fitted(*bounds, width(), height()) : tracks::WorldView(width(), height());
    // Before the widget is shown and sized, its width and height are not final, so the fit is kept
    // pending and resizeEvent fits again at the real size.
    fitWhenSized_ = !isVisible() && !testAttribute(Qt::WA_Resized);
    update();
}

QPointF TrackMap::PositionOf(double longitude, double latitude) const {
    // Example: with the centre at 170 and a longitude of -175, (-175 - 170) / 360 rounds to -1, so
    // the point is drawn at 185, which is 15 degrees east of the centre rather than 345 degrees
    // west.
    const double turns = std::round((longitude - view_.centreLongitude) / 360.0);
    const tracks::ScreenPoint p = tracks::Project(view_, longitude - turns * 360.0, latitude);
    return {p.x, p.y};
}

void TrackMap::paintEvent(QPaintEvent*) {
    // A hidden widget hears of its new size late, if at all.
    if (view_.width != width() || view_.height != height()) view_ = tracks::Resized(view_, width(), height());
    QPainter painter(this);
    painter_.Paint(painter, view_, content_);
}

void TrackMap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A pending fit is redone at the new size instead of keeping a view that was fitted to the old
    // one.
    if (fitWhenSized_) {
        Fit();
    } else {
        view_ = tracks::Resized(view_, width(), height());
    }
}

void TrackMap::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    const QPointF at = event->position();
    // The factor is 1.25 raised to the number of notches: two notches up give 1.5625, one notch
    // down gives 0.8, and half a notch from a fine-grained wheel gives about 1.118.
    view_ = tracks::Zoomed(view_, {at.x(), at.y()}, std::pow(kZoomPerNotch, notches));
    fitWhenSized_ = false;
    update();
    event->accept();
}

void TrackMap::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    dragFrom_ = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void TrackMap::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const QPointF to = event->position();
    // The pan uses only the step since the last move, and dragFrom_ then moves to the pointer, so
    // successive moves add up without counting any step twice.
    view_ = tracks::Panned(view_, to.x() - dragFrom_.x(), to.y() - dragFrom_.y());
    fitWhenSized_ = false;
    dragFrom_ = to;
    update();
}

void TrackMap::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
}

bool TrackMap::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // Uses the positions recorded by the last paint, not the current view.
    const auto near = painter_.FixNear(help->pos(), kHoverRadius);
    // The points of the last frame; the fixes may have changed since.
    const bool known = near && content_.fixes && near->track < content_.fixes->Tracks().size() &&
                       near->fix < content_.fixes->Tracks()[near->track].fixes.size();
    // Nothing known under the pointer also hides any tooltip that is still up.
    if (!known) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const auto& fix = content_.fixes->Tracks()[near->track].fixes[near->fix];
    QToolTip::showText(help->globalPos(), QString::fromStdString(tracks::FixDescription(fix)), this);
    return true;
}

}  // namespace tessel::gui
