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
#include <memory>

#include "editor/one_line.h"
#include "platform/text.h"

namespace qrv::editor {

namespace {

// Far beyond any word list, and within libxml2's own limits without XML_PARSE_HUGE.
constexpr size_t kMaxXmlBytes = 64u << 20;
constexpr int kMaxLanguages = 64;
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The DTDs KDE's files name; they are never read.
constexpr std::string_view kKvtmlDtds[] = {"kvtml2.dtd", "kvoctrain.dtd", "kvtml.dtd"};

struct ParseGuard {
    std::string refusal;
};

bool NamesKvtmlDtd(const xmlChar* systemId) {
    const std::string_view id(reinterpret_cast<const char*>(systemId));
    return std::any_of(std::begin(kKvtmlDtds), std::end(kKvtmlDtds),
                       [&](std::string_view dtd) { return id == dtd || id.ends_with("/" + std::string(dtd)); });
}

void Refuse(void* context, std::string refusal) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    auto* guard = static_cast<ParseGuard*>(parser->_private);
    if (guard->refusal.empty()) guard->refusal = std::move(refusal);
    xmlStopParser(parser);
}

// The DOCTYPE: its DTD is never loaded, and only KVTML's own may be named.
void OnDoctype(void* context, const xmlChar* name, const xmlChar* publicId, const xmlChar* systemId) {
    if (systemId && !NamesKvtmlDtd(systemId)) {
        Refuse(context, "it names an outside DTD, which is never read");
        return;
    }
    // Only records the declaration (nothing is loaded); what the internal subset holds is attached to it and
    // freed with the document.
    xmlSAX2InternalSubset(context, name, publicId, systemId);
}

void OnEntityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    Refuse(context, "it declares entities, which a word list never needs");
}

void OnUnparsedEntity(void* context, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
    Refuse(context, "it declares entities, which a word list never needs");
}

void OnEntityReference(void* context, const xmlChar*) {
    Refuse(context, "it refers to entities, which a word list never needs");
}

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using Document = std::unique_ptr<xmlDoc, DocumentFree>;

struct Parsed {
    Document document;
    std::string error;
};

std::string LastErrorLine(xmlParserCtxtPtr parser) {
    const xmlError* error = &parser->lastError;
    // libxml2 spreads some messages over lines ("...encoding !\nBytes: 0xF6"); the user gets one.
    const std::string message = OneLine(error->message ? error->message : "not well-formed");
    return "it is not well-formed XML (line " + std::to_string(error->line) + ": " + message + ")";
}

