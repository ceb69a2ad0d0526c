/*
 * Holds the fixed texts of the speech plug-in, each a kit::Text with its English form first and
 * its Russian form second, chosen by kit::Pick for the language passed in. Texts with %1 or %2 are
 * filled by kit::Format, as SpeechPlugin does with the system's reasons and the window does with
 * words and paths. The two samples are plain strings, because the Try buttons say them in each
 * language's voice, whatever the interface language is.
 */
#pragma once
#include "kit/texts.h"

namespace qrv::speech::texts {

// The plug-in's name in the host's list, given to Plugin together with the author and the
// description.
inline constexpr kit::Text kName{u"Pronunciation", u"Произношение"};
inline constexpr kit::Text kDescription{
    u"Says each new word aloud: the base's own recording of it when the base has one, else through espeak-ng, "
    u"words in Latin script with an English voice, in Cyrillic with a Russian one (both your choice); and the "
    u"translation when you ask for it in its options window.",
    u"Произносит вслух каждое новое слово: записью из самой базы, если она там есть, иначе с помощью "
    u"espeak-ng, слова латиницей английским голосом, кириллицей русским (оба можно выбрать); а перевод, когда "
    u"вы попросите, в окне его настроек."};
inline constexpr kit::Text kAuthor{u"Quorvel", u"Quorvel"};

// Short enough for the service bar at the window's smallest size: the options window says more.
inline constexpr kit::Text kNotInstalled{u"Pronunciation: install espeak-ng to hear the words.",
                                         u"Произношение: установите espeak-ng, чтобы слышать слова."};
// Filled with Speaker's Outcome reason, the system's words for why posix_spawn or the reaping
// thread failed.
inline constexpr kit::Text kCannotStart{u"Pronunciation: espeak-ng cannot be started: %1",
                                        u"Произношение: не удаётся запустить espeak-ng: %1"};
// Filled with the failure text the sound player returns; after it, the word goes to espeak-ng.
inline constexpr kit::Text kCannotPlay{u"Pronunciation: a recording cannot be played: %1",
                                       u"Произношение: не удаётся воспроизвести запись: %1"};

// The dialog's title, which here reads the same as the plug-in's name.
inline constexpr kit::Text kTitle{u"Pronunciation", u"Произношение"};
inline constexpr kit::Text kVoicesTitle{u"Voices", u"Голоса"};
inline constexpr kit::Text kLatinVoice{u"Words in Latin script:", u"Слова латиницей:"};
inline constexpr kit::Text kCyrillicVoice{u"Words in Cyrillic script:", u"Слова кириллицей:"};
inline constexpr kit::Text kSpeed{u"Speed, words a minute:", u"Скорость, слов в минуту:"};
inline constexpr kit::Text kTry{u"Try", u"Послушать"};
// The options window shows it under the voice rows, where any voice code may be typed beyond those
// offered.
inline constexpr kit::Text kVoicesNote{
    u"A voice is a language code of espeak-ng (\"espeak-ng --voices\" lists them all). Words in Greek, Arabic, "
    u"Hebrew, Hindi, Thai, Chinese, Japanese, Korean and a few more languages get their own language's voice.",
    u"Голос — это код языка espeak-ng (все их перечисляет «espeak-ng --voices»). Слова на греческом, арабском, "
    u"иврите, хинди, тайском, китайском, японском, корейском и ещё нескольких языках произносятся голосом "
    u"своего языка."};
inline constexpr kit::Text kListenTitle{u"Listen", u"Слушать"};
// Only the word fills %1; the translation is never shown here.
inline constexpr kit::Text kOnDisplay{u"On display: %1", u"На экране: %1"};
inline constexpr kit::Text kNothingOnDisplay{u"No word on display.", u"Слова на экране нет."};
inline constexpr kit::Text kSayWord{u"Say the word again", u"Повторить слово"};
inline constexpr kit::Text kSayTranslation{u"Say the translation", u"Произнести перевод"};
// Each placeholder receives kOwnRecording or kSpokenByEspeak, the word's source first and the
// translation's second.
inline constexpr kit::Text kSources{u"The word: %1. The translation: %2.", u"Слово: %1. Перевод: %2."};
inline constexpr kit::Text kOwnRecording{u"its own recording", u"своя запись"};
inline constexpr kit::Text kSpokenByEspeak{u"espeak-ng", u"espeak-ng"};
inline constexpr kit::Text kSoundsNote{
    u"A base's own recordings, kept in the folder \"<base> - sounds\" beside it when a deck with sounds is "
    u"imported, are played in place of espeak-ng.",
    u"Собственные записи базы, которые при импорте колоды со звуками кладутся в папку «<база> - sounds» рядом с "
    u"ней, звучат вместо espeak-ng."};
// Filled with the full path of the program file found on PATH.
inline constexpr kit::Text kProgramFound{u"Spoken by %1", u"Произносит %1"};
inline constexpr kit::Text kProgramMissing{
    u"espeak-ng is not installed (not found on PATH): install the espeak-ng package to hear the words.",
    u"espeak-ng не установлен (не найден в PATH): установите пакет espeak-ng, чтобы слышать слова."};
// Filled with the text as typed, before trimming, so the learner sees exactly what was refused.
inline constexpr kit::Text kNoVoiceName{u"\"%1\" is no voice name: letters, digits and - _ + / only.",
                                        u"«%1» — не имя голоса: только буквы, цифры и - _ + /."};
// Filled with the reason SaveSpeechOptions gives when the file cannot be written.
inline constexpr kit::Text kNotSaved{u"The choice cannot be saved: %1", u"Не удаётся сохранить выбор: %1"};
inline constexpr kit::Text kClose{u"Close", u"Закрыть"};

// What the Try buttons say in each voice.
inline constexpr std::u16string_view kLatinSample = u"Hello";
// Sent through SayWith with the row's stored voice, so the Try button skips the choice by script
// and always uses that row's voice.
inline constexpr std::u16string_view kCyrillicSample = u"Привет";

}  // namespace qrv::speech::texts
