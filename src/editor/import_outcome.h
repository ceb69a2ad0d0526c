#pragma once
#include <string>
#include <string_view>

#include "editor/editor_texts.h"
#include "editor/import.h"

namespace qrv::editor {

// How an outcome is told: the window names files by their name, the command line by their path, and only
// the command line can be told --force.
enum class Teller { Window, CommandLine };

struct OutcomeWords {
    std::u16string text;  // empty: nothing to say (cancelled)
    bool failed = false;  // an error: nothing was imported
};

// The one place that words what an import came to, in the editor's texts: a failure's reason in one
// sentence, or what was imported and what was left out, each count in its plural form.
OutcomeWords WordOutcome(const ImportOutcome& outcome, const EditorTexts& texts, Teller teller);

// "Imported 2 entries; 1 entry without a word or a translation left out." The status of an import done.
std::u16string ImportedSummary(const ImportOutcome& outcome, const EditorTexts& texts);

// What an export left out, told with the format's name; empty when it left nothing out.
std::u16string ExportRefusal(size_t refused, std::u16string_view format, const EditorTexts& texts);

}  // namespace qrv::editor