bool IsUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// The encoding the XML declaration names, lower case; empty when it names none.
std::string DeclaredEncoding(std::string_view bytes) {
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const size_t key = declaration.find("encoding");
    if (!declaration.starts_with("<?xml") || key == std::string_view::npos) return {};
    const size_t open = declaration.find_first_of("\"'", key);
    if (open == std::string_view::npos) return {};
    const size_t close = declaration.find(declaration[open], open + 1);
    std::string name(declaration.substr(open + 1, close == std::string_view::npos ? 0 : close - open - 1));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Some lists in KDE's collection say UTF-8 and hold Latin-1 (Swedish "björn" as one byte): read so, as
// KWordQuiz shows them, rather than refuse the whole list.
bool WrittenInLatin1(std::string_view bytes) {
    const std::string declared = DeclaredEncoding(bytes);
    return (declared.empty() || declared == "utf-8" || declared == "utf8") && !IsUtf8(bytes);
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string utf8;
    utf8.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

void IgnoreMessage(void*, const char*, ...) {}

void IgnoreError(void*, xmlErrorPtr) {}

// libxml2 prints some problems (a failed character conversion) on standard error whatever the parser's
// options say; the user hears of a broken file in the one line the importer gives.
void SilenceLibxml2() {
    xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
    xmlSetStructuredErrorFunc(nullptr, IgnoreError);
}

Parsed ParseSafely(std::string_view original) {
    SilenceLibxml2();
    Parsed parsed;
    const bool latin1 = WrittenInLatin1(original);
    const std::string transcoded = latin1 ? Latin1ToUtf8(original) : std::string();
    const std::string_view bytes = latin1 ? std::string_view(transcoded) : original;
    xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
    if (!parser) {
        parsed.error = "it cannot be read as XML";
        return parsed;
    }
    // No XML_PARSE_NOENT or XML_PARSE_DTDLOAD: entities stay unexpanded and no DTD is fetched.
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA |
                                  (latin1 ? XML_PARSE_IGNORE_ENC : 0));
    ParseGuard guard;
    parser->_private = &guard;
    parser->sax->internalSubset = OnDoctype;
    parser->sax->externalSubset = nullptr;
    parser->sax->entityDecl = OnEntityDeclaration;
    parser->sax->unparsedEntityDecl = OnUnparsedEntity;
    parser->sax->reference = OnEntityReference;
    parser->replaceEntities = 0;
    xmlParseDocument(parser);
    Document document(parser->myDoc);
    parser->myDoc = nullptr;
    if (!guard.refusal.empty())
        parsed.error = guard.refusal;
    else if (!parser->wellFormed || !document)
        parsed.error = LastErrorLine(parser);
    else
        parsed.document = std::move(document);
    xmlFreeParserCtxt(parser);
    return parsed;
}

bool Is(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

const xmlNode* Child(const xmlNode* parent, const char* name) {
    for (const xmlNode* child = parent->children; child; child = child->next)
        if (Is(child, name)) return child;
    return nullptr;
}

template <class Visit>
void ForEachChild(const xmlNode* parent, const char* name, Visit visit) {
    for (const xmlNode* child = parent->children; child; child = child->next)
        if (Is(child, name)) visit(child);
}

std::u16string TextOf(const xmlNode* node) {
    if (!node) return {};
    xmlChar* content = xmlNodeGetContent(node);
    std::u16string text = content ? FromStore(reinterpret_cast<const char*>(content)) : std::u16string();
    xmlFree(content);
    return text;
}

std::u16string Attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::u16string text = value ? FromStore(reinterpret_cast<const char*>(value)) : std::u16string();
    xmlFree(value);
    return text;
}

// Languages' texts, then their pronunciations, then their comments.
struct Languages {
    std::vector<SourceColumn> names;
    struct Cells {
        std::vector<std::u16string> text, pronunciation, comment;
    };
    std::vector<Cells> entries;
};

SourceTable TableOf(Languages languages) {
    SourceTable table;
    const size_t count = languages.names.size();
    table.columns = languages.names;
    for (const auto part : {SourceColumn::Part::Pronunciation, SourceColumn::Part::Comment})
        for (size_t language = 0; language < count; ++language) {
            const std::u16string& name = languages.names[language].name;
            const std::u16string suffix = part == SourceColumn::Part::Pronunciation ? u" pronunciation" : u" comment";
            table.columns.push_back({name.empty() ? u"" : name + suffix, {}, part, static_cast<int>(language)});
        }
    table.transcriptionOf.assign(table.columns.size(), -1);
    for (size_t language = 0; language < count; ++language)
        table.transcriptionOf[language] = static_cast<int>(count + language);
    const int n = static_cast<int>(count);
    table.mapping = count >= 2 ? ColumnMapping{{0, n, 1}} : ColumnMapping{{0, n, 2 * n}};
    for (Languages::Cells& cells : languages.entries) {
        cells.text.resize(count);
        cells.pronunciation.resize(count);
        cells.comment.resize(count);
        std::vector<std::u16string> row = std::move(cells.text);
        std::move(cells.pronunciation.begin(), cells.pronunciation.end(), std::back_inserter(row));
        std::move(cells.comment.begin(), cells.comment.end(), std::back_inserter(row));
        table.rows.push_back(std::move(row));
    }
    return table;
}

SourceTable ReadVersion2(const xmlNode* root) {
    Languages languages;
    std::map<std::u16string, size_t> indexOfId;
    if (const xmlNode* identifiers = Child(root, "identifiers"))
        ForEachChild(identifiers, "identifier", [&](const xmlNode* identifier) {
            if (languages.names.size() >= kMaxLanguages) return;
            indexOfId.emplace(Attribute(identifier, "id"), languages.names.size());
            const std::u16string locale = TextOf(Child(identifier, "locale"));
            const std::u16string name = TextOf(Child(identifier, "name"));
            languages.names.push_back({name.empty() ? locale : name, locale});
        });
    if (languages.names.empty()) {
        SourceTable table;
        table.error = "it is a KVTML file without languages";
        return table;
    }
    if (const xmlNode* entries = Child(root, "entries"))
        ForEachChild(entries, "entry", [&](const xmlNode* entry) {
            Languages::Cells cells;
            cells.text.resize(languages.names.size());
            cells.pronunciation.resize(languages.names.size());
            cells.comment.resize(languages.names.size());
            ForEachChild(entry, "translation", [&](const xmlNode* translation) {
                const auto language = indexOfId.find(Attribute(translation, "id"));
                if (language == indexOfId.end()) return;
                cells.text[language->second] = TextOf(Child(translation, "text"));
                cells.pronunciation[language->second] = TextOf(Child(translation, "pronunciation"));
                cells.comment[language->second] = TextOf(Child(translation, "comment"));
            });
            languages.entries.push_back(std::move(cells));
        });
    return TableOf(std::move(languages));
}

// <e><o l="en" p="pronunciation" r="remark">..</o><t l="de">..</t>...</e>
SourceTable ReadVersion1(const xmlNode* root) {
    Languages languages;
    ForEachChild(root, "e", [&](const xmlNode* entry) {
        Languages::Cells cells;
        size_t language = 0;
        for (const xmlNode* side = entry->children; side && language < kMaxLanguages; side = side->next) {
            if (!Is(side, "o") && !Is(side, "t")) continue;
            if (languages.names.size() <= language) languages.names.push_back({});
            SourceColumn& name = languages.names[language];
            if (name.name.empty()) name.name = name.alias = Attribute(side, "l");
            cells.text.push_back(TextOf(side));
            cells.pronunciation.push_back(Attribute(side, "p"));
            cells.comment.push_back(Attribute(side, "r"));
            ++language;
        }
        languages.entries.push_back(std::move(cells));
    });
    if (languages.names.empty()) languages.names.push_back({});
    return TableOf(std::move(languages));
}

std::string Escaped(std::u16string_view text) {
    std::string out;
    for (char c : ToStore(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '\t')
            out += "&#9;";
        else if (byte < 0x20)
            continue;  // XML 1.0 has no way to write the other control characters
        else
            out += c;
    }
    return out;
}

std::string Element(const char* name, std::u16string_view text) {
    return std::string("<") + name + ">" + Escaped(text) + "</" + name + ">";
}

}  // namespace

