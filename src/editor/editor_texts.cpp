#include "editor/editor_texts.h"

#include <cstdlib>

#include "i18n/locale_language.h"
#include "i18n/pack_language.h"
#include "i18n/pack_lookup.h"
#include "platform/ini_file.h"
#include "platform/pe_strings.h"
#include "platform/program_files.h"
#include "platform/settings_keys.h"
#include "platform/text.h"

namespace qrv::editor {

namespace {

struct TextPair {
    Text id;
    const char16_t* english;
    const char16_t* russian;
};

// clang-format off
constexpr TextPair kTexts[] = {
    {Text::AppTitle, u"Quorvel base editor", u"Редактор баз Quorvel"},
    {Text::Untitled, u"Untitled", u"Без имени"},
    {Text::FileMenu, u"&File", u"&Файл"},
    {Text::EditMenu, u"&Edit", u"&Правка"},
    {Text::RowsMenu, u"&Rows", u"&Строки"},
    {Text::ToolsMenu, u"&Tools", u"&Сервис"},
    {Text::New, u"&New", u"&Новая база"},
    {Text::Open, u"&Open...", u"&Открыть..."},
    {Text::Save, u"&Save", u"&Сохранить"},
    {Text::SaveAs, u"Save &As...", u"Сохранить &как..."},
    {Text::Import, u"&Import...", u"&Импорт..."},
    {Text::Export, u"&Export...", u"&Экспорт..."},
    {Text::TrainThisBase, u"&Train this base", u"&Тренировать эту базу"},
    {Text::Exit, u"E&xit", u"В&ыход"},
    {Text::Undo, u"&Undo", u"&Отменить"},
    {Text::Redo, u"&Redo", u"&Повторить"},
    {Text::Cut, u"Cu&t", u"&Вырезать"},
    {Text::Copy, u"&Copy", u"&Копировать"},
    {Text::Paste, u"&Paste", u"Вст&авить"},
    {Text::Find, u"&Find...", u"&Найти..."},
    {Text::FindNext, u"Find &next", u"Найти &далее"},
    {Text::FindPrevious, u"Find pre&vious", u"Найти &ранее"},
    {Text::AddRow, u"&Add row", u"&Добавить строку"},
    {Text::InsertRow, u"&Insert row", u"&Вставить строку"},
    {Text::DeleteRows, u"&Delete rows", u"&Удалить строки"},
    {Text::MoveUp, u"Move &up", u"Переместить &вверх"},
    {Text::MoveDown, u"Move do&wn", u"Переместить в&низ"},
    {Text::Duplicate, u"Du&plicate rows", u"&Дублировать строки"},
    {Text::IpaPalette, u"&IPA symbols", u"Символы &МФА"},
    {Text::ColumnWord, u"Word", u"Слово"},
    {Text::ColumnTranscription, u"Transcription", u"Транскрипция"},
    {Text::ColumnTranslation, u"Translation", u"Перевод"},
    {Text::EntryOfCount, u"Entry %1 of %2", u"Запись %1 из %2"},
    {Text::AskSaveChanges, u"Save the changes to %1?", u"Сохранить изменения в %1?"},
    {Text::Discard, u"&Discard", u"&Не сохранять"},
    {Text::Cancel, u"Cancel", u"Отмена"},
    {Text::SaveAnyway, u"Save anyway", u"Всё равно сохранить"},
    {Text::EmptyEntriesDropped, u"%1 empty entries will be left out: an empty entry would end the base early.",
     u"Пустые записи (%1) не будут сохранены: пустая запись преждевременно завершила бы базу."},
    {Text::OverTrainerLimit, u"The base holds %1 entries, but the trainer uses only the first 300.",
     u"В базе %1 записей, но тренажёр использует только первые 300."},
    {Text::SaveFailed, u"Cannot save %1: %2. Your changes are still in the editor.",
     u"Не удалось сохранить %1: %2. Изменения остались в редакторе."},
    {Text::OpenFailed, u"Cannot open %1: %2.", u"Не удалось открыть %1: %2."},
    {Text::TooLarge, u"%1 is larger than 16 MiB: it is not a word base.",
     u"%1 больше 16 МиБ: это не база слов."},
    {Text::NotABase, u"%1 is not a word base: it is not a text file.",
     u"%1 не является базой слов: это не текстовый файл."},
    {Text::LinesNotLoaded, u"%1 has an empty entry after entry %2, where the trainer stops reading: the %3 lines "
                           u"after it were not loaded.",
     u"В %1 после записи %2 стоит пустая запись, на которой тренажёр прекращает чтение: следующие строки (%3) "
     u"не загружены."},
    {Text::UndecodableLoaded, u"%1 lines of the file are not valid UTF-8: they are shown empty and marked.",
     u"Строки файла в неверной кодировке UTF-8 (%1) показаны пустыми и отмечены."},
    {Text::UndecodableSaved, u"%1 lines of the opened file were not valid UTF-8 and will be saved empty.",
     u"Строки открытого файла в неверной кодировке UTF-8 (%1) будут сохранены пустыми."},
    {Text::LineBreakRefused, u"A cell holds one line: the line break was not accepted.",
     u"Ячейка содержит одну строку: перевод строки не принят."},
    {Text::IncompleteHint, u"The trainer needs a word and a translation in every entry.",
     u"Тренажёру нужны слово и перевод в каждой записи."},
    {Text::UndecodableHint, u"This line of the file was not valid UTF-8 and was read as empty.",
     u"Эта строка файла была в неверной кодировке UTF-8 и прочитана как пустая."},
    {Text::BeyondLimitHint, u"The trainer uses only the first 300 entries.",
     u"Тренажёр использует только первые 300 записей."},
    {Text::PlayRecording, u"&Play the recording", u"&Воспроизвести звукозапись"},
    {Text::NoRecording, u"This entry has no recording of its own.", u"У этой записи нет своей звукозаписи."},
    {Text::CannotPlay, u"The recording cannot be played: %1", u"Не удаётся воспроизвести звукозапись: %1"},
    {Text::RecordingHint, u"This entry has a recording of its own (Ctrl+R plays it).",
     u"У этой записи есть своя звукозапись (Ctrl+R воспроизводит её)."},
    {Text::ImportTitle, u"Import %1", u"Импорт %1"},
    {Text::HeaderRow, u"The first row holds column names", u"Первая строка содержит названия столбцов"},
    {Text::Delimiter, u"Delimiter:", u"Разделитель:"},
    {Text::Comma, u"Comma", u"Запятая"},
    {Text::Semicolon, u"Semicolon", u"Точка с запятой"},
    {Text::Tab, u"Tab", u"Табуляция"},
    {Text::NoColumn, u"(none)", u"(нет)"},
    {Text::EditCell, u"Edit cell", u"Изменение ячейки"},
    {Text::SourceColumn, u"Column %1", u"Столбец %1"},
    {Text::NothingToImport, u"%1 holds no entries with a word and a translation. Nothing was imported.",
     u"В %1 нет записей со словом и переводом. Ничего не импортировано."},
    {Text::Importing, u"Importing %1...", u"Импорт %1..."},
    {Text::ProgramMissing, u"The program %1 was not found.", u"Программа %1 не найдена."},
    {Text::ProgramNotStarted, u"The program %1 could not be started.", u"Не удалось запустить программу %1."},
    {Text::FindLabel, u"Find:", u"Найти:"},
    {Text::NotFound, u"Not found: %1", u"Не найдено: %1"},
    {Text::BaseFilter, u"Quorvel base (*.qrv)|*.qrv", u"Quorvel base (*.qrv)|*.qrv"},
    {Text::ImportFilter,
     u"Word lists (*.csv *.tsv *.txt *.kvtml *.apkg *.colpkg)|*.csv *.tsv *.txt *.kvtml *.apkg *.colpkg|"
     u"All files (*)|*",
     u"Списки слов (*.csv *.tsv *.txt *.kvtml *.apkg *.colpkg)|*.csv *.tsv *.txt *.kvtml *.apkg *.colpkg|"
     u"Все файлы (*)|*"},
    {Text::ExportFilter,
     u"KVTML for KWordQuiz and Parley (*.kvtml)|*.kvtml|Anki notes in plain text (*.txt)|*.txt|CSV (*.csv)|*.csv",
     u"KVTML для KWordQuiz и Parley (*.kvtml)|*.kvtml|Заметки Anki простым текстом (*.txt)|*.txt|CSV (*.csv)|*.csv"},
    {Text::ImportFailed, u"%1 cannot be imported: %2. Nothing was imported.",
     u"Не удалось импортировать %1: %2. Ничего не импортировано."},
    {Text::AskWriteParts, u"%1 holds %2 entries, but the trainer uses only 300 of a base. Write them as %3 bases "
                          u"of at most 300 entries each, named like \"%4 1.qrv\"?",
     u"В %1 записей: %2, а тренажёр использует только 300 записей базы. Записать их в базы (%3) не более чем по "
     u"300 записей, с именами вида «%4 1.qrv»?"},
    {Text::WriteParts, u"Write the parts", u"Записать части"},
    {Text::OneBase, u"One base", u"Одна база"},
    {Text::UnknownExportFormat, u"%1 names no format the editor writes: name it .kvtml, .txt or .csv.",
     u"%1: неизвестный формат; выберите расширение .kvtml, .txt или .csv."},
    {Text::Field, u"%1: %2", u"%1: %2"},
    {Text::PronunciationOf, u"%1 (pronunciation)", u"%1 (произношение)"},
    {Text::CommentOf, u"%1 (comment)", u"%1 (комментарий)"},
    {Text::AskNewBase, u"Import %1 into a new base, or add its entries to %2?",
     u"Импортировать %1 в новую базу или добавить его записи в %2?"},
    {Text::NewBase, u"New base", u"Новая база"},
    {Text::AddToBase, u"Add to %1", u"Добавить в %1"},
    {Text::AskReplace, u"These files exist and will be replaced: %1. Replace them?",
     u"Эти файлы уже есть и будут заменены: %1. Заменить их?"},
    {Text::Replace, u"Replace", u"Заменить"},
    {Text::PartsWrittenFirstOpen, u"Wrote %1 bases in %2: %3. The first is open.",
     u"Записано баз: %1, в папку %2: %3. Первая открыта."},
    {Text::ImportedEntries, u"Imported %1 entry|Imported %1 entries",
     u"Импортирована %1 запись|Импортировано %1 записи|Импортировано %1 записей"},
    {Text::LeftOutIncomplete, u"%1 entry without a word or a translation left out|%1 entries without a word or a "
                              u"translation left out",
     u"пропущена %1 запись без слова или перевода|пропущено %1 записи без слова или перевода|пропущено %1 записей "
     u"без слова или перевода"},
    {Text::SkippedEmptyRows, u"%1 empty row skipped|%1 empty rows skipped",
     u"пропущена %1 пустая строка|пропущено %1 пустые строки|пропущено %1 пустых строк"},
    {Text::LeftOutNul, u"%1 entry holding a NUL character left out|%1 entries holding a NUL character left out",
     u"пропущена %1 запись с символом NUL|пропущено %1 записи с символом NUL|пропущено %1 записей с символом NUL"},
    {Text::LeftOutTooLong, u"%1 entry with a cell over %2 KiB, the limit of a base, left out|%1 entries with a cell "
                           u"over %2 KiB, the limit of a base, left out",
     u"пропущена %1 запись с ячейкой больше %2 КиБ (предел базы)|пропущено %1 записи с ячейкой больше %2 КиБ "
     u"(предел базы)|пропущено %1 записей с ячейкой больше %2 КиБ (предел базы)"},
    {Text::LeftOutOtherType, u"%1 note of a note type without the chosen fields left out|%1 notes of note types "
                             u"without the chosen fields left out",
     u"пропущена %1 заметка типа без выбранных полей|пропущено %1 заметки типов без выбранных полей|пропущено %1 "
     u"заметок типов без выбранных полей"},
    {Text::JoinedLineBreaks, u"%1 line break in cells replaced by a space|%1 line breaks in cells replaced by spaces",
     u"%1 перевод строки в ячейках заменён пробелом|%1 перевода строки в ячейках заменены пробелами|%1 переводов "
     u"строки в ячейках заменены пробелами"},
    {Text::Bases, u"%1 base|%1 bases", u"%1 база|%1 базы|%1 баз"},
    {Text::UnknownColumn, u"%1 has no column \"%2\"; its columns: %3. Nothing was imported.",
     u"В %1 нет столбца «%2»; его столбцы: %3. Ничего не импортировано."},
    {Text::EmptyTranslationColumn, u"The column chosen as the translation, %2, is empty in every row of %1: choose "
                                   u"another translation column in the import's column choice. Nothing was imported.",
     u"Столбец, выбранный как перевод (%2), пуст во всех строках %1: выберите другой столбец перевода при выборе "
     u"столбцов импорта. Ничего не импортировано."},
    {Text::OutputIsInput, u"%2 is the file being imported, %1: it is not written over. Nothing was imported.",
     u"%2 — это импортируемый файл %1: он не будет перезаписан. Ничего не импортировано."},
    {Text::NotABaseName, u"%2 is not a word base's name, which ends in .qrv. Nothing was imported.",
     u"%2 — не имя базы слов, которое оканчивается на .qrv. Ничего не импортировано."},
    {Text::WouldReplace, u"These files exist and were not replaced: %2. Nothing was imported.",
     u"Эти файлы уже есть и не были заменены: %2. Ничего не импортировано."},
    {Text::WouldReplaceForce, u"These files exist and were not replaced (--force replaces them): %2. Nothing was "
                              u"imported.",
     u"Эти файлы уже есть и не были заменены (--force заменяет их): %2. Ничего не импортировано."},
    {Text::WriteFailed, u"%2 cannot be written: %3. Nothing was imported, and no part of it is left.",
     u"Не удалось записать %2: %3. Ничего не импортировано, и ни одной части не осталось."},
    {Text::ExportRefused, u"%1 entry was not exported: it holds a character %2 cannot carry (a control "
                          u"character).|%1 entries were not exported: they hold characters %2 cannot carry "
                          u"(control characters).",
     u"%1 запись не экспортирована: в ней есть символ, который %2 не может передать (управляющий символ).|%1 записи "
     u"не экспортированы: в них есть символы, которые %2 не может передать (управляющие символы).|%1 записей не "
     u"экспортировано: в них есть символы, которые %2 не может передать (управляющие символы)."},
    {Text::ExportWouldReplace, u"%1 exists and was not replaced (--force replaces it). Nothing was exported.",
     u"%1 уже есть и не был заменён (--force заменяет его). Ничего не экспортировано."},
    {Text::ExportIsInput, u"%1 is the base being exported: it is not written over. Nothing was exported.",
     u"%1 — это экспортируемая база: она не будет перезаписана. Ничего не экспортировано."},
    {Text::StandardOutputFailed, u"standard output cannot be written (%1)",
     u"не удаётся писать в стандартный вывод (%1)"},
    {Text::ReasonUnreadable, u"it cannot be read (%1)", u"его не удаётся прочитать (%1)"},
    {Text::ReasonNotAFile, u"it is not a regular file", u"это не обычный файл"},
    {Text::ReasonTooLarge, u"it is larger than %1 MiB, the editor's limit", u"он больше %1 МиБ (предел редактора)"},
    {Text::ReasonNotText, u"it is not text in UTF-8 (a binary file, or text saved as UTF-16)",
     u"это не текст в кодировке UTF-8 (двоичный файл или текст в UTF-16)"},
    {Text::ReasonInvalidUtf8, u"its line %1 is not valid UTF-8", u"его строка %1 не в кодировке UTF-8"},
    {Text::ReasonTooManyColumns, u"a row has more than %1 columns, the editor's limit",
     u"в строке больше %1 столбцов (предел редактора)"},
    {Text::ReasonUnknownSeparator, u"its separator \"%1\" is not one Anki knows",
     u"его разделитель «%1» неизвестен Anki"},
    {Text::ReasonNotAPackage, u"it is named as an Anki package but is not one (not a zip archive)",
     u"он назван как пакет Anki, но не является им (это не zip-архив)"},
    {Text::ReasonDamagedZip, u"its zip archive is damaged or cut short (%1)",
     u"его zip-архив повреждён или обрезан (%1)"},
    {Text::ReasonNoCollection, u"it holds no Anki collection: it is not a deck exported by Anki",
     u"в нём нет коллекции Anki: это не колода, экспортированная из Anki"},
    {Text::ReasonCollectionTooLarge, u"its collection would unpack to more than %1 MiB, the editor's limit",
     u"его коллекция при распаковке превысила бы %1 МиБ (предел редактора)"},
    {Text::ReasonNotZstd, u"its collection is damaged: it is not compressed with zstd",
     u"его коллекция повреждена: она не сжата zstd"},
    {Text::ReasonDamagedZstd, u"its collection is damaged or cut short (%1)",
     u"его коллекция повреждена или обрезана (%1)"},
    {Text::ReasonNotSqlite, u"its collection is damaged: it is not an SQLite database",
     u"его коллекция повреждена: это не база данных SQLite"},
    {Text::ReasonDamagedCollection, u"its collection is damaged (%1)", u"его коллекция повреждена (%1)"},
    {Text::ReasonUnusualNotes, u"its notes are not stored as Anki stores them (a view, or computed columns)",
     u"его заметки хранятся не так, как их хранит Anki (представление или вычисляемые столбцы)"},
    {Text::ReasonSqliteLimit, u"its collection goes beyond SQLite's limit on a value's length or on memory (%1)",
     u"его коллекция выходит за предел SQLite на длину значения или на память (%1)"},
    {Text::ReasonOnlyPlaceholder, u"it holds only Anki's note asking for a newer version; its collection is missing",
     u"в нём только заметка Anki с просьбой обновить программу; самой коллекции нет"},
    {Text::ReasonInvalidUtf8InNote, u"its note %1 is not valid UTF-8", u"его заметка %1 не в кодировке UTF-8"},
    {Text::ReasonNotWellFormed, u"it is not well-formed XML (line %1: %2)",
     u"это не правильно построенный XML (строка %1: %2)"},
    {Text::ReasonOutsideDtd, u"it names an outside DTD, which is never read",
     u"он ссылается на внешнее DTD, которое никогда не читается"},
    {Text::ReasonEntities, u"it declares or refers to entities, which a word list never needs",
     u"в нём объявлены сущности или ссылки на них, которые списку слов не нужны"},
    {Text::ReasonNotKvtml, u"it is XML, but not a KVTML word list", u"это XML, но не список слов KVTML"},
    {Text::ReasonNoLanguages, u"it is a KVTML file without languages", u"это файл KVTML без языков"},
    {Text::ReasonUnknownEncoding, u"it declares the encoding %1, which the editor cannot read",
     u"в нём объявлена кодировка %1, которую редактор не читает"},
    {Text::ReasonNotInEncoding, u"its line %1 is not valid %2, the encoding it declares",
     u"его строка %1 не в объявленной кодировке %2"},
};
// clang-format on

// Texts both programs show: the pack's wording wins, without the label's colon.
constexpr std::pair<Text, uint32_t> kPackTexts[] = {
    {Text::ColumnWord, 5}, {Text::ColumnTranslation, 7}, {Text::ColumnTranscription, 8}};

std::u16string WithoutLabelColon(std::u16string text) {
    while (!text.empty() && (text.back() == u':' || text.back() == u' ')) text.pop_back();
    return text;
}

}  // namespace

EditorTexts::EditorTexts(Language language) : language_(language) {
    for (const TextPair& pair : kTexts)
        texts_[static_cast<size_t>(pair.id)] = language == Language::Russian ? pair.russian : pair.english;
}

// The editor's own texts follow the language the pack speaks, as the bundled plug-ins' texts do.
EditorTexts::Language EditorTexts::LanguageOf(const std::string& name, const std::optional<StringTable>& pack) {
    const bool russian = SpokenLanguage(FromStore(name), pack ? &*pack : nullptr) == kLangRussian;
    return russian ? Language::Russian : Language::English;
}

EditorTexts EditorTexts::ForProgramFolder(const std::filesystem::path& programFolder) {
    const IniFile settings(programFolder / kSettingsFile);
    const std::string language = settings.ReadString(keys::kConfig, keys::kLanguage, "Russian");
    const std::filesystem::path file = FindPackFile(programFolder / kLangsFolder, FromStore(language));
    const std::optional<StringTable> pack = file.empty() ? std::nullopt : StringTable::FromFile(file);
    EditorTexts texts(LanguageOf(language, pack));
    if (pack) texts.TakePackTexts(*pack);
    return texts;
}

void EditorTexts::TakePackTexts(const StringTable& table) {
    for (auto [text, id] : kPackTexts) {
        std::u16string packText = WithoutLabelColon(table.Load(id));
        if (!packText.empty()) texts_[static_cast<size_t>(text)] = std::move(packText);
    }
}

namespace {

// Which of a text's plural forms a count takes: English one and other; Russian one, few and many.
size_t PluralForm(EditorTexts::Language language, uint64_t n) {
    if (language == EditorTexts::Language::English) return n == 1 ? 0 : 1;
    if (n % 10 == 1 && n % 100 != 11) return 0;
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return 1;
    return 2;
}

}  // namespace

std::u16string EditorTexts::Count(Text text, uint64_t count, std::initializer_list<std::u16string> arguments) const {
    std::u16string_view forms = (*this)(text);
    for (size_t form = PluralForm(language_, count); form > 0; --form) {
        const size_t bar = forms.find(u'|');
        if (bar == std::u16string_view::npos) break;
        forms.remove_prefix(bar + 1);
    }
    std::u16string chosen(forms.substr(0, forms.find(u'|')));
    const std::u16string number = IntToText(static_cast<long long>(count));
    for (size_t at = chosen.find(u"%1"); at != std::u16string::npos; at = chosen.find(u"%1", at + number.size()))
        chosen.replace(at, 2, number);
    int n = 2;
    for (const std::u16string& argument : arguments) {
        const std::u16string placeholder = u"%" + IntToText(n++);
        if (const size_t at = chosen.find(placeholder); at != std::u16string::npos)
            chosen.replace(at, placeholder.size(), argument);
    }
    return chosen;
}

EditorTexts EditorTexts::ForLocale() {
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    const std::string locale = MessagesLocale({variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")});
    return EditorTexts(PrimaryLanguageOfLocale(locale) == kLangRussian ? Language::Russian : Language::English);
}

std::u16string EditorTexts::Format(Text text, std::initializer_list<std::u16string> arguments) const {
    std::u16string result = (*this)(text);
    int number = 1;
    for (const std::u16string& argument : arguments) {
        const std::u16string placeholder = u"%" + IntToText(number++);
        if (const size_t at = result.find(placeholder); at != std::u16string::npos)
            result.replace(at, placeholder.size(), argument);
    }
    return result;
}

}  // namespace qrv::editor
