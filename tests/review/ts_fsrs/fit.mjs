// The fit of the weights judged by ts-fsrs (tests/review/fit_with_ts_fsrs.sh).
//
//   node fit.mjs QRV_REVIEW_REPLAY [SEED]
//
// For each learner below, simulates their answers from known weights with ts-fsrs: the words come in a
// few a day, each comes back when the trainer's schedule (the default weights) says, a day missed now and
// then, a word missed is often trained again the same day; each answer is recalled with the chance the
// learner's own weights give. The first 70 % of the answers in time are the history; the last 30 % are held
// out. qrv_review_replay --fit and the reference optimizer (fsrs-rs through its Node binding, which fits
// the 19 weights of FSRS-5 and is judged as FSRS-5) each fit the history; ts-fsrs, replaying every card
// with each set of weights, gives the log loss of the held-out answers a day or more after the card's
// answer before. The fit passes when its loss is within 1 % of the true weights' and no worse than the
// reference's.

import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { createEmptyCard, default_w, forgetting_curve, fsrs, generatorParameters } from 'ts-fsrs';
import { randomSource } from './random.mjs';

// fsrs-rs-nodejs's own build for Linux x86-64, loaded as its wrapper package would load it: the wrapper
// would need a lock entry for each of its other platforms.
const { FSRS, FSRSItem, FSRSReview } = createRequire(import.meta.url)('fsrs-rs-nodejs-linux-x64-gnu');

const DAY = 86400000;
const HELD_OUT = 0.3;
const LEAST_R = 0.0001;
const MOST_R = 0.9999;

const learners = [
  {
    name: 'forgets new words faster, graded as the review grades (Again, Hard, Good)',
    words: 800,
    newPerDay: 20,
    days: 60,
    grades: { hard: 0.15, easy: 0 },
    w: [0.08, 0.3, 0.8, 3.0, 7.2, 0.7, 2.4, 0.004, 1.2, 0.2, 1.0, 1.2, 0.08, 0.32, 1.9, 0.5, 2.0,
        0.5425, 0.0912, 0.0658, 0.25],
  },
  {
    name: 'remembers better than the average, every grade',
    words: 600,
    newPerDay: 15,
    days: 150,
    grades: { hard: 0.12, easy: 0.1 },
    w: [0.5, 1.8, 4.0, 12.0, 5.8, 0.9, 3.4, 0.02, 2.1, 0.12, 0.7, 1.2, 0.05, 0.22, 1.4, 0.7, 1.6,
        0.5425, 0.0912, 0.0658, 0.12],
  },
];

// ts-fsrs's parameters for the weights: 19 weights of FSRS-5 become its 21.
function parametersOf(w) {
  return generatorParameters({ w, enable_fuzz: false, enable_short_term: false });
}

function schedulerOf(w) {
  return fsrs(parametersOf(w));
}

function utcDay(time) {
  return Math.floor(time / DAY);
}

function isoSeconds(time) {
  return new Date(time).toISOString().replace('.000Z', 'Z');
}

// One learner's answers, each { card, time, grade }, in time order.
function simulate(learner, random) {
  const truth = schedulerOf(learner.w);
  const trainer = schedulerOf(default_w);
  const start = Date.UTC(2024, 0, 1);
  const cards = [];
  const answers = [];
  const answer = (card, time, recalled) => {
    let grade = 1;
    if (recalled) {
      const x = random();
      grade = x < learner.grades.hard ? 2 : x < learner.grades.hard + learner.grades.easy ? 4 : 3;
    }
    card.truth = truth.next(card.truth, new Date(time), grade).card;
    card.schedule = trainer.next(card.schedule, new Date(time), grade).card;
    answers.push({ card: card.index, time, grade });
    return grade;
  };
  const recalls = (card, time) =>
    random() < forgetting_curve(learner.w, Math.max(0, utcDay(time) - utcDay(card.truth.last_review.getTime())),
                                card.truth.stability);
  for (let day = 0; day < learner.days; ++day) {
    if (day > 0 && random() < 0.12) continue;  // a day without training
    let time = start + day * DAY + 7 * 3600000 + Math.floor(random() * 4 * 3600) * 1000;
    const dayEnd = start + (day + 1) * DAY;
    const due = cards.filter((card) => card.schedule.due.getTime() < dayEnd);
    // Now and then a whole base again, due or not.
    const early = cards.filter((card) => card.schedule.due.getTime() >= dayEnd && random() < 0.02);
    const fresh = [];
    for (let n = 0; n < learner.newPerDay && cards.length < learner.words; ++n) {
      const card = { index: cards.length, truth: createEmptyCard(new Date(0)), schedule: createEmptyCard(new Date(0)) };
      cards.push(card);
      fresh.push(card);
    }
    const missed = [];
    for (const card of [...due, ...early]) {
      time += 5000 + Math.floor(random() * 20) * 1000;
      if (answer(card, time, recalls(card, time)) === 1) missed.push(card);
    }
    for (const card of fresh) {
      time += 5000 + Math.floor(random() * 20) * 1000;
      // A new word is known at its first answer only now and then.
      if (answer(card, time, random() < 0.35) === 1) missed.push(card);
    }
    // The mistakes of the day, trained again later that day: known at once.
    for (const card of missed) {
      if (random() < 0.5) {
        time += 5000 + Math.floor(random() * 20) * 1000;
        if (time < dayEnd) answer(card, time, true);
      }
    }
  }
  return answers;
}

