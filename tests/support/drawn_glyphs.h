#pragma once

#include <algorithm>

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QTextLayout>

namespace qrv::test {

// How Qt draws a text in a font: the font of each run of glyphs, and what would show as an empty box.
struct DrawnGlyphs {
    QStringList families;  // of each glyph run, in order
    QStringList faults;    // a run holding glyph 0, or a character that no run's font has
};

inline DrawnGlyphs Draw(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    DrawnGlyphs drawn;
    QList<QRawFont> fonts;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        if (!raw.isValid() || raw.fontTable("cmap").isEmpty()) {  // Qt found no font: it draws boxes
            drawn.faults << QStringLiteral("a run of boxes");
            continue;
        }
        drawn.families << raw.familyName();
        fonts << raw;
        if (run.glyphIndexes().contains(0)) drawn.faults << "glyph 0 in " + raw.familyName();
    }
    for (const char32_t character : text.toUcs4()) {
        const auto hasIt = [character](const QRawFont& raw) { return raw.supportsCharacter(character); };
        if (std::none_of(fonts.begin(), fonts.end(), hasIt))
            drawn.faults << QStringLiteral("no font has U+%1 %2")
                                .arg(uint(character), 4, 16, QLatin1Char('0'))
                                .arg(QString::fromUcs4(&character, 1));
    }
    return drawn;
}

}  // namespace qrv::test
