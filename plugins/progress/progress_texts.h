/*
 * Holds the plug-in's visible texts, each a kit::Text with an English and a Russian version; the
 * plug-in chooses one with kit::Pick by its language. Texts with %1 are filled in through
 * kit::Format, as the plug-in does for kNotWritten with the system's reason.
 */
#pragma once
#include "kit/texts.h"

namespace qrv::progress::texts {

inline constexpr kit::Text kName{u"Progress journal", u"Журнал успехов"};
inline constexpr kit::Text kAuthor{u"Quorvel", u"Quorvel"};
// The file named here is the one the plug-in appends to.
inline constexpr kit::Text kDescription{
    u"Writes down each pass you end or finish (when, which base, right and wrong words and letters, how long) in "
    u"progress.tsv in the plug-ins folder, and draws your accuracy and the words you answered each day over the "
    u"last 8 weeks.",
    u"Записывает каждое законченное или завершённое занятие (когда, какая база, верные и неверные слова и буквы, "
    u"сколько времени) в progress.tsv в папке плагинов и рисует точность и число слов, отвеченных за каждый день "
    u"последних 8 недель."};

// %1 takes the system's reason why the append failed.
inline constexpr kit::Text kNotWritten{u"The progress journal cannot be written: %1",
                                       u"Не удаётся записать журнал успехов: %1"};

inline constexpr kit::Text kTitle{u"Progress", u"Успехи"};
inline constexpr kit::Text kJournalFile{u"Every pass you end or finish is written to %1",
                                        u"Каждое законченное или завершённое занятие записывается в %1"};
inline constexpr kit::Text kBase{u"Base:", u"База:"};
inline constexpr kit::Text kAllBases{u"All bases", u"Все базы"};
inline constexpr kit::Text kAccuracy{u"Right words, % of the words answered", u"Верные слова, % от отвеченных"};
inline constexpr kit::Text kWordsPerDay{u"Words answered per day", u"Отвечено слов за день"};
// Shown when no day in the chart has any words answered.
inline constexpr kit::Text kNoPasses{u"No passes in the last 8 weeks", u"За последние 8 недель занятий не было"};
inline constexpr kit::Text kLastPasses{u"The last passes, the newest first", u"Последние занятия, новые сверху"};
// %1 takes the count of lines the reader left out.
inline constexpr kit::Text kUnreadLines{u"Lines of the journal that could not be read and are left out: %1",
                                        u"Строк журнала, которые не удалось прочитать и которые пропущены: %1"};
inline constexpr kit::Text kNotRead{u"The journal cannot be read: %1", u"Не удаётся прочитать журнал: %1"};
inline constexpr kit::Text kClose{u"Close", u"Закрыть"};

// The columns of the table of passes.
inline constexpr kit::Text kColumns[] = {
    {u"Ended", u"Окончено"}, {u"Base", u"База"},         {u"Entries", u"Записей"}, {u"Right", u"Верно"},
    {u"Wrong", u"Неверно"},  {u"Accuracy", u"Точность"}, {u"Time", u"Время"},      {u"How", u"Как"},
};
// The two endings of a pass, shown in the How column: the end of the base (PassEnding::Done) and
// the finish button (PassEnding::Finished).
inline constexpr kit::Text kDone{u"end of base", u"конец базы"};
inline constexpr kit::Text kFinished{u"finished", u"завершено"};

// Month names under the days of the chart, "17 Dec".
inline constexpr kit::Text kMonths[12] = {
    {u"Jan", u"янв"}, {u"Feb", u"фев"}, {u"Mar", u"мар"}, {u"Apr", u"апр"}, {u"May", u"мая"}, {u"Jun", u"июн"},
    {u"Jul", u"июл"}, {u"Aug", u"авг"}, {u"Sep", u"сен"}, {u"Oct", u"окт"}, {u"Nov", u"ноя"}, {u"Dec", u"дек"},
};

}  // namespace qrv::progress::texts
