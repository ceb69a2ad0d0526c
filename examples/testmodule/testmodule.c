/* testmodule.c: a sample Quorvel test module, a flash-card review. C11 against the SDK headers alone.
 *
 * Build it and try it on a program folder PROGRAM (the folder that holds Plugins/ and Bases/):
 *     cc -shared -fPIC -I PROGRAM/sdk testmodule.c -o testmodule.so
 *     mkdir -p PROGRAM/testmodule && cp testmodule.so PROGRAM/testmodule/
 *     QRV_FLASHCARDS="PROGRAM/Bases/English - Food.qrv" PROGRAM/quorvel
 * Remove PROGRAM/testmodule/testmodule.so to have the trainer back.
 *
 * The cards are the entries of the base named by the environment variable QRV_FLASHCARDS or, without it,
 * of the first .qrv file (by name) in Bases/ of the program folder. A card shows its word in the word
 * panel and its number in the notification panel; Enter turns it over: its translation in the word
 * panel, its transcription in the notification panel. Enter again shows the next card, and Enter on the
 * back of the last card ends the program. Without cards it says so, and closing the window ends it.
 * The program numbers each card from its Position and leaves the transcription panel empty.
 *
 * How a test module runs, in the order the program calls it:
 *  - LoadModule hands the host the module's interface, and Start follows at once, during start-up.
 *  - In test mode HC_NEXT_ENTRY shows an entry only while the position counter is not 0, so Start first
 *    opens the base through SetTrOptions (BasePath): the program reads it and starts at entry 1. From
 *    then on each HC_NEXT_ENTRY shows the TModuleEntry that NextEntry returns: its Word in the word
 *    panel, its Position as the position counter and its EntryCount as the number of entries.
 *  - Enter in the answer field arrives as PM_ANSWER_ENTERED; nothing is checked.
 *  - HC_EXIT ends the program at once: PM_HOST_EXIT arrives from inside that call, and nothing after it.
 *    Closing the window sends PM_HOST_EXIT too, then PM_PLUGIN_STOP. The program may end without
 *    releasing the module, so PM_HOST_EXIT is where it lets go of what it holds.
 */
#define _POSIX_C_SOURCE 200809L

#include <dirent.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "u_module_intf.h"
#include "u_module_msg.h"
#include "u_plug_msg.h"

#define MAX_CARDS 300 /* as many entries as the program reads from a base */
#define MAX_LINE 4096 /* a longer line is cut here (no word base has one) */

typedef struct Card {
    char* word; /* UTF-8; empty when the line was not valid UTF-8, as the program reads it */
    char* transcription;
    char* translation;
} Card;

enum Stage { NOTHING_TO_SHOW, FRONT_SHOWN, BACK_SHOWN, ENDED };

static struct {
    IQRVCore* host;
    uint32_t references;
    int russian;
    Card cards[MAX_CARDS];
    int count;
    int current; /* the card on show, from 0 */
    enum Stage stage;
    int32_t hostPosition; /* the position counter as the host reported it last */
    TModuleEntry entry;   /* what NextEntry hands the host */
} module;

/* ---- Texts: UTF-8 here, OLE strings (UTF-16) across the boundary ---- */

/* Decodes the UTF-8 sequence at *text; 0 for one that is not valid (overlong, a surrogate, too large). */
static int next_code_point(const unsigned char** text, uint32_t* point) {
    const unsigned char* s = *text;
    int extra;
    uint32_t least;
    if (s[0] < 0x80) {
        *point = s[0];
        *text = s + 1;
        return 1;
    }
    if ((s[0] & 0xE0) == 0xC0) {
        extra = 1, least = 0x80, *point = s[0] & 0x1Fu;
    } else if ((s[0] & 0xF0) == 0xE0) {
        extra = 2, least = 0x800, *point = s[0] & 0x0Fu;
    } else if ((s[0] & 0xF8) == 0xF0) {
        extra = 3, least = 0x10000, *point = s[0] & 0x07u;
    } else {
        return 0;
    }
    for (int i = 1; i <= extra; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0; /* stops at the closing NUL too */
        *point = (*point << 6) | (s[i] & 0x3Fu);
    }
    if (*point < least || *point > 0x10FFFF || (*point >= 0xD800 && *point < 0xE000)) return 0;
    *text = s + 1 + extra;
    return 1;
}

