#include "host/sound.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/display.h"
#include "host/files.h"
#include "host/program_name.h"
#include "host/transcript.h"

namespace host {
namespace {

struct State {
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec spec{};  // the format the open device was asked for
  bool audio_tried = false;
  bool audio_ok = false;
  bool off = false;  // no device could be started or opened: no further try
};

State& st() {
  static State s;
  return s;
}

bool same_format(const SDL_AudioSpec& a, const SDL_AudioSpec& b) {
  return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

// The sound libraries under SDL (ALSA above all) print their own lines on
// standard error for every device they fail to open. While SDL starts the
// audio or opens a device, standard error goes nowhere; the program says
// itself, once, what it means.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

void sounds_off() {
  State& s = st();
  if (s.off) return;
  s.off = true;
  std::fprintf(stderr, "%s: no sound device can be opened; sounds are off\n", program_name());
}

// The audio subsystem, started once; a machine where it does not start
// never tries again.
bool audio_ready() {
  State& s = st();
  if (s.off) return false;
  if (s.audio_ok && SDL_WasInit(SDL_INIT_AUDIO)) return true;
  if (s.audio_tried && !s.audio_ok) return false;
  s.audio_tried = true;
  s.device = 0;
  {
    QuietStderr quiet;
    s.audio_ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!s.audio_ok) sounds_off();
  return s.audio_ok;
}

}  // namespace

void play_wav(std::string_view path) {
  if (is_headless()) {
    transcript("sound " + transcript_quote(path));
    return;
  }
  if (!path_is_file(path) || !audio_ready()) return;
  State& s = st();
  std::string native = native_path(path);
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  // Opened as every file is (only a regular file), so a FIFO or a device
  // at the sound's name never holds up the window.
  std::FILE* file = open_disk_file(native, "rb");
  if (!file) return;
  SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
  if (!rw) {
    std::fclose(file);
    return;
  }
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) return;

  if (s.device != 0 && !same_format(s.spec, spec)) {
    SDL_CloseAudioDevice(s.device);
    s.device = 0;
  }
  if (s.device == 0) {
    SDL_AudioSpec want = spec;
    want.callback = nullptr;  // the queue feeds the device
    want.userdata = nullptr;
    if (want.samples == 0) want.samples = 1024;
    {
      QuietStderr quiet;
      s.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    if (s.device == 0) {
      SDL_FreeWAV(data);
      sounds_off();
      return;
    }
    s.spec = spec;
  }
  // The new sound replaces whatever is still queued.
  SDL_PauseAudioDevice(s.device, 1);
  SDL_ClearQueuedAudio(s.device);
  SDL_QueueAudio(s.device, data, length);
  SDL_PauseAudioDevice(s.device, 0);
  SDL_FreeWAV(data);
}

void stop_sound() {
  State& s = st();
  if (s.device != 0 && SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudioDevice(s.device);
  s.device = 0;
}

}  // namespace host
