// Writes the Anki packages the editor's import tests read, with anki-apkg-export:
//   node make_decks.mjs OUTPUT_FOLDER
// small.apkg: notes with HTML, entities, Cyrillic, emoji and an empty back, added in the order the test
// expects them back; long.apkg: 350 notes "word N" / "слово N".
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import AnkiExport from 'anki-apkg-export';

const out = process.argv[2];
if (!out) {
  console.error('usage: node make_decks.mjs OUTPUT_FOLDER');
  process.exit(2);
}

const small = [
  ['house', 'дом'],
  ['<b>cat</b>', 'кошка<br>кот'],
  ['Tom &amp; Jerry', '&nbsp;Том и Джерри'],
  ['smile 😀', 'улыбка'],
  ['lonely', ''],
];

async function write(name, deckName, cards) {
  const deck = new AnkiExport.default(deckName);
  for (const [front, back] of cards) deck.addCard(front, back);
  writeFileSync(join(out, name), await deck.save());
}

await write('small.apkg', 'Small deck', small);
await write('long.apkg', 'Long deck', Array.from({ length: 350 }, (_, i) => [`word ${i + 1}`, `слово ${i + 1}`]));
