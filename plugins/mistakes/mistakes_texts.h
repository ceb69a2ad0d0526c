/*
 * Every text the drill shows, each held in two languages and picked by the host's language.
 */
#pragma once
#include "kit/texts.h"

namespace qrv::mistakes::texts {

// The Plug-ins page shows the name and the description on one line each, in narrow panels.
inline constexpr kit::Text kName{u"Mistakes drill", u"Разбор ошибок"};
// The author's name is the same in both languages.
inline constexpr kit::Text kAuthor{u"Quorvel", u"Quorvel"};
inline constexpr kit::Text kDescription{u"Saves your mistakes to drill them", u"Сохраняет ошибки для повторения"};

// The service bar: a narrow panel, so a text is worded shorter, or cut, to fit (see BarNotice); a file's
// name (%2) is never cut.
inline constexpr kit::Text kSavedBar{u"%1 to drill: %2", u"%1 на повтор: %2"};
// A shorter bar form for when the longer wording would not fit the bar.
inline constexpr kit::Text kSavedShortBar{u"%1: %2", u"%1: %2"};
// No placeholder: this one fits the bar as it stands.
inline constexpr kit::Text kNoneBar{u"No mistakes in this pass", u"В этом проходе нет ошибок"};
inline constexpr kit::Text kNotSavedBar{u"Not saved: %1", u"Не сохранено: %1"};
inline constexpr kit::Text kNotRemovedBar{u"Not removed: %1", u"Не удалено: %1"};
// Only %2 appears, so the file's name is the whole of what follows.
inline constexpr kit::Text kNotOursBar{u"Not ours: %2", u"Чужой: %2"};

// The same in full, with the file's whole path, for the options window.
inline constexpr kit::Text kSavedFull{u"Last pass: entries to drill: %1, saved to %2",
                                      u"Последний проход: слов на повтор: %1, сохранены в %2"};
// Shown when a pass without mistakes left no mistakes file behind.
inline constexpr kit::Text kNoneFull{u"Last pass: no mistakes, and no %1 is left",
                                     u"Последний проход: ошибок нет, файла %1 больше нет"};
// Shown when a pass over a due base had no mistakes, so the kept file was left untouched.
inline constexpr kit::Text kNoneNewFull{u"Last pass: no mistakes; %1 keeps the earlier ones",
                                        u"Последний проход: ошибок нет; в %1 остаются прежние"};
// This tells the learner how to get saving back, since a file the drill did not write is never
// replaced.
inline constexpr kit::Text kNotOursFull{
    u"Last pass: %1 was not written by the mistakes drill, so it was left as it is: rename or move it to get "
    u"the mistakes of a pass",
    u"Последний проход: файл %1 записан не разбором ошибок и оставлен как есть: переименуйте или переместите "
    u"его, чтобы сохранять ошибки прохода"};
// The wording puts the file first and the system's reason after the colon.
inline constexpr kit::Text kNotSavedFull{u"Last pass: %1 could not be written: %2",
                                         u"Последний проход: не удалось записать %1: %2"};
inline constexpr kit::Text kNotRemovedFull{u"Last pass: no mistakes, but %1 could not be removed: %2",
                                           u"Последний проход: ошибок нет, но удалить %1 не удалось: %2"};

// The options window.
inline constexpr kit::Text kTitle{u"Mistakes drill", u"Разбор ошибок"};
// No-break spaces and a word joiner around the hyphen keep the file name from wrapping at its
// spaces or its hyphen.
inline constexpr kit::Text kExplanation{
    u"When a pass reaches the end of its base, the entries you answered wrongly at least once are saved, in "
    u"the order you met them, to \"<base>\u00A0-\u2060\u00A0mistakes.qrv\" beside the base. Train that file "
    u"to drill them: it is updated in place, and a pass without mistakes removes it.",
    u"Когда проход доходит до конца базы, слова, в которых вы хоть раз ошиблись, сохраняются в порядке "
    u"прохода в файл «<база>\u00A0-\u2060\u00A0mistakes.qrv» рядом с базой. Тренируйте этот файл, "
    u"чтобы повторить их: он обновляется на месте, а проход без ошибок удаляет его."};
// The caption of the check box bound to MistakesOptions::onEarlyFinish.
inline constexpr kit::Text kOnEarlyFinish{u"Also when I finish a pass early",
                                          u"Также когда я завершаю проход досрочно"};
// The caption of the check box bound to MistakesOptions::openAtOnce.
inline constexpr kit::Text kOpenAtOnce{u"Open the mistakes base at once", u"Сразу открывать базу с ошибками"};
// Store fills %1 with the reason that choose returned.
inline constexpr kit::Text kNotStored{u"The choice cannot be saved: %1", u"Не удаётся сохранить выбор: %1"};
// The caption of the dialog's only button, which hides the window.
inline constexpr kit::Text kClose{u"Close", u"Закрыть"};

}  // namespace qrv::mistakes::texts
