// A clock on the window's sound, loaded into plantguard with LD_PRELOAD by
// bench/click_to_sound.py: it writes to the file named by PG_CUE_CLOCK one
// line for each cue handed to SDL_mixer ("cue NS NAME") and one for each
// buffer SDL's disk driver writes ("out NS OFFSET BYTES"), NS on
// CLOCK_MONOTONIC, and flushes every buffer, so that the time a sample left
// the audio device is known to the microsecond rather than guessed from the
// file's length. The game itself is not changed.
#define _GNU_SOURCE
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static FILE* Log;
static FILE* Device;  // the disk driver's file
static long Written;
static struct {
  Mix_Chunk* chunk;
  char name[32];
} Names[64];
static int NameCount;

static long long Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void* Real(const char* name) { return dlsym(RTLD_NEXT, name); }

static FILE* LogFile(void) {
  if (Log == NULL && getenv("PG_CUE_CLOCK") != NULL) {
    FILE* (*open)(const char*, const char*) = Real("fopen");
    Log = open(getenv("PG_CUE_CLOCK"), "w");
  }
  return Log;
}

static FILE* Watch(FILE* file, const char* path) {
  const char* device = getenv("SDL_DISKAUDIOFILE");
  if (file != NULL && device != NULL && strcmp(path, device) == 0) Device = file;
  return file;
}

FILE* fopen(const char* path, const char* mode) {
  FILE* (*open)(const char*, const char*) = Real("fopen");
  return Watch(open(path, mode), path);
}

FILE* fopen64(const char* path, const char* mode) {
  FILE* (*open)(const char*, const char*) = Real("fopen64");
  return Watch(open(path, mode), path);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* file) {
  size_t (*write)(const void*, size_t, size_t, FILE*) = Real("fwrite");
  const size_t done = write(data, size, count, file);
  if (Device != NULL && file == Device) {
    fflush(file);
    if (LogFile() != NULL) {
      fprintf(Log, "out %lld %ld %zu\n", Now(), Written, done * size);
      fflush(Log);
    }
    Written += (long)(done * size);
  }
  return done;
}

Mix_Chunk* Mix_LoadWAV(const char* file) {
  Mix_Chunk* (*load)(const char*) = Real("Mix_LoadWAV");
  Mix_Chunk* chunk = load(file);
  if (chunk != NULL && NameCount < 64) {
    const char* base = strrchr(file, '/');
    base = base != NULL ? base + 1 : file;
    Names[NameCount].chunk = chunk;
    snprintf(Names[NameCount].name, sizeof Names[0].name, "%.*s", (int)strcspn(base, "."), base);
    ++NameCount;
  }
  return chunk;
}

static void Cue(Mix_Chunk* chunk) {
  const long long now = Now();
  const char* name = "?";
  for (int i = 0; i < NameCount; ++i)
    if (Names[i].chunk == chunk) name = Names[i].name;
  if (LogFile() != NULL) {
    fprintf(Log, "cue %lld %s\n", now, name);
    fflush(Log);
  }
}

// One line a cue, whether the library's Mix_PlayChannel calls its timed
// form through the dynamic linker or not.
static int Inside;

int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
  if (!Inside) Cue(chunk);
  ++Inside;
  int (*play)(int, Mix_Chunk*, int, int) = Real("Mix_PlayChannelTimed");
  const int got = play(channel, chunk, loops, ticks);
  --Inside;
  return got;
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  if (!Inside) Cue(chunk);
  ++Inside;
  int (*play)(int, Mix_Chunk*, int) = Real("Mix_PlayChannel");
  const int got = play(channel, chunk, loops);
  --Inside;
  return got;
}
