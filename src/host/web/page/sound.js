// Sound: one Web Audio context, asked for the least delay the device gives
// and started suspended by browsers until a click or a key; each cue's file
// decoded once, each cue a new source, started in the same turn as the
// game's frame that gave it. The sources meet at the volume, then a
// compressor set as a limiter, so that however many overlap the sum never
// clips. A cue on an own voice (an alarm) stops that voice's last source: an
// alarm given again starts over rather than stacking. Muted by the Sound
// button or F9, remembered in local storage.
import { button, kept, remember } from './input.js';
import { say } from './language.js';

const SOUND = 'plantguard-sound', VOLUME = 0.7;
const soundButton = document.getElementById('sound');
let audio = null;
let volume = null;
let output = null;  // the limiter, the last node before the device
const voices = [];  // the source each own voice plays
const sounds = new Map();
let soundCount = 0;
// For the tests and the benchmark: the cues started; the last 50 by name,
// and the moment (performance.now()) each started.
const played = { count: 0, recent: [], at: [] };
let soundOn = kept(SOUND, ['off'], 'on') !== 'off';
let resuming = false;  // a click or key is waking the context: cues started now play once it runs

export function showSound() {
  soundButton.textContent = say(soundOn ? 'sound_on' : 'sound_off');
  soundButton.setAttribute('aria-pressed', String(!soundOn));
}

export function toggleSound() {
  soundOn = !soundOn;
  showSound();
  remember(SOUND, soundOn ? 'on' : 'off');
  if (audio) volume.gain.value = soundOn ? VOLUME : 0;
}
button(soundButton, toggleSound);

function resumeSound() {
  if (!audio || audio.state !== 'suspended' || resuming) return;
  resuming = true;
  audio.resume().catch(() => {}).finally(() => {
    resuming = false;
  });
}
for (const type of ['pointerdown', 'keydown', 'touchend']) window.addEventListener(type, resumeSound, true);

export function loadSounds(names) {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  audio = new Context({ latencyHint: 'interactive' });
  volume = audio.createGain();
  volume.gain.value = soundOn ? VOLUME : 0;
  const limiter = audio.createDynamicsCompressor();
  limiter.threshold.value = -4;
  limiter.knee.value = 0;
  limiter.ratio.value = 20;
  limiter.attack.value = 0.001;
  limiter.release.value = 0.1;
  volume.connect(limiter);
  limiter.connect(audio.destination);
  output = limiter;
  soundCount = names.length;
  for (const name of names) {
    fetch(`sounds/${name}.ogg`)
      .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(new Error(response.status))))
      .then((bytes) => audio.decodeAudioData(bytes))
      .then((buffer) => sounds.set(name, buffer))
      .catch((e) => console.warn(`sounds/${name}.ogg: ${e.message || e}`));
  }
}

// Muted, or with the context asleep (no click or key yet, as in a replay
// opened by its address), the cue is not started at all. `voice` is an own
// voice's number, or negative for any.
export function playCue(name, voice) {
  const buffer = sounds.get(name);
  if (!soundOn || !buffer || (audio.state !== 'running' && !resuming)) return;
  const source = audio.createBufferSource();
  source.buffer = buffer;
  source.connect(volume);
  if (voice >= 0) {
    if (voices[voice]) voices[voice].stop();
    voices[voice] = source;
  }
  source.start();
  ++played.count;
  played.recent = [...played.recent.slice(-49), name];
  played.at = [...played.at.slice(-49), performance.now()];
}

// For the tests: on or muted, the audio context's state and its delays (the
// device's buffer and the output's, in seconds, where the browser tells),
// the sounds decoded of those asked for, and the cues started through Web
// Audio: how many, and the last 50 with the moment each started.
export const soundState = () => ({ on: soundOn, state: audio && audio.state, loaded: sounds.size, of: soundCount,
                                   played: played.count, recent: played.recent, at: played.at,
                                   latency: audio && [audio.baseLatency, audio.outputLatency] });
// The last node of the mix, for a tap on what reaches the device.
export const soundOutput = () => output;