bool LooksLikeXml(std::string_view bytes) {
    if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
    const size_t start = bytes.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return false;
    bytes.remove_prefix(start);
    return bytes.starts_with("<?xml") || bytes.starts_with("<!DOCTYPE") || bytes.starts_with("<kvtml");
}

SourceTable ReadKvtml(std::string_view bytes) {
    SourceTable table;
    if (bytes.size() > kMaxXmlBytes) {
        table.error = "it is too large for a word list";
        return table;
    }
    Parsed parsed = ParseSafely(bytes);
    if (!parsed.error.empty()) {
        table.error = parsed.error;
        return table;
    }
    const xmlNode* root = xmlDocGetRootElement(parsed.document.get());
    if (!root || !Is(root, "kvtml")) {
        table.error = "it is XML, but not a KVTML word list";
        return table;
    }
    const bool version2 = Child(root, "identifiers") || Child(root, "entries");
    return version2 ? ReadVersion2(root) : ReadVersion1(root);
}

std::string FormatKvtml(const std::vector<Entry>& entries, std::u16string_view title) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
        "<kvtml version=\"2.0\">\n"
        "  <information>\n"
        "    <generator>Quorvel base editor</generator>\n"
        "    " +
        Element("title", title) +
        "\n"
        "  </information>\n"
        "  <identifiers>\n";
    const char16_t* names[] = {u"Word", u"Translation"};
    for (int id = 0; id < 2; ++id)
        xml += "    <identifier id=\"" + std::to_string(id) + "\">\n      " + Element("name", names[id]) + "\n      " +
               Element("locale", names[id]) + "\n    </identifier>\n";
    xml += "  </identifiers>\n  <entries>\n";
    std::string lesson;
    int id = 0;
    for (const Entry& entry : entries) {
        if (entry.IsEmpty()) continue;
        const std::string number = std::to_string(id++);
        xml += "    <entry id=\"" + number + "\">\n      <translation id=\"0\">\n        " +
               Element("text", entry.Cell(Column::Word)) + "\n";
        if (!entry.Cell(Column::Transcription).empty())
            xml += "        " + Element("pronunciation", entry.Cell(Column::Transcription)) + "\n";
        xml += "      </translation>\n      <translation id=\"1\">\n        " +
               Element("text", entry.Cell(Column::Translation)) + "\n      </translation>\n    </entry>\n";
        lesson += "      <entry id=\"" + number + "\"/>\n";
    }
    xml += "  </entries>\n  <lessons>\n    <container>\n      " + Element("name", title) +
           "\n      <inpractice>true</inpractice>\n" + lesson + "    </container>\n  </lessons>\n</kvtml>\n";
    return xml;
}

}  // namespace qrv::editor
