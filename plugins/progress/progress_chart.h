#pragma once
#include <array>
#include <vector>

#include <QRect>
#include <QString>

#include "progress/daily_figures.h"

class QPainter;

namespace qrv::progress {

struct ChartTexts {
    QString accuracy, wordsPerDay, noPasses;
    std::array<QString, 12> months;
};

// Draws two panels over the same days, oldest left: the right words in percent of each day with answers,
// joined by a line, and the words answered each day as bars; each with its title, a labelled vertical
// axis and light grid lines, and the dates of every seventh day, the last one today, below. With no
// answers on any of the days it says so instead. Draws with the painter's font.
void DrawProgressChart(QPainter& painter, const QRect& area, const std::vector<DayFigures>& days,
                       const ChartTexts& texts);

}  // namespace qrv::progress
