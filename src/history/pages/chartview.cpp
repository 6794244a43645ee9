/*
 * Draws one series over named categories as bars or a line, with the value axis and the category
 * labels rebuilt for each call to showData. The two series and both axes are made once in the
 * constructor and only refilled or hidden afterwards. showData stores the labels and sets the
 * value range, then hands off to updateCategoryLabels. The chart's plotAreaChanged signal calls
 * updateCategoryLabels again, so the labels are re-tilted and re-thinned on every resize.
 * shownLabels reports the same choice of labels from the stored step.
 */
#include "history/pages/chartview.h"

#include <QAccessibleWidget>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QKeyEvent>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace pk {

namespace {

// A whole step that puts at most about ten ticks over the span.
int tickStep(int span) {
    // Tries 1, 2, 5, 10, 20, 50, … in turn. For a span of 37, 1 gives 37 ticks and 2 gives 18, so
    // 5 (7 ticks) is returned. A span of 0 gives 1.
    int step = 1;
    for (int base = 1;; base *= 10)
        for (int m : {1, 2, 5}) {
            step = base * m;
            if (span / step <= 10) return step;
        }
}

// Screen readers hear a chart, named by its title, described by its values.
QAccessibleInterface* chartAccessible(const QString& className, QObject* object) {
    // Returning nullptr for any other class leaves the other factories to answer.
    if (className != QLatin1String("pk::ChartView") || !object || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
}

} // namespace

ChartView::ChartView(QWidget* parent) : QChartView(parent) {
    // The static initialiser installs the factory once per process, however many views are made.
    static const bool factory = [] {
        QAccessible::installFactory(chartAccessible);
        return true;
    }();
    Q_UNUSED(factory);
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);
    QChart* c = chart();
    c->legend()->hide();
    QFont titleFont = font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    c->setTitleFont(titleFont);

    x_ = new QCategoryAxis;
    x_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x_->setLabelsFont(font());
    x_->setGridLineVisible(false);
    x_->setTruncateLabels(false);
    y_ = new QValueAxis;
    y_->setLabelFormat(QStringLiteral("%d"));
    y_->setLabelsFont(font());
    y_->setTickType(QValueAxis::TicksDynamic);
    y_->setTickAnchor(0);
    y_->setTruncateLabels(false);
    c->addAxis(x_, Qt::AlignBottom);
    c->addAxis(y_, Qt::AlignLeft);
    x_->setVisible(false);
    y_->setVisible(false);

    barSet_ = new QBarSet(QString());
    bars_ = new QBarSeries;
    bars_->append(barSet_);
    bars_->setBarWidth(0.6);
    line_ = new QLineSeries;
    line_->setPointsVisible(true);
    // Each series is tied to both axes once; showData only toggles which one is visible.
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(bars_), static_cast<QAbstractSeries*>(line_)}) {
        c->addSeries(s);
        s->attachAxis(x_);
        s->attachAxis(y_);
        s->setVisible(false);
    }

    // The plot area is known only after layout, so the labels are fitted again whenever it
    // changes.
    connect(c, &QChart::plotAreaChanged, this, [this] { updateCategoryLabels(); });
}

void ChartView::setBottomMargin(int pixels) {
    QMargins m = chart()->margins();
    m.setBottom(pixels);
    chart()->setMargins(m);
}

QString ChartView::title() const { return chart()->title(); }

int ChartView::labelAngle() const { return angle_; }

QStringList ChartView::shownLabels() const {
    QStringList out;
    // Uses the same anchor as updateCategoryLabels, so the last label is always shown; a step_ of
    // 0 shows no label.
    for (int i = 0; i < labels_.size(); ++i)
        out << ((step_ > 0 && i % step_ == (labels_.size() - 1) % step_) ? labels_[i] : QString());
    return out;
}

