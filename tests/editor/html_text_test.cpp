/*
 * Checks HtmlToText, which turns an HTML field into one line of plain text and can collect the
 * sound references it removes.
 */
#include "editor/html_text.h"

#include <gtest/gtest.h>

namespace qrv::editor {
namespace {

// Tags are removed and block breaks become single spaces. Named and numeric entities are decoded,
// and numeric ones out of range become U+FFFD. Unknown or unterminated entities and a "<" that
// opens no tag stay as text. Blanks are squeezed and trimmed, and style and script bodies and
// unclosed comments are dropped.
TEST(HtmlToText, FieldsAsAnkiAndTheWebWriteThem) {
    const struct {
        std::string_view html, text;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"<b>bold</b> and <i>italic</i>", "bold and italic"},
        {"line<br>next<br/>last<BR />", "line next last"},
        {"<div>one</div><div>two</div>", "one two"},
        {"<p>first</p><p>second</p>", "first second"},
        {"Tom&nbsp;&amp;&nbsp;Jerry", "Tom & Jerry"},
        {"&lt;tag&gt; &quot;q&quot; &#39;s&#39; &apos;a&apos;", "<tag> \"q\" 's' 'a'"},
        {"&#1076;&#x43E;&#X43c;", "дом"},
        {"&#128512;", "\U0001F600"},
        {"&#0; &#xD800; &#1114112; &#xZZ;", "\uFFFD \uFFFD \uFFFD \uFFFD"},
        {"&unknown; & alone &amp", "&unknown; & alone &amp"},
        {"cat [sound:cat_1.mp3]", "cat"},
        {"[sound:a.mp3]dog[sound:b.ogg]", "dog"},
        {"[not sound] kept", "[not sound] kept"},
        {"<img src=\"pic.jpg\">house", "house"},
        {"<img src='a>b.jpg'>house", "house"},
        {"  many \t\n  blanks  ", "many blanks"},
        {"a&nbsp;&nbsp; &nbsp;b", "a b"},
        {"<span style=\"color: red\">red</span>", "red"},
        {"<!-- a comment -->kept<!-- unclosed", "kept"},
        {"<style>p { x: y }</style>text<script>alert(1)</script>", "text"},
        {"2 < 3 and 5 > 4", "2 < 3 and 5 > 4"},
        {"unclosed <b", "unclosed"},
        {"<ul><li>a</li><li>b</li></ul>", "a b"},
        {"x&#10;y&#9;z", "x y z"},
        {"soft&shy;hyphen", "softhyphen"},
        {"la s&oelig;ur&hellip; &Omega;&rarr;&lambda; &frac12;&thinsp;&euro;", "la sœur… Ω→λ ½\u2009€"},
        {"&OElig;&eacute;&Eacute;&notin;",
         "Œ"
         "éÉ∉"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(HtmlToText(c.html), c.text);
    }
}

// Sound names are collected in order, spaces included, with the tag matched in any case. An
// unterminated reference stays in the text.
TEST(HtmlToText, SoundsAreTakenOutWithTheirNames) {
    std::vector<std::string> sounds;
    EXPECT_EQ(HtmlToText("[sound:a b.mp3]dog [SOUND:c.ogg] [sound:broken", &sounds), "dog [sound:broken");
    EXPECT_EQ(sounds, (std::vector<std::string>{"a b.mp3", "c.ogg"}));
}

}  // namespace
}  // namespace qrv::editor
