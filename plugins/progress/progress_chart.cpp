/*
 * Paints the progress chart with QPainter. DrawProgressChart finds the largest daily word count
 * and asks WordsAxisFor for the axis; Lay then splits the area into two titles, an accuracy panel,
 * a words panel and a date strip. Both panels share one column per day, so a day's week line,
 * accuracy point and word bar line up. Titles come first, then week lines and dates, then the
 * data, so the data lies over the grid. The painter's state is saved on entry and restored on both
 * returns.
 */
#include "progress/progress_chart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace qrv::progress {

namespace {

const QColor kText(0x30, 0x30, 0x30);
const QColor kGrid(0xdd, 0xdd, 0xdd);
const QColor kAxis(0x80, 0x80, 0x80);
const QColor kAccuracy(0x2e, 0x7d, 0x32);
const QColor kWords(0x1e, 0x6f, 0xbf);

// Both the grid level and its label come from this: step 1 of 4 is level 0.25, labelled "25%".
constexpr int kPercentSteps = 4;  // 0, 25, 50, 75, 100

// Where the days and the values go.
struct Frame {
    QRect accuracyTitle, accuracyPlot, wordsTitle, wordsPlot, dates;
    int days = 0;

    // The words plot sets the columns for both panels, which share left and right edges. days must
    // be above zero, which DrawProgressChart ensures. Example: 560 px over 56 days gives 10 px a
    // column, with day 0 centred 5 px from the left.
    double ColumnWidth() const { return static_cast<double>(wordsPlot.width()) / days; }
    double ColumnCentre(int day) const { return wordsPlot.left() + (day + 0.5) * ColumnWidth(); }
};

QString WordsLabel(int64_t words) {
    return QString::number(words);
}

Frame Lay(const QRect& area, int days, const QFontMetrics& metrics, int64_t wordsTop) {
    const int line = metrics.height();
    const int gap = line / 2;
    // The labels need the wider of "100%" and the top words label, so both panels start at the
    // same left edge.
    const int axisWidth =
        std::max(metrics.horizontalAdvance(QStringLiteral("100%")), metrics.horizontalAdvance(WordsLabel(wordsTop))) +
        gap;
    const int left = area.left() + axisWidth + gap;
    // Half the width of a five-digit sample label is kept free on the right.
    const int right = area.right() - metrics.horizontalAdvance(QStringLiteral("00 000")) / 2;
    // Two titles, the dates, and room for the labels at the top of each axis.
    const int plots = area.height() - 3 * line - 3 * gap;
    // Accuracy gets two fifths of the plot height and words the rest: 328 px gives 131 and 197.
    const int accuracyHeight = plots * 2 / 5, wordsHeight = plots - accuracyHeight;
    Frame frame;
    frame.days = days;
    int top = area.top();
    frame.accuracyTitle = QRect(left, top, right - left, line);
    top += line + gap;
    frame.accuracyPlot = QRect(left, top, right - left, accuracyHeight);
    top += accuracyHeight + gap;
    frame.wordsTitle = QRect(left, top, right - left, line);
    top += line + gap;
    frame.wordsPlot = QRect(left, top, right - left, wordsHeight);
    // Only half a gap separates the words plot from the dates.
    top += wordsHeight + gap / 2;
    frame.dates = QRect(area.left(), top, area.width(), line);
    return frame;
}

// A horizontal grid line with its label left of the plot, at the share `level` (0 to 1) of its height.
void DrawLevel(QPainter& painter, const QRect& plot, double level, const QString& label) {
    // Levels are measured up from the plot's last row: level 0.5 on a plot with bottom 300 and
    // height 200 lies at y 200.
    const int y = static_cast<int>(plot.bottom() - level * plot.height() + 0.5);
    // The zero level is drawn darker as the axis; the others are light grid lines.
    painter.setPen(level == 0 ? kAxis : kGrid);
    painter.drawLine(plot.left(), y, plot.right(), y);
    const QFontMetrics metrics = painter.fontMetrics();
    const int room = metrics.horizontalAdvance(label) + metrics.height();
    // The label box is centred on the line and ends half a line height left of the plot.
    const QRect box(plot.left() - room, y - metrics.height() / 2, room - metrics.height() / 2, metrics.height());
    painter.setPen(kText);
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, label);
}

