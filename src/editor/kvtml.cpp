/*
 * Reads KVTML 1 and 2 vocabulary lists into a SourceTable through libxml2's SAX2 callbacks, and
 * writes entries back as KVTML 2. ReadKvtml checks the size and, for UTF-8, the bytes; then Parse
 * runs the parser with callbacks that share one Reader. Element starts and ends track depth and
 * xml:space, and they begin and close the capture of one cell's text; character callbacks append
 * to that cell. At the end of each entry its cells are moved into the v1 or v2 table. A DOCTYPE
 * naming another DTD, or any entity, stops the parse. Afterwards the columns are laid out as every
 * language's text, then every pronunciation, then every comment.
 */
#include "editor/kvtml.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>

#include "editor/cell_text.h"
#include "editor/one_line.h"
#include "platform/text.h"

namespace qrv::editor {

namespace {

// Far beyond any word list. libxml2's own limits on a text or an attribute are lifted (XML_PARSE_HUGE): a
// long cell is the import's to count and leave out, not a reason to call the file broken.
constexpr size_t kMaxXmlBytes = 64u << 20;
// Identifiers beyond this are not read, and a KVTML 1 row holds room for exactly this many sides
// per part.
constexpr size_t kMaxLanguages = 64;
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The DTDs KDE's files name; they are never read.
constexpr std::string_view kKvtmlDtds[] = {"kvtml2.dtd", "kvoctrain.dtd", "kvtml.dtd"};

// A Part's value picks its block of cells (part * languages + language) and its bit in
// capturedParts: Text 1, Pronunciation 2, Comment 4.
enum class Part { Text = 0, Pronunciation = 1, Comment = 2 };

// `id` comes from the identifier's attribute; `name` and `locale` come from its child elements.
struct Language {
    std::string id;
    std::u16string name, locale;
};

// One entry's cells while it is read: per language its text, pronunciation and comment, and the sounds of
// its text.
struct EntryCells {
    std::vector<std::string> cells;  // language * 3 + part
    // Each sound is paired with its language's index, which is also its text column.
    std::vector<std::pair<size_t, std::string>> sounds;
    // Sizes the cells for the languages known now, with every cell empty.
    void Clear(size_t languages) {
        cells.assign(languages * 3, {});
        sounds.clear();
    }
};

// Everything the SAX callbacks keep between calls.
struct Reader {
    std::string refusal;  // set once: an outside DTD, entities
    // Only the first refusal is kept; later ones do not replace it.
    std::optional<ReadProblem> refused;
    bool rootSeen = false, notKvtml = false;
    int depth = 0;
    // Starts with one 0, so blanks are squeezed outside any marked element. Each start pushes the
    // stated or inherited value, and each end pops it.
    std::vector<char> preserve{0};  // xml:space="preserve" in effect, per depth
    // KVTML 2
    bool version2 = false;
    int identifiersDone = 0;  // 0 none yet, 1 inside the first, 2 past it
    std::vector<Language> languages;
    std::map<std::string, size_t> indexOfId;
    bool unknownIdLaterDefined = false;
    // Ids of translations, seen before the identifiers were done, that named no known language. If
    // any of them is defined later, ReadKvtml reads the file again.
    std::vector<std::string> unknownIds;
    // Same steps as identifiersDone (0, 1, 2), for the first <entries>.
    int entriesDone = 0;
    // The language of the open translation; empty when its id is unknown, and then its parts are
    // dropped.
    std::optional<size_t> translationLanguage;
    // For an identifier, name is bit 1 and locale is bit 2; for a translation, the Part bits. A
    // second element of the same kind is ignored.
    unsigned capturedParts = 0;  // of the translation, or of the identifier
    // KVTML 1
    size_t sides = 0;  // the <o> and <t> of the current <e> so far
    // Per side position, the first non-empty l attribute seen at that position.
    std::vector<std::u16string> v1Names;
    // What is being read
    std::string* capture = nullptr;
    // The depth of the capturing element: only its own end closes the capture.
    int captureDepth = 0;
    // A sound's text goes to `sound` and then into entry.sounds, not into a cell.
    bool captureIsSound = false;
    std::string sound, identifierText;
    EntryCells entry;
    bool inEntry = false;
    // Rows per version. v1 rows keep kMaxLanguages columns per part until Version1Table compacts
    // them.
    SourceTable v1, v2;
};

// Parse sets the parser's _private to its Reader before parsing.
Reader& ReaderOf(void* context) {
    return *static_cast<Reader*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// Stops the parser at once; if several problems occur, only the first is kept.
void Refuse(void* context, ReadProblem problem) {
    Reader& reader = ReaderOf(context);
    if (!reader.refused) reader.refused = problem;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

// A bare name or a path ending in "/" plus the name matches; "mykvtml2.dtd" does not.
bool NamesKvtmlDtd(const xmlChar* systemId) {
    const std::string_view id(reinterpret_cast<const char*>(systemId));
    return std::any_of(std::begin(kKvtmlDtds), std::end(kKvtmlDtds),
                       [&](std::string_view dtd) { return id == dtd || id.ends_with("/" + std::string(dtd)); });
}

// The DOCTYPE: its DTD is never loaded, and only KVTML's own may be named.
void OnDoctype(void* context, const xmlChar*, const xmlChar*, const xmlChar* systemId) {
    // A DOCTYPE with no system id passes.
    if (systemId && !NamesKvtmlDtd(systemId)) Refuse(context, ReadProblem::OutsideDtd);
}

// Any entity declaration refuses the file, even one never used.
void OnEntityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    Refuse(context, ReadProblem::Entities);
}

void OnUnparsedEntity(void* context, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
    Refuse(context, ReadProblem::Entities);
}

// References to entities are refused as well, so no entity's text reaches a cell.
void OnEntityReference(void* context, const xmlChar*) {
    Refuse(context, ReadProblem::Entities);
}

std::string_view Name(const xmlChar* name) {
    return reinterpret_cast<const char*>(name);
}

// The attribute's value, from SAX2's five pointers per attribute.
std::optional<std::string_view> Attribute(int count, const xmlChar** attributes, std::string_view name,
                                          std::string_view prefix = {}) {
    // SAX2 gives five pointers per attribute: local name, prefix, URI, value start and value end.
    // The value is not NUL-terminated, so its length is end minus start.
    for (int i = 0; i < count; ++i) {
        const xmlChar** attribute = attributes + 5 * i;
        const std::string_view attributePrefix = attribute[1] ? Name(attribute[1]) : std::string_view();
        // The prefix must match as well: "space" with prefix "xml" finds xml:space, and an
        // unprefixed space attribute does not.
        if (Name(attribute[0]) == name && attributePrefix == prefix)
            return std::string_view(reinterpret_cast<const char*>(attribute[3]),
                                    static_cast<size_t>(attribute[4] - attribute[3]));
    }
    return std::nullopt;
}

// Outside xml:space="preserve" the text goes through SqueezedBlanks.
std::string Cell(std::string_view text, bool preserve) {
    return preserve ? std::string(text) : SqueezedBlanks(text);
}

// The target is cleared so each capture starts empty.
void StartCapture(Reader& reader, std::string* into) {
    into->clear();
    reader.capture = into;
    reader.captureDepth = reader.depth;
}

// Every cell is added, empty ones too, in column order; then each sound is added to its language's
// text column.
void EndEntry(Reader& reader, SourceTable& table) {
    table.StartRow();
    for (size_t column = 0; column < reader.entry.cells.size(); ++column)
        table.AddCell(column, reader.entry.cells[column]);
    for (const auto& [column, name] : reader.entry.sounds) table.AddSound(column, name);
    reader.inEntry = false;
}

// <kvtml><identifiers><identifier id=".."><name>..</name><locale>..</locale></identifier></identifiers>
// <entries><entry><translation id=".."><text>..</text><pronunciation>..</pronunciation><comment>..</comment>
// <soundfile>..</soundfile></translation></entry></entries></kvtml>
void StartVersion2(Reader& reader, std::string_view name, int count, const xmlChar** attributes) {
    // The depth counts the root as 1, its children as 2, and so on.
    const int depth = reader.depth;
    // Only the first <identifiers> and <entries> blocks are read; once a step reaches 2 it never
    // returns to 1.
    if (depth == 2 && name == "identifiers" && reader.identifiersDone == 0) reader.identifiersDone = 1;
    if (depth == 2 && name == "entries" && reader.entriesDone == 0) reader.entriesDone = 1;
    // Either element marks version 2, which turns off KVTML 1 handling for the rest of the parse.
    if (depth == 2 && (name == "identifiers" || name == "entries")) reader.version2 = true;
    if (reader.identifiersDone == 1 && depth == 3 && name == "identifier" && reader.languages.size() < kMaxLanguages) {
        reader.languages.push_back({std::string(Attribute(count, attributes, "id").value_or("")), {}, {}});
        // emplace keeps the first index when an id repeats.
        reader.indexOfId.emplace(reader.languages.back().id, reader.languages.size() - 1);
        reader.capturedParts = 0;
    }
    // An entry's cells cover only the languages known when it starts.
    if (reader.entriesDone == 1 && depth == 3 && name == "entry") {
        reader.entry.Clear(reader.languages.size());
        reader.inEntry = true;
    }
    if (reader.inEntry && depth == 4 && name == "translation") {
        const std::string id(Attribute(count, attributes, "id").value_or(""));
        const auto language = reader.indexOfId.find(id);
        reader.translationLanguage.reset();
        // A known id whose index lies beyond this entry's cells was defined after the entry began,
        // so it counts as unknown. Unknown ids are kept only while the identifiers might still
        // define them.
        if (language != reader.indexOfId.end() && language->second < reader.entry.cells.size() / 3)
            reader.translationLanguage = language->second;
        else if (reader.identifiersDone != 2)
            reader.unknownIds.push_back(id);
        reader.capturedParts = 0;
    }
}

void CaptureVersion2(Reader& reader, std::string_view name) {
    const int depth = reader.depth;
    // Only the first <name> and the first <locale> of an identifier are captured; other children
    // are ignored.
    if (reader.identifiersDone == 1 && depth == 4 && !reader.languages.empty()) {
        const unsigned bit = name == "name" ? 1 : name == "locale" ? 2 : 0;
        if (bit == 0 || (reader.capturedParts & bit)) return;
        reader.capturedParts |= bit;
        StartCapture(reader, &reader.identifierText);
        return;
    }
    // Parts are read only at depth 5, inside a translation of a known language.
    if (!reader.inEntry || depth != 5 || !reader.translationLanguage) return;
    // Sounds set no bit, so every sound element adds one.
    if (name == "soundfile" || name == "sound") {
        reader.captureIsSound = true;
        StartCapture(reader, &reader.sound);
        return;
    }
    const std::optional<Part> part = name == "text"            ? std::optional(Part::Text)
                                     : name == "pronunciation" ? std::optional(Part::Pronunciation)
                                     : name == "comment"       ? std::optional(Part::Comment)
                                                               : std::nullopt;
    const unsigned bit = part ? 1u << static_cast<unsigned>(*part) : 0;
    if (!part || (reader.capturedParts & bit)) return;
    reader.capturedParts |= bit;
    const size_t languages = reader.entry.cells.size() / 3;
    // For example, with 3 languages, the comment (2) of language 1 goes to cell 2 * 3 + 1 = 7.
    StartCapture(reader, &reader.entry.cells[static_cast<size_t>(*part) * languages + *reader.translationLanguage]);
}

void EndCaptureVersion2(Reader& reader, std::string_view name) {
    if (reader.captureIsSound) {
        // A sound element with no text adds no sound.
        const std::string sound = SqueezedBlanks(reader.sound);
        if (!sound.empty()) reader.entry.sounds.emplace_back(*reader.translationLanguage, sound);
        reader.captureIsSound = false;
        return;
    }
    *reader.capture = Cell(*reader.capture, reader.preserve.back());
    // Stores the identifier's name or locale as UTF-16, after the same blank handling as a cell.
    if (reader.identifiersDone == 1 && reader.depth == 4) {
        Language& language = reader.languages.back();
        (name == "name" ? language.name : language.locale) = FromStore(*reader.capture);
    }
}

// <kvtml><e><o l="en" p="pronunciation" r="remark">..</o><t l="de">..</t>...</e></kvtml>
void StartVersion1(Reader& reader, std::string_view name, int count, const xmlChar** attributes) {
    // Each <e> gets room for 64 sides, because their count is known only at its end.
    if (reader.depth == 2 && name == "e") {
        reader.entry.Clear(kMaxLanguages);
        reader.inEntry = true;
        reader.sides = 0;
        return;
    }
    // Sides beyond the 64th are ignored.
    if (!reader.inEntry || reader.depth != 3 || (name != "o" && name != "t") || reader.sides >= kMaxLanguages) return;
    // The nth <o> or <t> of an entry is language n, whatever its l says.
    const size_t language = reader.sides++;
    if (reader.v1Names.size() <= language) reader.v1Names.emplace_back();
    // A column is named by the first entry whose side n has a non-empty l.
    if (reader.v1Names[language].empty())
        reader.v1Names[language] = FromStore(Attribute(count, attributes, "l").value_or(""));
    const bool preserve = reader.preserve.back();
    // The p and r attributes become the pronunciation and the comment, squeezed unless this
    // element preserves blanks.
    reader.entry.cells[kMaxLanguages + language] = Cell(Attribute(count, attributes, "p").value_or(""), preserve);
    reader.entry.cells[2 * kMaxLanguages + language] = Cell(Attribute(count, attributes, "r").value_or(""), preserve);
    StartCapture(reader, &reader.entry.cells[language]);
}

void OnStartElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**,
                    int count, int, const xmlChar** attributes) {
    Reader& reader = ReaderOf(context);
    ++reader.depth;
    // The value is pushed before the element is handled, so its own xml:space governs its
    // attributes and its text.
    const std::string_view space = Attribute(count, attributes, "space", "xml").value_or("");
    reader.preserve.push_back(space == "preserve" ? 1 : space == "default" ? 0 : reader.preserve.back());
    const std::string_view name = Name(localName);
    // A root other than kvtml stops the parser, and Parse then reports NotKvtml.
    if (reader.depth == 1) {
        reader.rootSeen = true;
        if (name != "kvtml") {
            reader.notKvtml = true;
            xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
        }
        return;
    }
    if (reader.capture) return;  // inside a cell: its markup is part of its text
    // Version 2 handling runs first: if this element sets version2, KVTML 1 handling is already
    // skipped for it.
    StartVersion2(reader, name, count, attributes);
    CaptureVersion2(reader, name);
    if (!reader.version2) StartVersion1(reader, name, count, attributes);
}

void OnEndElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*) {
    Reader& reader = ReaderOf(context);
    const std::string_view name = Name(localName);
    // Ends of elements nested inside a cell are deeper than captureDepth and leave the capture
    // open.
    if (reader.capture && reader.depth == reader.captureDepth) {
        if (reader.version2)
            EndCaptureVersion2(reader, name);
        else
            *reader.capture = Cell(*reader.capture, reader.preserve.back());
        reader.capture = nullptr;
    }
    // Structural ends are not acted on while a cell is open.
    if (!reader.capture) {
        if (reader.depth == 2 && name == "identifiers" && reader.identifiersDone == 1) reader.identifiersDone = 2;
        if (reader.depth == 2 && name == "entries" && reader.entriesDone == 1) reader.entriesDone = 2;
        // KVTML 2 entries end at depth 3, and KVTML 1 <e> elements end at depth 2.
        if (reader.inEntry && reader.version2 && reader.depth == 3 && name == "entry") EndEntry(reader, reader.v2);
        if (reader.inEntry && !reader.version2 && reader.depth == 2 && name == "e") EndEntry(reader, reader.v1);
        if (reader.depth == 4 && name == "translation") reader.translationLanguage.reset();
    }
    reader.preserve.pop_back();
    --reader.depth;
}

// Text, CDATA and ignorable whitespace all arrive here; outside a capture they are dropped.
void OnCharacters(void* context, const xmlChar* text, int length) {
    Reader& reader = ReaderOf(context);
    if (reader.capture) reader.capture->append(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}

void IgnoreMessage(void*, const char*, ...) {}

void IgnoreError(void*, xmlErrorPtr) {}

// libxml2 prints some problems (a failed character conversion) on standard error whatever the parser's
// options say; the user hears of a broken file in the one line the importer gives.
void SilenceLibxml2() {
    // Both the generic and the structured error handlers are replaced process-wide, before every
    // parse.
    xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
    xmlSetStructuredErrorFunc(nullptr, IgnoreError);
}

// The encoding the XML declaration names, lower case; empty when it names none.
std::string DeclaredEncoding(std::string_view bytes) {
    if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
    // The declaration runs up to the first "?>", or to the end when there is none.
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const size_t key = declaration.find("encoding");
    if (!declaration.starts_with("<?xml") || key == std::string_view::npos) return {};
    const size_t open = declaration.find_first_of("\"'", key);
    if (open == std::string_view::npos) return {};
    const size_t close = declaration.find(declaration[open], open + 1);
    // An unclosed quote gives an empty name; encoding='ISO-8859-1' gives "iso-8859-1".
    std::string name(declaration.substr(open + 1, close == std::string_view::npos ? 0 : close - open - 1));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The memset leaves every other callback null, so libxml2 calls none of them; XML_SAX2_MAGIC
// selects the namespace-aware startElementNs and endElementNs.
xmlSAXHandler Handlers() {
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.internalSubset = OnDoctype;
    sax.entityDecl = OnEntityDeclaration;
    sax.unparsedEntityDecl = OnUnparsedEntity;
    sax.reference = OnEntityReference;
    sax.startElementNs = OnStartElement;
    sax.endElementNs = OnEndElement;
    sax.characters = OnCharacters;
    sax.cdataBlock = OnCharacters;
    sax.ignorableWhitespace = OnCharacters;
    sax.serror = IgnoreError;
    return sax;
}

ReadFailure ParseFailure(const xmlError& error, const std::string& encoding) {
    if (error.code == XML_ERR_UNSUPPORTED_ENCODING) return {ReadProblem::UnknownEncoding, encoding};
    // Encoding errors become NotInEncoding with their line, at least 1.
    if (error.domain == XML_FROM_I18N || error.code == XML_ERR_INVALID_ENCODING || error.code == XML_I18N_CONV_FAILED)
        return {ReadProblem::NotInEncoding, encoding, static_cast<uint64_t>(std::max(error.line, 1))};
    // libxml2 spreads some messages over lines ("...encoding !\nBytes: 0xF6"); the user gets one.
    return {ReadProblem::NotWellFormed, OneLine(error.message ? error.message : "not well-formed", 160),
            static_cast<uint64_t>(std::max(error.line, 1))};
}

// One pass of the parser over the document; the reader may know the languages before it starts.
ReadFailure Parse(std::string_view bytes, const std::string& encoding, Reader& reader) {
    SilenceLibxml2();
    // The int cast holds because ReadKvtml refuses anything over 64 MiB before calling.
    xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
    if (!parser) return {ReadProblem::NotWellFormed, "cannot be read as XML", 1};
    // No XML_PARSE_NOENT or XML_PARSE_DTDLOAD: entities stay unexpanded and no DTD is fetched.
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
    *parser->sax = Handlers();
    // The callbacks find this Reader through ReaderOf.
    parser->_private = &reader;
    parser->replaceEntities = 0;
    xmlParseDocument(parser);
    // libxml2 makes a document for what an internal subset declares, even with these callbacks.
    if (parser->myDoc) xmlFreeDoc(parser->myDoc);
    parser->myDoc = nullptr;
    ReadFailure failure;
    // The order matters. A refusal or a wrong root stops the parser early, which libxml2 also
    // reports as not well-formed, so those two are checked first. The root check after that
    // applies only when no error was raised and no element was seen.
    if (reader.refused)
        failure.problem = *reader.refused;
    else if (reader.notKvtml)
        failure.problem = ReadProblem::NotKvtml;
    else if (!parser->wellFormed)
        failure = ParseFailure(parser->lastError, encoding);
    else if (!reader.rootSeen)
        failure.problem = ReadProblem::NotKvtml;
    xmlFreeParserCtxt(parser);
    return failure;
}

// Columns go language texts, then pronunciations, then comments. For "English" and "German": 0 and
// 1 are texts, 2 and 3 are "English pronunciation" and "German pronunciation", and 4 and 5 are
// comments; transcriptionOf maps 0 to 2 and 1 to 3. The mapping takes 0, n and 1, or 0, 1 and 2
// (the only comment) when there is one language.
SourceTable Columns(std::vector<SourceColumn> names, SourceTable table) {
    const size_t count = names.size();
    table.columns = std::move(names);
    for (const auto part : {SourceColumn::Part::Pronunciation, SourceColumn::Part::Comment})
        for (size_t language = 0; language < count; ++language) {
            const std::u16string& name = table.columns[language].name;
            const std::u16string suffix = part == SourceColumn::Part::Pronunciation ? u" pronunciation" : u" comment";
            table.columns.push_back({name.empty() ? u"" : name + suffix, {}, part, static_cast<int>(language)});
        }
    table.transcriptionOf.assign(table.columns.size(), -1);
    for (size_t language = 0; language < count; ++language)
        table.transcriptionOf[language] = static_cast<int>(count + language);
    const int n = static_cast<int>(count);
    table.mapping = count >= 2 ? ColumnMapping{{0, n, 1}} : ColumnMapping{{0, n, 2 * n}};
    return table;
}

// KVTML 1 rows were read with room for every language; the columns are those the list has.
SourceTable Version1Table(Reader& reader) {
    std::vector<SourceColumn> names;
    for (std::u16string& name : reader.v1Names) names.push_back({name, name});
    // A list with no sides at all still gets one unnamed column.
    if (names.empty()) names.push_back({});
    const size_t count = names.size();
    SourceTable compact;
    for (size_t row = 0; row < reader.v1.RowCount(); ++row) {
        compact.StartRow();
        for (size_t part = 0; part < 3; ++part)
            for (size_t language = 0; language < count; ++language)
                compact.AddCell(part * count + language, reader.v1.Cell(row, part * kMaxLanguages + language));
    }
    return Columns(std::move(names), std::move(compact));
}

SourceTable Version2Table(Reader& reader) {
    std::vector<SourceColumn> names;
    for (Language& language : reader.languages)
        names.push_back({language.name.empty() ? language.locale : language.name, language.locale});
    // v2 rows are already laid out as part * languages + language, so they move over unchanged.
    return Columns(std::move(names), std::move(reader.v2));
}

bool NamesUtf8(const std::string& encoding) {
    // A file that declares no encoding is taken as UTF-8.
    return encoding.empty() || encoding == "utf-8" || encoding == "utf8";
}

// The text is escaped after conversion to UTF-8. A carriage return written as a reference survives
// the line-end normalisation XML readers apply, and a tab is kept as a reference too.
std::string Escaped(std::u16string_view text) {
    std::string out;
    for (char c : ToStore(text)) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '\t')
            out += "&#9;";
        else if (c == '\r')
            out += "&#13;";
        else
            out += c;
    }
    return out;
}

// XML 1.0 cannot hold the other control characters, U+FFFE and U+FFFF, even as references.
bool FitsInXml(std::u16string_view text) {
    return std::none_of(text.begin(), text.end(), [](char16_t c) {
        return (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0xFFFE || c == 0xFFFF;
    });
}

// Blanks kept as the base has them: the reader squeezes those of lists written without this mark.
std::string Element(const char* name, std::u16string_view text) {
    return std::string("<") + name + " xml:space=\"preserve\">" + Escaped(text) + "</" + name + ">";
}

}  // namespace

// Only the start is checked: an optional BOM, blanks, then one of three openings. A file of only
// blanks is not XML.
bool LooksLikeXml(std::string_view bytes) {
    if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
    const size_t start = bytes.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return false;
    bytes.remove_prefix(start);
    return bytes.starts_with("<?xml") || bytes.starts_with("<!DOCTYPE") || bytes.starts_with("<kvtml");
}

SourceTable ReadKvtml(std::string_view bytes) {
    SourceTable table;
    // The limit is reported in MiB: 64.
    if (bytes.size() > kMaxXmlBytes) {
        table.failure = {ReadProblem::TooLarge, {}, kMaxXmlBytes >> 20};
        return table;
    }
    const std::string encoding = DeclaredEncoding(bytes);
    // A file that declares another encoding is left to libxml2's conversion; an encoding libxml2
    // lacks ends as UnknownEncoding.
    if (NamesUtf8(encoding))
        if (const size_t line = FirstLineNotUtf8(bytes)) {
            table.failure = {ReadProblem::InvalidUtf8, {}, line};
            return table;
        }
    Reader reader;
    if (ReadFailure failure = Parse(bytes, encoding, reader)) {
        table.failure = std::move(failure);
        return table;
    }
    // KVTML 1 has no identifiers; its columns are named from the l attributes.
    if (!reader.version2) return Version1Table(reader);
    if (reader.languages.empty()) {
        table.failure.problem = ReadProblem::NoLanguages;
        return table;
    }
    // A list naming its languages after its entries is read again, knowing them.
    const bool laterDefined = std::any_of(reader.unknownIds.begin(), reader.unknownIds.end(),
                                          [&](const std::string& id) { return reader.indexOfId.count(id) > 0; });
    // The second pass knows every language from the start. With identifiersDone set to 2, the
    // identifiers are not read again. Its failure is not checked, because the first pass over the
    // same bytes had none.
    if (laterDefined) {
        Reader again;
        again.languages = reader.languages;
        again.indexOfId = reader.indexOfId;
        again.identifiersDone = 2;
        Parse(bytes, encoding, again);
        return Version2Table(again);
    }
    return Version2Table(reader);
}

// Writes two languages, Word (id 0) and Translation (id 1), with the transcription as the
// pronunciation of language 0; one lesson lists every entry written.
Exported FormatKvtml(const std::vector<Entry>& entries, std::u16string_view title) {
    Exported xml{
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
        "<kvtml version=\"2.0\">\n"
        "  <information>\n"
        "    <generator>Quorvel base editor</generator>\n"
        "    " +
        Element("title", FitsInXml(title) ? title : u"") +
        "\n"
        "  </information>\n"
        "  <identifiers>\n"};
    const char16_t* names[] = {u"Word", u"Translation"};
    for (int id = 0; id < 2; ++id)
        xml.bytes += "    <identifier id=\"" + std::to_string(id) + "\">\n      " + Element("name", names[id]) +
                     "\n      " + Element("locale", names[id]) + "\n    </identifier>\n";
    xml.bytes += "  </identifiers>\n  <entries>\n";
    std::string lesson;
    int id = 0;
    for (const Entry& entry : entries) {
        // Empty entries are skipped without being counted; entries with a cell XML cannot hold are
        // counted in `refused`.
        if (entry.IsEmpty()) continue;
        if (!std::all_of(entry.cells.begin(), entry.cells.end(), FitsInXml)) {
            ++xml.refused;
            continue;
        }
        // Ids count only the entries written, so they run from 0 without gaps.
        const std::string number = std::to_string(id++);
        xml.bytes += "    <entry id=\"" + number + "\">\n      <translation id=\"0\">\n        " +
                     Element("text", entry.Cell(Column::Word)) + "\n";
        // A pronunciation element is written only when the transcription has text.
        if (!entry.Cell(Column::Transcription).empty())
            xml.bytes += "        " + Element("pronunciation", entry.Cell(Column::Transcription)) + "\n";
        xml.bytes += "      </translation>\n      <translation id=\"1\">\n        " +
                     Element("text", entry.Cell(Column::Translation)) + "\n      </translation>\n    </entry>\n";
        lesson += "      <entry id=\"" + number + "\"/>\n";
    }
    // The title also names the lesson; a title XML cannot hold becomes empty in both places.
    xml.bytes += "  </entries>\n  <lessons>\n    <container>\n      " +
                 Element("name", FitsInXml(title) ? title : u"") + "\n      <inpractice>true</inpractice>\n" + lesson +
                 "    </container>\n  </lessons>\n</kvtml>\n";
    return xml;
}

}  // namespace qrv::editor
