// The words around the game: the first wished language that has them, until
// the game says which it shows, and the language button, which starts the
// page anew in the next language. The words of each edition come from
// words.js (made from art/texts), which sets PG_WORDS before the modules run.
import { showLimits } from './display.js';
import { button, showControls, showRumble } from './input.js';
import { restart } from './replays.js';
import { showSound } from './sound.js';

const LANGUAGE = 'plantguard-language';
const WORDS = self.PG_WORDS || {};
const languageButton = document.getElementById('language');
let words = {};
let switchLanguage = () => {};

// The text of key, each {} in it replaced by the next value.
export function say(key, ...values) {
  let text = words[key] || (WORDS.en || {})[key] || key;
  for (const value of values) text = text.replace('{}', () => String(value));
  return text;
}

// Every word on the page in the language `code`.
export function speak(code) {
  words = WORDS[code] || WORDS.en || {};
  document.documentElement.lang = code;
  for (const element of document.querySelectorAll('[data-word]')) element.textContent = say(element.dataset.word);
  for (const element of document.querySelectorAll('[data-tip]')) element.title = say(element.dataset.tip);
  showSound();
  showControls();
  showRumble();
  showLimits();
}

// Before the game says: the first wished language with words.
export function speakWished() {
  speak(languageWishes().split(',').map((w) => w.split('-')[0].toLowerCase()).find((w) => WORDS[w]) || 'en');
}

// Most wanted first: ?lang=, the player's choice kept here, the browser's.
export function languageWishes() {
  const wishes = [new URLSearchParams(location.search).get('lang')];
  try {
    wishes.push(localStorage.getItem(LANGUAGE));
  } catch (_) { /* no storage: nothing kept */ }
  wishes.push(...(navigator.languages || [navigator.language]));
  return wishes.filter((w) => w).join(',');
}

// The page's words follow the game's. The button names the next language;
// a click keeps it and starts the page anew in it (by ?lang= when nothing
// can be kept).
export function languageShown(shown, languages) {
  speak(shown);
  const all = languages.split(',');
  const next = all[(all.indexOf(shown) + 1) % all.length];
  languageButton.textContent = (WORDS[next] || {}).label || next.toUpperCase();
  languageButton.title = (WORDS[next] || {}).language || next;
  languageButton.hidden = all.length < 2;
  switchLanguage = () => restart((url) => {
    url.searchParams.delete('lang');
    try {
      localStorage.setItem(LANGUAGE, next);
    } catch (_) {
      url.searchParams.set('lang', next);
    }
  });
}

button(languageButton, () => switchLanguage());
