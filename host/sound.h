// Sound: WAV files played asynchronously through SDL audio.
//
// play_wav starts the file and returns at once; a new sound cuts the one
// still playing short. A missing or unreadable file, or a file SDL cannot
// read, plays nothing and reports nothing. When no sound device can be
// started or opened, one line on standard error says that sounds are off,
// and from then on nothing is tried or said again (the sound libraries' own
// lines are kept off standard error). On the headless backend nothing
// plays; the transcript gets the line
//   sound "<file>"
// with the file as the caller named it (transcript_quote).
#pragma once
#include <string_view>

namespace host {

void play_wav(std::string_view path_cp1253);
// Stops what is playing and closes the audio device (program end, tests).
void stop_sound();

}  // namespace host
