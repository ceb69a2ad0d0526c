#pragma once
#include "kit/texts.h"

namespace qrv::review::texts {

inline constexpr kit::Text kName{u"Spaced review", u"Интервальное повторение"};
inline constexpr kit::Text kAuthor{u"Quorvel", u"Quorvel"};
inline constexpr kit::Text kDescription{
    u"Brings back each word just before you would forget it: records every checked answer, schedules each "
    u"entry with FSRS, and when you open a base, puts the entries due today into “<base> - due.qrv” beside it.",
    u"Возвращает каждое слово незадолго до того, как оно забудется: записывает каждый проверенный ответ, "
    u"планирует повторение записей по FSRS и при открытии базы сохраняет записи, которые пора повторить "
    u"сегодня, в «<база> - due.qrv» рядом с ней."};

// The service bar. %1 is a base's file name, %2 a count, %3 a file name or a day.
inline constexpr kit::Text kDueSaved{u"Due today in “%1”: %2. Saved to “%3”.",
                                     u"Пора повторить сегодня в «%1»: %2. Сохранено в «%3»."};
inline constexpr kit::Text kDueFileNotOurs{
    u"Due today in “%1”: %2. “%3” was not written by the spaced review and was left as it is.",
    u"Пора повторить сегодня в «%1»: %2. Файл «%3» записан не интервальным повторением и оставлен как есть."};
inline constexpr kit::Text kNothingDue{u"Nothing due today in “%1”. Next review: %2, entries: %3.",
                                       u"Сегодня в «%1» повторять нечего. Следующее повторение: %2, записей: %3."};
inline constexpr kit::Text kTomorrow{u"tomorrow", u"завтра"};
inline constexpr kit::Text kNothingReviewed{
    u"No entry of “%1” reviewed yet: the answers of this pass start its schedule.",
    u"Записи «%1» ещё не повторялись: ответы этого прохода начнут их расписание."};
inline constexpr kit::Text kDueBaseOpened{u"Reviewing the entries due in “%1”: the answers count for it.",
                                          u"Повторение записей из «%1»: ответы засчитываются ей."};
inline constexpr kit::Text kFileFailed{u"Spaced review: “%1” cannot be written: %2",
                                       u"Интервальное повторение: не удаётся записать «%1»: %2"};
inline constexpr kit::Text kRemoveFailed{u"Spaced review: “%1” is out of date and cannot be removed: %2",
                                         u"Интервальное повторение: «%1» устарел, и его не удаётся удалить: %2"};
inline constexpr kit::Text kBaseUnreadable{u"“%1” cannot be read as a word base.", u"«%1» не читается как база слов."};
inline constexpr kit::Text kNoSqlite{u"Spaced review is off for this run: SQLite cannot be loaded (%1).",
                                     u"Интервальное повторение не работает до перезапуска: не удаётся загрузить "
                                     u"SQLite (%1)."};
inline constexpr kit::Text kStoreFailed{u"Spaced review cannot use “%1”: %2. Answers are not recorded.",
                                        u"Интервальное повторение не может работать с «%1»: %2. Ответы не "
                                        u"записываются."};

// The options window.
inline constexpr kit::Text kTitle{u"Spaced review", u"Интервальное повторение"};
inline constexpr kit::Text kExplanation{
    u"Every answer you give is recorded, and each entry comes back just before you would forget it: sooner "
    u"after a mistake, later each time you know it. When you open a base, the entries due today are saved "
    u"beside it as “<base> - due.qrv”; train that base, and its answers count for the original.",
    u"Каждый ответ записывается, и каждая запись возвращается незадолго до того, как забудется: после "
    u"ошибки раньше, с каждым верным ответом позже. При открытии базы записи, которые пора повторить "
    u"сегодня, сохраняются рядом с ней в «<база> - due.qrv»; ответы в этой базе засчитываются исходной."};
inline constexpr kit::Text kBaseColumn{u"Base", u"База"};
inline constexpr kit::Text kTodayColumn{u"Today", u"Сегодня"};
inline constexpr kit::Text kTomorrowColumn{u"Tomorrow", u"Завтра"};
inline constexpr kit::Text kWeekColumn{u"7 days", u"7 дней"};
inline constexpr kit::Text kMonthColumn{u"30 days", u"30 дней"};
inline constexpr kit::Text kColumnsNote{u"Entries due; the 7 and 30 days begin today.",
                                        u"Записей к повторению; 7 и 30 дней считаются с сегодняшнего."};
inline constexpr kit::Text kBaseMissing{u"%1 (not found)", u"%1 (не найдена)"};
inline constexpr kit::Text kNoHistory{u"No answers recorded yet: switch the spaced review on and train a base.",
                                      u"Ответов ещё нет: включите интервальное повторение и потренируйте базу."};
inline constexpr kit::Text kOpenDue{u"Open today's due base", u"Открыть базу на сегодня"};
inline constexpr kit::Text kClose{u"Close", u"Закрыть"};

}  // namespace qrv::review::texts
