#include "editor/html_text.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace qrv::editor {
namespace {

TEST(HtmlToText, FieldsAsAnkiAndTheWebWriteThem) {
    const struct {
        std::u16string_view html, text;
    } cases[] = {
        {u"", u""},
        {u"plain", u"plain"},
        {u"<b>bold</b> and <i>italic</i>", u"bold and italic"},
        {u"line<br>next<br/>last<BR />", u"line next last"},
        {u"<div>one</div><div>two</div>", u"one two"},
        {u"<p>first</p><p>second</p>", u"first second"},
        {u"Tom&nbsp;&amp;&nbsp;Jerry", u"Tom & Jerry"},
        {u"&lt;tag&gt; &quot;q&quot; &#39;s&#39; &apos;a&apos;", u"<tag> \"q\" 's' 'a'"},
        {u"&#1076;&#x43E;&#X43c;", u"дом"},
        {u"&#128512;", u"\U0001F600"},
        {u"&#0; &#xD800; &#1114112; &#xZZ;", u"\uFFFD \uFFFD \uFFFD \uFFFD"},
        {u"&unknown; & alone &amp", u"&unknown; & alone &amp"},
        {u"cat [sound:cat_1.mp3]", u"cat"},
        {u"[sound:a.mp3]dog[sound:b.ogg]", u"dog"},
        {u"[not sound] kept", u"[not sound] kept"},
        {u"<img src=\"pic.jpg\">house", u"house"},
        {u"<img src='a>b.jpg'>house", u"house"},
        {u"  many \t\n  blanks  ", u"many blanks"},
        {u"a&nbsp;&nbsp; &nbsp;b", u"a b"},
        {u"<span style=\"color: red\">red</span>", u"red"},
        {u"<!-- a comment -->kept<!-- unclosed", u"kept"},
        {u"<style>p { x: y }</style>text<script>alert(1)</script>", u"text"},
        {u"2 < 3 and 5 > 4", u"2 < 3 and 5 > 4"},
        {u"unclosed <b", u"unclosed"},
        {u"<ul><li>a</li><li>b</li></ul>", u"a b"},
        {u"x&#10;y&#9;z", u"x y z"},
        {u"soft&shy;hyphen", u"softhyphen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToStore(c.html));
        EXPECT_EQ(HtmlToText(c.html), c.text);
    }
}

}  // namespace
}  // namespace qrv::editor