void ChartView::showData(const QString& title, const std::vector<ChartPoint>& points, int chartType) {
    QChart* c = chart();
    c->setTitle(title);
    setAccessibleName(title);
    barSet_->remove(0, barSet_->count());
    line_->clear();
    if (points.empty()) {
        labels_.clear();
        step_ = 0;
        bars_->setVisible(false);
        line_->setVisible(false);
        x_->setVisible(false);
        y_->setVisible(false);
        for (const QString& l : x_->categoriesLabels()) x_->remove(l);
        setAccessibleDescription(QString());
        return;
    }

    // Starting at 0 and 1 keeps zero on the axis and gives a span of at least 1, even when every
    // value is equal or missing.
    int lo = 0, hi = 1;
    QStringList described, labels;
    for (const ChartPoint& p : points) {
        labels << p.label;
        if (p.value) {
            lo = std::min(lo, *p.value);
            hi = std::max(hi, *p.value);
            described << p.label + QLatin1Char(' ') + QString::number(*p.value);
        }
    }
    setAccessibleDescription(described.join(QStringLiteral(", ")));
    // The line charts share their labels: the category axis keeps them.
    if (labels != labels_) {
        // Resetting step_ to 0 stops updateCategoryLabels from returning early, because its step
        // is always at least 1; the axis is then rebuilt with the new labels.
        labels_ = labels;
        step_ = 0;
    }

    const bool asBars = chartType == kChartBars;
    if (asBars) {
        QList<qreal> values;
        values.reserve(qsizetype(points.size()));
        // A missing value is drawn as a zero-height bar; the line below leaves the point out
        // instead.
        for (const ChartPoint& p : points) values << (p.value ? *p.value : 0);
        barSet_->append(values);
        barSet_->setLabel(title);
    } else {
        QList<QPointF> values;
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].value) values << QPointF(double(i), *points[i].value);
        line_->replace(values);
        line_->setName(title);
    }
    bars_->setVisible(asBars);
    line_->setVisible(!asBars);

    // The category axis takes its range with its labels, below.
    const int step = tickStep(hi - lo);
    // Rounds the ends outward to whole steps. For -5..12 the step is 2, so the range becomes
    // -6..12.
    const int bottom = int(std::floor(double(lo) / step)) * step;
    const int top = int(std::ceil(double(hi) / step)) * step;
    y_->setTickInterval(step);
    y_->setRange(bottom, top);
    x_->setVisible(true);
    y_->setVisible(true);
    updateCategoryLabels();
}

void ChartView::updateCategoryLabels() {
    // updating_ blocks the re-entry that the axis changes below can cause through plotAreaChanged.
    if (updating_ || labels_.isEmpty()) return;
    const int n = int(labels_.size());
    const QFontMetrics fm(x_->labelsFont());
    int widest = 0;
    for (const QString& l : labels_) widest = std::max(widest, fm.horizontalAdvance(l));
    double plot = chart()->plotArea().width();
    // Before the first layout the plot width is estimated from the widget's width.
    if (plot <= 0) plot = std::max(1, width() - 80);
    const double per = plot / n;
    // Level when they fit side by side; upright otherwise, and thinned out until they do not touch.
    const int gap = 4;
    int angle = 0, step = 1;
    if (per < widest + gap) {
        angle = -90;
        // Upright labels are one font height wide. With 6 px per category and an 18 px need, every
        // third label shows.
        step = std::max(1, int(std::ceil((fm.height() + gap) / per)));
    }
    if (angle == angle_ && step == step_) return;
    updating_ = true;
    angle_ = angle;
    step_ = step;
    for (const QString& l : x_->categoriesLabels()) x_->remove(l);
    x_->setStartValue(-0.5);
    // The latest category always shows; the others in steps back from it.
    const int anchor = (n - 1) % step;
    // Categories sit at whole positions from -0.5, so each label centres on its bar or point. For
    // n=10 and step 3 the shown labels are 0, 3, 6, 9.
    for (int i = 0; i < n; ++i)
        if (i % step == anchor && !labels_[i].isEmpty()) x_->append(labels_[i].toHtmlEscaped(), i);  // drawn as rich text
    x_->setLabelsAngle(angle);
    x_->setRange(-0.5, double(n) - 0.5);
    updating_ = false;
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    QChartView::mouseDoubleClickEvent(event);
    emit toggleRequested();
}

void ChartView::keyPressEvent(QKeyEvent* event) {
    // These keys are consumed here, and never reach the base class.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit toggleRequested();
        return;
    }
    QChartView::keyPressEvent(event);
}

} // namespace pk