void DrawTitle(QPainter& painter, const QRect& title, const QColor& colour, const QString& text) {
    const int mark = title.height() / 2;
    // A square half the title's height, in the series colour, with the title one and a half
    // squares in.
    painter.fillRect(QRect(title.left(), title.center().y() - mark / 2, mark, mark), colour);
    painter.setPen(kText);
    painter.drawText(title.adjusted(mark + mark / 2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void DrawWeeks(QPainter& painter, const Frame& frame, const std::vector<DayFigures>& days,
               const std::array<QString, 12>& months) {
    const QFontMetrics metrics = painter.fontMetrics();
    // Counting back from the last day puts a line and a date on it and on every seventh day before
    // it; with 56 days these are days 55, 48 and so on down to 6.
    for (int day = frame.days - 1; day >= 0; day -= 7) {
        const int x = static_cast<int>(frame.ColumnCentre(day));
        painter.setPen(kGrid);
        painter.drawLine(x, frame.accuracyPlot.top(), x, frame.accuracyPlot.bottom());
        painter.drawLine(x, frame.wordsPlot.top(), x, frame.wordsPlot.bottom());
        const DayFigures& figures = days[static_cast<size_t>(day)];
        const QString date =
            QString::number(figures.monthDay) + QLatin1Char(' ') + months[static_cast<size_t>(figures.month - 1) % 12];
        const int width = metrics.horizontalAdvance(date);
        // The label is centred on its column but pushed inward so it stays within the date strip.
        const int left = std::clamp(x - width / 2, frame.dates.left(), frame.dates.right() - width);
        painter.setPen(kText);
        painter.drawText(QRect(left, frame.dates.top(), width + 1, frame.dates.height()), Qt::AlignCenter, date);
    }
}

void DrawAccuracy(QPainter& painter, const Frame& frame, const std::vector<DayFigures>& days) {
    const QRect& plot = frame.accuracyPlot;
    for (int step = 0; step <= kPercentSteps; ++step)
        DrawLevel(painter, plot, double(step) / kPercentSteps,
                  QString::number(100 * step / kPercentSteps) + QLatin1Char('%'));
    QPainterPath line;
    std::vector<QPointF> points;
    for (int day = 0; day < frame.days; ++day) {
        const auto accuracy = days[static_cast<size_t>(day)].Accuracy();
        // A day without an accuracy gets no point, and the line runs straight from the point
        // before it to the point after it.
        if (!accuracy) continue;
        // Accuracy is a percentage from 0 to 100, scaled to the plot's height.
        const QPointF point(frame.ColumnCentre(day), plot.bottom() - *accuracy / 100.0 * plot.height());
        if (points.empty())
            line.moveTo(point);
        else
            line.lineTo(point);
        points.push_back(point);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kAccuracy, 2));
    painter.drawPath(line);
    painter.setBrush(kAccuracy);
    // A dot a quarter of a column wide, kept between 2 and 4 px.
    const double radius = std::clamp(frame.ColumnWidth() / 4, 2.0, 4.0);
    for (const QPointF& point : points) painter.drawEllipse(point, radius, radius);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void DrawWords(QPainter& painter, const Frame& frame, const std::vector<DayFigures>& days, const WordsAxis& axis) {
    const QRect& plot = frame.wordsPlot;
    // Grid levels go every axis.step from 0 up to axis.top.
    for (int64_t level = 0; level <= axis.top; level += axis.step)
        DrawLevel(painter, plot, double(level) / double(axis.top), WordsLabel(level));
    // Bars fill 70% of a column, and are never less than 1 px wide.
    const double width = std::max(1.0, frame.ColumnWidth() * 0.7);
    for (int day = 0; day < frame.days; ++day) {
        const int64_t words = days[static_cast<size_t>(day)].WordsAnswered();
        if (words == 0) continue;
        // A day with half of axis.top words gets a bar half the plot's height, standing on
        // plot.bottom() + 1, the row just below the plot's last one.
        const double height = double(words) / double(axis.top) * plot.height();
        painter.fillRect(QRectF(frame.ColumnCentre(day) - width / 2, plot.bottom() + 1 - height, width, height),
                         kWords);
    }
}

}  // namespace

void DrawProgressChart(QPainter& painter, const QRect& area, const std::vector<DayFigures>& days,
                       const ChartTexts& texts) {
    painter.save();
    int64_t most = 0;
    for (const DayFigures& day : days) most = std::max(most, day.WordsAnswered());
    // With no words on any day, including when days is empty, the message is drawn instead, so Lay
    // never gets zero days to divide by.
    if (most == 0) {
        painter.setPen(kText);
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, texts.noPasses);
        painter.restore();
        return;
    }
    const WordsAxis axis = WordsAxisFor(most);
    const Frame frame = Lay(area, static_cast<int>(days.size()), painter.fontMetrics(), axis.top);
    DrawTitle(painter, frame.accuracyTitle, kAccuracy, texts.accuracy);
    DrawTitle(painter, frame.wordsTitle, kWords, texts.wordsPerDay);
    DrawWeeks(painter, frame, days, texts.months);
    DrawAccuracy(painter, frame, days);
    DrawWords(painter, frame, days, axis);
    painter.restore();
}

}  // namespace qrv::progress
