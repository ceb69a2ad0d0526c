// The reference side of the comparison with ts-fsrs (tests/review/compare_with_ts_fsrs.sh).
//
//   node reference.mjs generate SEED CARDS LOG EXPECTED
//     makes review sequences for CARDS cards from SEED, scheduling each review with ts-fsrs, and writes
//     the log (card, reviewed_at, grade) and, line for line, ts-fsrs's answers with every digit.
//   node reference.mjs compare EXPECTED ACTUAL
//     checks qrv_review_replay's answers against them: card, interval and due exactly; stability and
//     difficulty, printed with 6 decimals, within half a unit of the sixth decimal of ts-fsrs's value.

import { readFileSync, writeFileSync } from 'node:fs';
import { createEmptyCard, fsrs, generatorParameters } from 'ts-fsrs';
import { randomSource } from './random.mjs';

const DAY = 86400000;
const scheduler = fsrs(generatorParameters({ enable_fuzz: false, enable_short_term: false }));

function isoSeconds(date) {
  return date.toISOString().replace('.000Z', 'Z');
}

function pick(random, weighted) {
  let x = random() * weighted.reduce((sum, [weight]) => sum + weight, 0);
  for (const [weight, value] of weighted) {
    if ((x -= weight) < 0) return value;
  }
  return weighted[weighted.length - 1][1];
}

function between(random, low, high) {
  return low + Math.floor(random() * (high - low + 1));
}

// Where a card's history starts: mostly 1971 to 2060 at any second, some at a second before midnight, some
// in the last days of 9999 so that due times pass into year 10000.
function firstReviewTime(random, index) {
  if (index % 500 === 7) return Date.UTC(9999, 11, between(random, 1, 31), between(random, 0, 23), 0, 0);
  const day = Date.UTC(1971, 0, 1) + between(random, 0, 32500) * DAY;
  return index % 50 === 3 ? day + DAY - 1000 : day + between(random, 0, DAY / 1000 - 1) * 1000;
}

// The next review: the same second or day, just past midnight, before, on or after its due time, or years on.
function nextReviewTime(random, now, card) {
  const interval = card.scheduled_days * DAY;
  const due = card.due.getTime();
  const dayEnd = Math.floor(now / DAY) * DAY + DAY;
  switch (pick(random, [[2, 'same second'], [13, 'same day'], [5, 'past midnight'], [20, 'early'],
                        [20, 'on time'], [30, 'late'], [10, 'years']])) {
    case 'same second': return now;
    case 'same day': return now + Math.floor(random() * (dayEnd - now) / 1000) * 1000;
    case 'past midnight': return dayEnd + between(random, 0, 120) * 1000;
    case 'early': return now + Math.floor(random() * interval / 1000) * 1000;
    case 'on time': return due;
    case 'late': return due + Math.floor(random() * 5 * interval / 1000) * 1000;
    default: return now + between(random, 365, 40 * 365) * DAY + between(random, 0, 86399) * 1000;
  }
}

// Some cards are graded as the plug-in grades (Again or Good only), the others with every grade.
function gradeSource(random) {
  const grades = random() < 0.3 ? [[25, 1], [75, 3]] : [[20, 1], [15, 2], [50, 3], [15, 4]];
  return () => pick(random, grades);
}

function cardName(index) {
  return index % 7 === 0 ? `слово ${index} (word)` : `card-${index}`;
}

function cardHistory(random, index) {
  const name = cardName(index);
  const reviews = index % 100 === 0 ? 200 : between(random, 1, 40);
  const grade = gradeSource(random);
  const lastTime = Date.UTC(9999, 11, 31, 23, 59, 59);
  let card = createEmptyCard(new Date(0));
  let time = firstReviewTime(random, index);
  const history = [];
  for (let n = 0; n < reviews && time <= lastTime; ++n) {
    const g = grade();
    card = scheduler.next(card, new Date(time), g).card;
    history.push({
      time, index, n,
      log: `${name}\t${isoSeconds(new Date(time))}\t${g}`,
      answer: `${name}\t${card.stability}\t${card.difficulty}\t${card.scheduled_days}\t${isoSeconds(card.due)}`,
    });
    time = nextReviewTime(random, time, card);
  }
  return history;
}

function generate(seed, cards, logPath, expectedPath) {
  const random = randomSource(seed);
  const reviews = [];
  for (let index = 0; index < cards; ++index) reviews.push(...cardHistory(random, index));
  // One log in time order, the cards interleaved, each card's reviews in their own order.
  reviews.sort((a, b) => a.time - b.time || a.index - b.index || a.n - b.n);
  writeFileSync(logPath, reviews.map((r) => r.log + '\n').join(''));
  writeFileSync(expectedPath, reviews.map((r) => r.answer + '\n').join(''));
  console.log(`${reviews.length} reviews of ${cards} cards`);
}

// The printed value is ts-fsrs's rounded to 6 decimals; the slack covers the conversions to and from text.
function sixDecimalsOf(printed, exact) {
  return /^\d+\.\d{6}$/.test(printed) && Math.abs(Number(printed) - exact) <= 5e-7 + 1e-12 * Math.max(1, exact);
}

function mismatch(expected, actual) {
  const [card, stability, difficulty, interval, due] = expected.split('\t');
  const got = actual.split('\t');
  if (got.length !== 5) return 'not five fields';
  if (got[0] !== card) return 'card';
  if (!sixDecimalsOf(got[1], Number(stability))) return 'stability';
  if (!sixDecimalsOf(got[2], Number(difficulty))) return 'difficulty';
  if (got[3] !== interval) return 'interval';
  if (got[4] !== due) return 'due';
  return null;
}

function compare(expectedPath, actualPath) {
  const lines = (path) => readFileSync(path, 'utf8').split('\n').slice(0, -1);
  const expected = lines(expectedPath);
  const actual = lines(actualPath);
  let failures = 0;
  for (let i = 0; i < Math.max(expected.length, actual.length); ++i) {
    const what = i < expected.length && i < actual.length ? mismatch(expected[i], actual[i]) : 'missing line';
    if (what && ++failures <= 20) {
      console.log(`review ${i + 1}: ${what} differs\n  ts-fsrs: ${expected[i]}\n  replay:  ${actual[i]}`);
    }
  }
  console.log(`${expected.length - failures} of ${expected.length} reviews agree with ts-fsrs`);
  return failures === 0 ? 0 : 1;
}

const [command, ...args] = process.argv.slice(2);
if (command === 'generate' && args.length === 4) {
  generate(Number(args[0]), Number(args[1]), args[2], args[3]);
} else if (command === 'compare' && args.length === 2) {
  process.exitCode = compare(args[0], args[1]);
} else {
  console.error('usage: reference.mjs generate SEED CARDS LOG EXPECTED | compare EXPECTED ACTUAL');
  process.exitCode = 2;
}
