/*
 * Texts of the spy in two languages, English first and Russian second, from which kit::Pick takes
 * one by the host's language name. The plug-in description is built from kName, kAuthor and
 * kDescription, and the window uses the rest. A %1 in a text is filled by kit::Format with one
 * argument.
 */
#pragma once
#include "kit/texts.h"
#include "spy/spy_options.h"

namespace qrv::spy::texts {

// Also the prefix of each service text the Echo probe shows.
inline constexpr kit::Text kName{u"Spy", u"Шпион"};
inline constexpr kit::Text kDescription{
    u"For plug-in authors: writes every call a plug-in receives, field by field, and what the host services "
    u"it tries return, to spy.log in the plug-ins folder.",
    u"Для авторов плагинов: записывает каждый вызов, который получает плагин, поле за полем, и ответы "
    u"служб программы, которые он пробует, в spy.log в папке плагинов."};
inline constexpr kit::Text kAuthor{u"Quorvel", u"Quorvel"};

inline constexpr kit::Text kTitle{u"Spy", u"Шпион"};
// %1 is the full path of the log file, shown at the top of the window.
inline constexpr kit::Text kLogFile{u"Every call the spy receives is written to %1",
                                    u"Каждый вызов, который получает шпион, записывается в %1"};
inline constexpr kit::Text kProbesTitle{u"Host services to try", u"Какие службы программы пробовать"};
// Also becomes the accessible name of the calls view.
inline constexpr kit::Text kCallsTitle{u"Calls, the newest last", u"Вызовы, последние внизу"};
inline constexpr kit::Text kClose{u"Close", u"Закрыть"};

// Shown while the log reports FileState::Full; records still reach the window.
inline constexpr kit::Text kLogFull{u"spy.log is full: the rest of this run is shown here only.",
                                    u"spy.log заполнен: остальное за этот запуск видно только здесь."};
// %1 is the log's FailReason, shown while its state is Failed.
inline constexpr kit::Text kLogFailed{u"spy.log cannot be written: %1", u"Не удаётся записать spy.log: %1"};
// %1 is the reason returned by the last toggle whose choice could not be stored; the next
// successful toggle clears it.
inline constexpr kit::Text kNotSaved{u"The choice cannot be saved: %1", u"Не удаётся сохранить выбор: %1"};

// What each probe tries, and when, in the order of Probe.
inline constexpr kit::Text kProbes[kProbeCount] = {
    {u"GetLanguage and GetPluginsPath, when the spy is switched on",
     u"GetLanguage и GetPluginsPath, когда шпион включён"},
    {u"GetBases, when a base is opened", u"GetBases, когда открыта база"},
    {u"SetServiceText: the name of each notification in the notification panel",
     u"SetServiceText: имя каждого уведомления в панели уведомлений"},
    {u"LockTraining(1), then LockTraining(0), after each checked answer",
     u"LockTraining(1), затем LockTraining(0), после каждого проверенного ответа"},
    {u"DoCommand(HC_CLEAR_ANSWER), after each checked answer",
     u"DoCommand(HC_CLEAR_ANSWER), после каждого проверенного ответа"},
};

}  // namespace qrv::spy::texts
