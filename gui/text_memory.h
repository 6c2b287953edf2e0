// KavroGUI: Text_Memory, the toolkit's store of remembered texts (up to 1024,
// in the order they were added), and the FAST TEXT suggestion that completes
// what the user types from it.
//
// One command routine drives the store: ADD, FREE, VIEW, CLEAR, SAVE and
// LOAD. The save file is single-byte text with CR LF line ends: the entry
// count on line 1, then the entries one per line.
//
// Matching for suggestions ignores case (Greek-aware) and the tonos accent of
// Greek capitals; completions are cut from the entries as they are stored.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr int TEXT_MEMORY_SIZE = 1024;

// The command routine; commands compared with ASCII case ignored.
//   "ADD" text      count + 1 (at most 1024), entry[count] := text
//   "FREE"          prints "Free text memory is : " and 1024 - count
//   "VIEW"          prints entries 1..count centred, one line each
//   "CLEAR"         empties entries 1..count, count := 0
//   "SAVE" file     writes the count line and entries 1..count
//   "LOAD" file     reads the count, then that many entries
// A file that cannot be written or read, or a count line that is not a
// number, shows a box ("Could not save Text_Memory" / "Could not load
// Text_Memory") and leaves the store as it was. A count above 1024 loads
// 1024 entries (the rest of the file is not read); a negative count loads
// none. Lines missing at the end of a file load as empty entries; lines end
// in CR LF, LF or CR, and a line or a file longer than the reader takes
// (64 KiB a line) ends the file there. An entry
// holding a line break is saved with a blank in its place.
void text_memory_command(std::string_view command, std::string_view argument = {});

// The completion of the typed text from the store, '' when there is none
// (typed texts shorter than toolkit parameter 5 get none).
std::string fast_text_suggestion(std::string_view typed);

// Every Greek capital with tonos replaced by the capital without it.
std::string gui_remove_greek_accents(std::string_view text);

// The store as it stands: count 0..1024, entries 1..1024 ('' outside).
std::int32_t text_memory_count();
std::string text_memory_entry(int k);

// Back to the state at program start: every entry empty, count 0 (tests).
void text_memory_reset();