// The log loss ts-fsrs gives the held-out answers with the weights `w`.
function heldOutLoss(w, answers, firstHeldOut) {
  const parameters = parametersOf(w);
  const scheduler = fsrs(parameters);
  const cards = new Map();
  let sum = 0;
  let count = 0;
  answers.forEach((a, index) => {
    const card = cards.get(a.card);
    if (card && index >= firstHeldOut) {
      const days = utcDay(a.time) - utcDay(card.last_review.getTime());
      if (days >= 1) {
        const r = Math.min(Math.max(forgetting_curve(parameters.w, days, card.stability), LEAST_R), MOST_R);
        sum -= Math.log(a.grade > 1 ? r : 1 - r);
        ++count;
      }
    }
    cards.set(a.card, scheduler.next(card ?? createEmptyCard(new Date(0)), new Date(a.time), a.grade).card);
  });
  return sum / count;
}

function qrvFit(replay, history) {
  const log = history.map((a) => `word ${a.card}\t${isoSeconds(a.time)}\t${a.grade}\n`).join('');
  const run = spawnSync(replay, ['--fit'], { input: log, encoding: 'utf8', maxBuffer: 1 << 20 });
  if (run.status !== 0) throw new Error(`qrv_review_replay --fit failed (${run.status}): ${run.stderr}`);
  return run.stdout.trim().split(', ').map(Number);
}

// fsrs-rs's items: for each answer a day or more after the card's one before, the card's answers up to it.
async function referenceFit(history) {
  const byCard = new Map();
  const items = [];
  for (const a of history) {
    const reviews = byCard.get(a.card) ?? [];
    const days = reviews.length ? utcDay(a.time) - utcDay(reviews.at(-1).time) : 0;
    reviews.push({ time: a.time, review: new FSRSReview(a.grade, days) });
    byCard.set(a.card, reviews);
    if (reviews.length > 1 && days > 0) items.push(new FSRSItem(reviews.map((r) => r.review)));
  }
  return new FSRS(null).computeParameters(items, false);
}

function describe(w) {
  return w.map((x) => x.toFixed(4)).join(', ');
}

async function judge(replay, learner, seed) {
  const answers = simulate(learner, randomSource(seed));
  const firstHeldOut = Math.floor(answers.length * (1 - HELD_OUT));
  const history = answers.slice(0, firstHeldOut);
  const started = Date.now();
  const ours = qrvFit(replay, history);
  const ourSeconds = (Date.now() - started) / 1000;
  const reference = await referenceFit(history);
  const loss = {
    defaults: heldOutLoss(default_w, answers, firstHeldOut),
    truth: heldOutLoss(learner.w, answers, firstHeldOut),
    ours: heldOutLoss(ours, answers, firstHeldOut),
    reference: heldOutLoss(reference, answers, firstHeldOut),
  };
  console.log(`${learner.name}: ${answers.length} answers of ${learner.words} words, seed ${seed}`);
  console.log(`  held-out log loss: defaults ${loss.defaults.toFixed(4)}, true weights ${loss.truth.toFixed(4)}, ` +
              `fitted ${loss.ours.toFixed(4)} (${ourSeconds.toFixed(1)} s), reference ${loss.reference.toFixed(4)}`);
  console.log(`  fitted:    ${describe(ours)}\n  true:      ${describe(learner.w)}\n  reference: ${describe(reference)}`);
  const failures = [];
  if (ours.length !== 21 || ours.some((x) => !Number.isFinite(x))) failures.push('the fit did not give 21 numbers');
  if (!(loss.ours <= loss.truth * 1.01)) failures.push('the fitted loss is more than 1 % above the true weights\'');
  if (!(loss.ours <= loss.reference)) failures.push('the fitted loss is above the reference optimizer\'s');
  for (const failure of failures) console.log(`  FAILED: ${failure}`);
  return failures.length === 0;
}

const [replay, seedText] = process.argv.slice(2);
if (!replay) {
  console.error('usage: fit.mjs QRV_REVIEW_REPLAY [SEED]');
  process.exit(2);
}
const seed = Number(seedText ?? 20240301);
let passed = true;
for (const [index, learner] of learners.entries()) passed = (await judge(replay, learner, seed + index)) && passed;
process.exitCode = passed ? 0 : 1;
