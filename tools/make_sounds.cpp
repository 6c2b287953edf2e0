// Writes the program's sounds into a folder (default data/Sounds):
// money.wav, result.wav, reminder.wav and default.wav (played in place of a
// missing one), short synthesized tones with soft attacks and decaying
// envelopes, 16-bit mono at 22050 Hz.
//
//   make_sounds [FOLDER]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note {
  double start;      // seconds
  double frequency;  // Hz
  double length;     // seconds until it has died away
  double loudness;   // 0..1
  double decay;      // the envelope's decay rate (1/s)
};

// A bell-like voice: the tone and two quieter overtones under an envelope
// that rises in 8 ms and decays exponentially, faded to zero at its end.
std::vector<double> render(const std::vector<Note>& notes, double total) {
  std::vector<double> mix(static_cast<size_t>(total * kRate), 0.0);
  for (const Note& n : notes) {
    size_t first = static_cast<size_t>(n.start * kRate);
    size_t count = static_cast<size_t>(n.length * kRate);
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      double attack = std::min(1.0, t / 0.008);
      double release = std::min(1.0, (n.length - t) / 0.02);
      double env = attack * release * std::exp(-n.decay * t);
      double w = 2 * kPi * n.frequency * t;
      double v = std::sin(w) + 0.35 * std::sin(2 * w) * std::exp(-4 * t) + 0.12 * std::sin(3 * w) * std::exp(-8 * t);
      mix[first + i] += n.loudness * env * v / 1.47;
    }
  }
  return mix;
}

bool write_wav(const std::string& path, const std::vector<double>& samples) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](std::uint32_t v) {
    unsigned char b[4] = {(unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16), (unsigned char)(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](std::uint16_t v) {
    unsigned char b[2] = {(unsigned char)v, (unsigned char)(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + data_bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(data_bytes);
  for (double s : samples) {
    double c = std::max(-1.0, std::min(1.0, s));
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 30000))));
  }
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : "data/Sounds";
  struct Sound {
    const char* name;
    std::vector<Note> notes;
    double total;
  };
  const Sound sounds[] = {
      // Two quick bright notes, a coin dropping into the box.
      {"money.wav", {{0.00, 1318.5, 0.16, 0.55, 14}, {0.08, 1975.5, 0.30, 0.60, 10}}, 0.40},
      // A rising major triad: something was found.
      {"result.wav", {{0.00, 523.3, 0.45, 0.45, 6}, {0.10, 659.3, 0.40, 0.45, 6}, {0.20, 784.0, 0.45, 0.50, 5}},
       0.68},
      // Two soft bell strokes, the second lower: a gentle reminder.
      {"reminder.wav", {{0.00, 880.0, 0.60, 0.55, 4.5}, {0.32, 659.3, 0.75, 0.55, 4.0}}, 1.10},
      // One short plain stroke: the sound that stands in for a missing one.
      {"default.wav", {{0.00, 740.0, 0.28, 0.50, 9}}, 0.30},
  };
  int status = 0;
  for (const Sound& s : sounds) {
    std::string path = folder + "/" + s.name;
    if (!write_wav(path, render(s.notes, s.total))) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
      status = 1;
    }
  }
  return status;
}
