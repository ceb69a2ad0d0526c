/*
 * Supplies the editor's interface strings in English or Russian, with a handful overridden by the
 * trainer's own language pack. A constant table pairs each Text id with both wordings. The
 * constructor copies one side of every pair into an array indexed by the id, so operator() is a
 * plain array access. ForProgramFolder reads the trainer's language setting and loads that
 * language's pack if one is found. It lets the pack decide the language, and only then copies in
 * the pack's wording for the column headings. Format fills the numbered placeholders of a
 * looked-up text with arguments.
 */
#include "editor/editor_texts.h"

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

// Both wordings of one text. The constructor picks one side by language and files it under id, so
// the table's order need not follow the enum's: EditCell and SourceColumn stand in swapped order
// here.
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
    {Text::Imported, u"Imported %1 entries; %2 empty rows skipped, %3 line breaks in cells replaced by spaces.",
     u"Импортировано записей: %1; пропущено пустых строк: %2; переводов строки в ячейках заменено пробелами: %3."},
    {Text::NothingToImport, u"%1 holds no rows to import.", u"В %1 нет строк для импорта."},
    {Text::NotUtf8Text, u"%1 is not text in UTF-8 (it is a binary file, or text saved as UTF-16): nothing was "
                        u"imported. Save it as CSV in UTF-8 and import it again.",
     u"%1 не является текстом в кодировке UTF-8 (это двоичный файл или текст в UTF-16): ничего не "
     u"импортировано. Сохраните его как CSV в UTF-8 и повторите импорт."},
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
    {Text::ImportedLeftOut, u"Imported %1 entries; %2 without a word or a translation left out.",
     u"Импортировано записей: %1; пропущено записей без слова или перевода: %2."},
    {Text::OtherTypeNotes, u"%1 notes of other note types were left out.",
     u"Заметки других типов (%1) пропущены."},
    {Text::AskWriteParts, u"%1 holds %2 entries, but the trainer uses only 300 of a base. Write them as %3 bases "
                          u"of at most 300 entries each, named like \"%4 1.qrv\"?",
     u"В %1 записей: %2, а тренажёр использует только 300 записей базы. Записать их в базы (%3) не более чем по "
     u"300 записей, с именами вида «%4 1.qrv»?"},
    {Text::WriteParts, u"Write the parts", u"Записать части"},
    {Text::PartsWritten, u"Written: %1", u"Записано: %1"},
    {Text::UnknownExportFormat, u"%1 names no format the editor writes: name it .kvtml, .txt or .csv.",
     u"%1: неизвестный формат; выберите расширение .kvtml, .txt или .csv."},
    {Text::Field, u"%1: %2", u"%1: %2"},
    {Text::PronunciationOf, u"%1 (pronunciation)", u"%1 (произношение)"},
    {Text::CommentOf, u"%1 (comment)", u"%1 (комментарий)"},
};
// clang-format on

// Texts both programs show: the pack's wording wins, without the label's colon.
constexpr std::pair<Text, uint32_t> kPackTexts[] = {
    {Text::ColumnWord, 5}, {Text::ColumnTranslation, 7}, {Text::ColumnTranscription, 8}};

// Strips every trailing colon and space, so a pack label such as "Word: " becomes the heading
// "Word". A text made only of these characters comes back empty, which TakePackTexts treats as no
// text at all.
std::u16string WithoutLabelColon(std::u16string text) {
    while (!text.empty() && (text.back() == u':' || text.back() == u' ')) text.pop_back();
    return text;
}

}  // namespace

// A texts_ slot whose Text has no pair in kTexts stays an empty string, since only ids named in
// the table are written.
EditorTexts::EditorTexts(Language language) : language_(language) {
    // The index comes from the pair's id, not its position in kTexts. Any language value other
    // than Russian selects the English wording.
    for (const TextPair& pair : kTexts)
        texts_[static_cast<size_t>(pair.id)] = language == Language::Russian ? pair.russian : pair.english;
}

// The editor's own texts follow the language the pack speaks, as the bundled plug-ins' texts do.
EditorTexts::Language EditorTexts::LanguageOf(const std::string& name, const std::optional<StringTable>& pack) {
    // The pack, when there is one, is passed by pointer so SpokenLanguage can see it; a missing
    // pack becomes nullptr. Only a result equal to kLangRussian selects Russian, and every other
    // spoken language falls back to English.
    const bool russian = SpokenLanguage(FromStore(name), pack ? &*pack : nullptr) == kLangRussian;
    return russian ? Language::Russian : Language::English;
}

// Each step here may come up empty without failing, and the result then uses the built-in English
// or Russian table alone.
EditorTexts EditorTexts::ForProgramFolder(const std::filesystem::path& programFolder) {
    const IniFile settings(programFolder / kSettingsFile);
    // A settings file without the key yields "Russian". That name is then used both to find the
    // pack and to decide the language.
    const std::string language = settings.ReadString(keys::kConfig, keys::kLanguage, "Russian");
    const std::filesystem::path file = FindPackFile(programFolder / kLangsFolder, FromStore(language));
    // An empty path from FindPackFile is taken as no pack, so FromFile is not called. FromFile's
    // own optional result covers a pack file it gives no table for.
    const std::optional<StringTable> pack = file.empty() ? std::nullopt : StringTable::FromFile(file);
    // The language is settled from the name and the pack before any pack text is copied in. The
    // constructor fills every slot and would overwrite what TakePackTexts put there.
    EditorTexts texts(LanguageOf(language, pack));
    // Without a pack the column headings keep the editor's own wording.
    if (pack) texts.TakePackTexts(*pack);
    return texts;
}

// Each listed Text takes the pack's string of the paired id, with the label colon removed. An
// empty result leaves the built-in wording, so a pack missing an id, or holding only a colon
// there, changes nothing. Example: a pack string "Translation:" for id 7 makes the
// ColumnTranslation heading "Translation".
void EditorTexts::TakePackTexts(const StringTable& table) {
    for (auto [text, id] : kPackTexts) {
        std::u16string packText = WithoutLabelColon(table.Load(id));
        if (!packText.empty()) texts_[static_cast<size_t>(text)] = std::move(packText);
    }
}

// Replaces the first occurrence of %1 with the first argument, %2 with the second, and so on. An
// argument whose placeholder the text lacks is dropped, and a placeholder without an argument
// stays in the text. Example: EntryOfCount with {"4", "12"} gives "Entry 4 of 12" in English and
// "Запись 4 из 12" in Russian.
std::u16string EditorTexts::Format(Text text, std::initializer_list<std::u16string> arguments) const {
    // Starts from a copy of the looked-up text, so formatting never changes the stored string.
    std::u16string result = (*this)(text);
    int number = 1;
    for (const std::u16string& argument : arguments) {
        // Placeholders are numbered from 1 in argument order, so the third argument looks for
        // "%3".
        const std::u16string placeholder = u"%" + IntToText(number++);
        if (const size_t at = result.find(placeholder); at != std::u16string::npos)
            result.replace(at, placeholder.size(), argument);
    }
    return result;
}

}  // namespace qrv::editor
