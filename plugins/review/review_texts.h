/*
 * Holds the user-facing texts of the spaced review, each a kit::Text pairing an English wording
 * with a Russian one. The window code picks one of the two with kit::Pick by its language name and
 * fills the numbered %1 and %2 places with kit::Format. The kBar texts are short forms for the
 * service bar, and several of them have a fuller counterpart further down for the options window.
 * The last group labels the options window built in review_window.cpp.
 */
#pragma once
#include "kit/texts.h"

namespace qrv::review::texts {

// The plug-in's name, author and description; the author reads the same in both languages.
inline constexpr kit::Text kName{u"Spaced review", u"Повторение слов"};
inline constexpr kit::Text kAuthor{u"Quorvel", u"Quorvel"};
inline constexpr kit::Text kDescription{
    u"Brings back each word just before you would forget it: records every checked answer, schedules each "
    u"entry with FSRS, and when you open a base, puts the entries due today into “<base> - due.qrv” beside it.",
    u"Возвращает каждое слово незадолго до того, как оно забудется: записывает каждый проверенный ответ, "
    u"планирует повторение записей по FSRS и при открытии базы сохраняет записи, которые пора повторить "
    u"сегодня, в «<база> - due.qrv» рядом с ней."};

// The service bar holds about 28 characters of its font: its texts are kept within kBarCharacters
// (bar_text.h), %1 being a name shortened from the left to fit, %2 a count or a day.
inline constexpr kit::Text kBarDueSaved{u"%2 due: %1", u"Сегодня %2: %1"};
// As with kBarDueSaved, whose Russian puts %2 before %1, the numbered places let each language
// order the parts its own way.
inline constexpr kit::Text kBarNextReview{u"Next review %1: %2", u"Повторить %1: %2"};
inline constexpr kit::Text kTomorrow{u"tomorrow", u"завтра"};
inline constexpr kit::Text kBarNotReviewed{u"No reviews yet", u"Повторений ещё не было"};
inline constexpr kit::Text kBarReviewing{u"Review of %1", u"Повторение %1"};
// %1 is a file the review left alone because it did not write it; kNotReplaced tells the same in
// full.
inline constexpr kit::Text kBarNotReplaced{u"Not ours: %1", u"Чужой: %1"};
inline constexpr kit::Text kBarCannotWrite{u"Not saved: %1", u"Не записан: %1"};
inline constexpr kit::Text kBarCannotRemove{u"Not removed: %1", u"Не удалён: %1"};
// Both Review off texts mean no answer is recorded; kNoSqlite and kStoreFailed give the reason in
// full.
inline constexpr kit::Text kBarNoSqlite{u"Review off: no SQLite", u"Повторение: нет SQLite"};
inline constexpr kit::Text kBarStoreFailed{u"Review off: %1", u"Не работает: %1"};

// The whole story of a trouble, for the options window.
inline constexpr kit::Text kNotReplaced{
    u"“%1” was not written by the spaced review, so it was left as it is: rename or move it to get the "
    u"entries due today.",
    u"Файл «%1» записан не интервальным повторением и оставлен как есть: переименуйте или переместите его, "
    u"чтобы получить записи на сегодня."};
// %1 is the file and %2 the reason writing it failed.
inline constexpr kit::Text kCannotWrite{u"“%1” cannot be written: %2", u"Не удаётся записать «%1»: %2"};
inline constexpr kit::Text kCannotRemove{u"“%1” is out of date and cannot be removed: %2",
                                         u"«%1» устарел, и его не удаётся удалить: %2"};
inline constexpr kit::Text kBaseUnreadable{u"“%1” cannot be read as a word base.", u"«%1» не читается как база слов."};
// %1 holds why loading SQLite failed.
inline constexpr kit::Text kNoSqlite{u"SQLite cannot be loaded (%1): answers are not recorded in this run.",
                                     u"Не удаётся загрузить SQLite (%1): ответы не записываются до перезапуска."};
// %1 is the database file, %2 what went wrong with it.
inline constexpr kit::Text kStoreFailed{u"“%1” cannot be used: %2. Answers are not recorded.",
                                        u"С «%1» не удаётся работать: %2. Ответы не записываются."};
// Tells of a database that ReviewStore refuses with AnotherLayout; that check runs before anything
// is written, so the file really is left as it was.
inline constexpr kit::Text kAnotherLayout{
    u"“%1” in the plug-ins folder is another program's database, so it is left as it is and no answer is "
    u"recorded: move it away to record your answers.",
    u"«%1» в папке плагинов — база данных другой программы; она оставлена как есть, и ответы не "
    u"записываются: уберите её, чтобы ответы записывались."};
inline constexpr kit::Text kNothingDue{u"Nothing is due today in “%1”.", u"Сегодня в «%1» повторять нечего."};

// The options window.
inline constexpr kit::Text kTitle{u"Spaced review", u"Интервальное повторение"};
inline constexpr kit::Text kExplanation{
    u"Every answer you give is recorded, and each entry comes back just before you would forget it: sooner "
    u"after a mistake, later each time you know it. When you open a base, the entries due today are saved "
    u"beside it as “<base> - due.qrv”; train that base, and its answers count for the original.",
    u"Каждый ответ записывается, и каждая запись возвращается незадолго до того, как забудется: после "
    u"ошибки раньше, с каждым верным ответом позже. При открытии базы записи, которые пора повторить "
    u"сегодня, сохраняются рядом с ней в «<база> - due.qrv»; ответы в этой базе засчитываются исходной."};
// The five column titles, in the order of the window's Column enum; the fixed columns are sized to
// fit these titles in bold.
inline constexpr kit::Text kBaseColumn{u"Base", u"База"};
inline constexpr kit::Text kTodayColumn{u"Today", u"Сегодня"};
inline constexpr kit::Text kTomorrowColumn{u"Tomorrow", u"Завтра"};
inline constexpr kit::Text kWeekColumn{u"7 days", u"7 дней"};
inline constexpr kit::Text kMonthColumn{u"30 days", u"30 дней"};
inline constexpr kit::Text kColumnsNote{u"Entries due; the 7 and 30 days begin today.",
                                        u"Записей к повторению; 7 и 30 дней считаются с сегодняшнего."};
// %1 is the file name of a base whose file was not found; the row's tooltip still carries the full
// path.
inline constexpr kit::Text kBaseMissing{u"%1 (not found)", u"%1 (не найдена)"};
// Takes the table's place when there are no bases to show and no problem to report.
inline constexpr kit::Text kNoHistory{u"No answers recorded yet: switch the spaced review on and train a base.",
                                      u"Ответов ещё нет: включите интервальное повторение и потренируйте базу."};
// Label and accessible name of the grading check box; kGradingExplained is its tooltip.
inline constexpr kit::Text kEveryRightIsGood{u"Count every right answer as Good, however it was typed",
                                             u"Считать каждый верный ответ «хорошим», как бы он ни был набран"};
inline constexpr kit::Text kGradingExplained{
    u"Otherwise an answer right only because an answer rule forgave it (letter case, accents, blanks, an "
    u"alternative) counts as Hard and comes back sooner, and one typed after “Show” revealed the translation "
    u"counts as forgotten.",
    u"Иначе ответ, верный лишь благодаря правилу проверки (регистр, ударения, пробелы, вариант), считается "
    u"трудным и возвращается раньше, а ответ, набранный после того, как «Показать» открыла перевод, "
    u"считается забытым."};
// %1 is the failure the chooser returned; the choice still holds in memory.
inline constexpr kit::Text kNotStored{u"The choice holds until the program ends, but it cannot be kept: %1",
                                      u"Выбор действует до закрытия программы, но сохранить его не удаётся: %1"};
// The button acts only on a selected base with entries due today.
inline constexpr kit::Text kOpenDue{u"Open today's due base", u"Открыть базу на сегодня"};
inline constexpr kit::Text kClose{u"Close", u"Закрыть"};

}  // namespace qrv::review::texts