static int valid_utf8(const char* text) {
    const unsigned char* at = (const unsigned char*)text;
    uint32_t point;
    while (*at)
        if (!next_code_point(&at, &point)) return 0;
    return 1;
}

/* A new OLE string of a UTF-8 text; NULL when the text is not valid UTF-8 or memory runs out. */
static QRV_BSTR bstr_from_utf8(const char* text) {
    QRV_OLECHAR* units = malloc((strlen(text) + 1) * sizeof *units); /* never more units than bytes */
    if (!units) return NULL;
    const unsigned char* at = (const unsigned char*)text;
    uint32_t length = 0, point;
    while (*at) {
        if (!next_code_point(&at, &point)) {
            free(units);
            return NULL;
        }
        if (point >= 0x10000) {
            units[length++] = (QRV_OLECHAR)(0xD800 + ((point - 0x10000) >> 10));
            units[length++] = (QRV_OLECHAR)(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            units[length++] = (QRV_OLECHAR)point;
        }
    }
    QRV_BSTR result = SysAllocStringLen(units, length);
    free(units);
    return result;
}

/* The UTF-8 form of an OLE string, to free with free(); a lone surrogate becomes U+FFFD. */
static char* utf8_from_bstr(const QRV_OLECHAR* text) {
    const uint32_t length = SysStringLen(text);
    char* out = malloc((size_t)length * 3 + 1);
    if (!out) return NULL;
    size_t size = 0;
    for (uint32_t i = 0; i < length; ++i) {
        uint32_t point = text[i];
        if (point >= 0xD800 && point < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            point = 0x10000 + ((point - 0xD800) << 10) + (text[++i] - 0xDC00u);
        else if (point >= 0xD800 && point < 0xE000)
            point = 0xFFFD;
        if (point < 0x80) {
            out[size++] = (char)point;
        } else if (point < 0x800) {
            out[size++] = (char)(0xC0 | (point >> 6));
            out[size++] = (char)(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            out[size++] = (char)(0xE0 | (point >> 12));
            out[size++] = (char)(0x80 | ((point >> 6) & 0x3F));
            out[size++] = (char)(0x80 | (point & 0x3F));
        } else {
            out[size++] = (char)(0xF0 | (point >> 18));
            out[size++] = (char)(0x80 | ((point >> 12) & 0x3F));
            out[size++] = (char)(0x80 | ((point >> 6) & 0x3F));
            out[size++] = (char)(0x80 | (point & 0x3F));
        }
    }
    out[size] = '\0';
    return out;
}

static char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

static int compare_ignoring_case(const char* a, const char* b) {
    for (size_t i = 0;; ++i) {
        const char x = ascii_lower(a[i]), y = ascii_lower(b[i]);
        if (x != y) return (unsigned char)x < (unsigned char)y ? -1 : 1;
        if (!x) return 0;
    }
}

/* The order in which the program lists a folder: ignoring ASCII case, then byte by byte. */
static int compare_names(const char* a, const char* b) {
    const int order = compare_ignoring_case(a, b);
    return order ? order : strcmp(a, b);
}

/* ---- What the user reads ----
 * The notification panel is narrow (about 25 letters): it gets the card's number, or its transcription. */

enum TextId { TEXT_NUMBER, TEXT_PLAIN, TEXT_NO_CARDS, TEXT_NOT_OPENED };

static const char* const texts[][2] = {
    /* English, Russian */
    {"%d / %d", "%d / %d"},
    {"%s", "%s"},
    {"No flash cards", "Нет карточек"},
    {"Base not opened", "База не открыта"},
};

/* Shows a text in the notification panel. While the program has shown no notice of its own, as in test
 * mode, the text stays there past the panel's 8 seconds. */
static void tell(int32_t colour, enum TextId id, ...) {
    char text[MAX_LINE + 64];
    va_list arguments;
    va_start(arguments, id);
    vsnprintf(text, sizeof text, texts[id][module.russian], arguments);
    va_end(arguments);
    TSvcTextInfo notice = {bstr_from_utf8(text), colour, QRV_STYLE_REGULAR};
    module.host->lpVtbl->SetServiceText(module.host, &notice);
    SysFreeString(notice.Text); /* the host took a copy */
}

static int language_is_russian(void) {
    QRV_BSTR name = NULL;
    module.host->lpVtbl->GetLanguage(&name, module.host); /* the variable first, then the host */
    char* utf8 = name ? utf8_from_bstr(name) : NULL;
    SysFreeString(name);
    int russian = 0;
    if (utf8) russian = compare_ignoring_case(utf8, "Russian") == 0 || strcmp(utf8, "Русский") == 0;
    free(utf8);
    return russian;
}

/* ---- The base ---- */

/* One line without its LF (and a CR before it), as a new string; NULL at the end of the file. */
static char* read_line(FILE* file) {
    char* line = malloc(MAX_LINE + 1);
    if (!line) return NULL;
    size_t length = 0;
    int c, any = 0;
    while ((c = getc(file)) != EOF) {
        any = 1;
        if (c == '\n') break;
        if (length < MAX_LINE) line[length++] = (char)c;
    }
    if (!any) {
        free(line);
        return NULL;
    }
    if (length > 0 && line[length - 1] == '\r') --length;
    line[length] = '\0';
    if (!valid_utf8(line)) line[0] = '\0';
    return line;
}

/* Three lines an entry, up to the first entry whose three lines are empty, at most MAX_CARDS; an entry
 * that the end of the file cuts short is none. */
static void read_cards(const char* path) {
    FILE* file = fopen(path, "rb");
    if (!file) return;
    while (module.count < MAX_CARDS) {
        char* lines[3] = {NULL, NULL, NULL};
        int complete = 1;
        for (int k = 0; k < 3 && complete; ++k) complete = (lines[k] = read_line(file)) != NULL;
        if (!complete || (!lines[0][0] && !lines[1][0] && !lines[2][0])) {
            for (int k = 0; k < 3; ++k) free(lines[k]);
            break;
        }
        module.cards[module.count++] = (Card){lines[0], lines[1], lines[2]};
    }
    fclose(file);
}

static void free_cards(void) {
    for (int n = 0; n < module.count; ++n) {
        free(module.cards[n].word);
        free(module.cards[n].transcription);
        free(module.cards[n].translation);
    }
    module.count = 0;
}

/* The folder that holds the plug-ins folder: GetPluginsPath gives ".../Plugins/". */
static char* program_folder(void) {
    QRV_BSTR plugins = NULL;
    module.host->lpVtbl->GetPluginsPath(&plugins, module.host);
    char* folder = plugins ? utf8_from_bstr(plugins) : NULL;
    SysFreeString(plugins);
    if (!folder) return NULL;
    size_t length = strlen(folder);
    while (length > 0 && folder[length - 1] == '/') folder[--length] = '\0';
    char* slash = strrchr(folder, '/');
    if (slash) *slash = '\0';
    return folder;
}

static char* join(const char* folder, const char* name) {
    char* path = malloc(strlen(folder) + strlen(name) + 2);
    if (path) sprintf(path, "%s/%s", folder, name);
    return path;
}

static int is_base_file(const char* folder, const char* name) {
    const size_t length = strlen(name);
    if (length < 4 || compare_ignoring_case(name + length - 4, ".qrv") != 0) return 0;
    char* path = join(folder, name);
    struct stat status;
    const int regular = path && stat(path, &status) == 0 && S_ISREG(status.st_mode);
    free(path);
    return regular;
}

/* The base to review, to free with free(): $QRV_FLASHCARDS, else the first .qrv of Bases/ by name. */
static char* choose_base(void) {
    const char* named = getenv("QRV_FLASHCARDS");
    if (named && *named) return strdup(named);
    char* program = program_folder();
    char* bases = program ? join(program, "Bases") : NULL;
    free(program);
    DIR* folder = bases ? opendir(bases) : NULL;
    char* first = NULL;
    for (struct dirent* item; folder && (item = readdir(folder)) != NULL;) {
        if (!is_base_file(bases, item->d_name) || (first && compare_names(item->d_name, first) >= 0)) continue;
        free(first);
        first = strdup(item->d_name);
    }
    if (folder) closedir(folder);
    char* path = first ? join(bases, first) : NULL;
    free(first);
    free(bases);
    return path;
}

/* Opens the base in the program, so that its position counter is not 0. */
static void open_in_host(const char* path) {
    TTrOptions options;
    memset(&options, 0, sizeof options);
    options.BasePath = bstr_from_utf8(path);
    if (!options.BasePath) return; /* a path that is not UTF-8 cannot be named to the program */
    /* The other fields are applied too. All 0: the check boxes cleared (nothing is saved in test mode),
     * the buttons enabled, and no word counts in the status bar, which test mode leaves empty. */
    module.host->lpVtbl->SetTrOptions(module.host, &options);
    SysFreeString(options.BasePath);
}

/* ---- The review ---- */

static void show_in_word_panel(const char* text) {
    module.entry.Word = bstr_from_utf8(text);
    module.entry.Position = module.current + 1;
    module.entry.EntryCount = module.count;
    module.host->lpVtbl->DoCommand(module.host, HC_NEXT_ENTRY); /* calls NextEntry */
    SysFreeString(module.entry.Word);                           /* read during the command only */
    module.entry.Word = NULL;
}

static void show_front(void) {
    show_in_word_panel(module.cards[module.current].word);
    tell(QRV_COLOR_BLUE, TEXT_NUMBER, module.current + 1, module.count);
    module.stage = FRONT_SHOWN;
}

/* The translation, with the transcription (or, without one, the word) beside it. */
static void show_back(void) {
    const Card* card = &module.cards[module.current];
    show_in_word_panel(card->translation);
    tell(QRV_COLOR_GREEN, TEXT_PLAIN, card->transcription[0] ? card->transcription : card->word);
    module.stage = BACK_SHOWN;
}

/* Nothing may follow HC_EXIT: the program ends inside the call. */
static void end_review(void) {
    module.host->lpVtbl->DoCommand(module.host, HC_EXIT);
}

static void enter_pressed(void) {
    switch (module.stage) {
        case FRONT_SHOWN: show_back(); break;
        case BACK_SHOWN:
            if (module.current + 1 < module.count) {
                ++module.current;
                show_front();
            } else {
                end_review();
            }
            break;
        case NOTHING_TO_SHOW: /* no training runs, so the answer field is disabled: closing ends */
        case ENDED: break;
    }
}

/* ---- The interface ---- */

static QRV_HRESULT QRV_STDCALL QueryInterface(ITestModule* self, const QRV_GUID* iid, void** object) {
    (void)self, (void)iid;
    if (object) *object = NULL;
    return QRV_E_NOINTERFACE;
}

static uint32_t QRV_STDCALL AddRef(ITestModule* self) {
    (void)self;
    return ++module.references;
}

static uint32_t QRV_STDCALL Release(ITestModule* self) {
    (void)self;
    if (--module.references > 0) return module.references;
    free_cards();
    module.host->lpVtbl->Release(module.host);
    module.host = NULL;
    return 0;
}

static void QRV_STDCALL Reserved(ITestModule* self) {
    (void)self;
}

static void QRV_STDCALL HandleMessage(ITestModule* self, int32_t code) {
    (void)self;
    if (code == PM_ANSWER_ENTERED) enter_pressed();
    if (code == PM_HOST_EXIT) {
        module.stage = ENDED;
        free_cards();
    }
}

static void QRV_STDCALL HandleTrInfo(ITestModule* self, const TTrInfo* info) {
    (void)self;
    module.hostPosition = info->Position;
}

static TModuleEntry* QRV_STDCALL NextEntry(ITestModule* self) {
    (void)self;
    return &module.entry;
}

static void QRV_STDCALL Start(ITestModule* self) {
    (void)self;
    module.russian = language_is_russian();
    char* base = choose_base();
    if (base) read_cards(base);
    if (module.count > 0) open_in_host(base);
    free(base);
    if (module.count == 0) {
        tell(QRV_COLOR_RED, TEXT_NO_CARDS);
        fputs(
            "testmodule: no flash cards: name a base in QRV_FLASHCARDS, or put one into Bases/ of the "
            "program folder\n",
            stderr);
    } else if (module.hostPosition == 0) {
        tell(QRV_COLOR_RED, TEXT_NOT_OPENED); /* the program has said why */
    } else {
        show_front();
    }
}

static const ITestModuleVtbl slots = {QueryInterface, AddRef,       Release,   Reserved,
                                      HandleMessage,  HandleTrInfo, NextEntry, Start};
static ITestModule object = {&slots};

QRV_EXPORT void QRV_STDCALL LoadModule(ITestModule** result, IQRVCore* host) {
    if (!result || !host) return;
    host->lpVtbl->AddRef(host);
    module.host = host;
    module.references = 1;
    *result = &object;
}
