// KavroGUI: flash files, a whole object table saved as text and read back.
//
// The file is code page 1253 text, one value per line, every line ended by
// CR LF: the object count N, "8", "6", then per slot 1..N its eight texts
// (NAME, TYPE, VALUE, SOUND, CURSOR, EXTRA1, OWNINGWINDOW, ICON label) and
// its six integers (X1, Y1, X2, Y2, EXTRA2, kind code) in decimal. A text
// holding a line break is written with a blank in its place.
#pragma once
#include <string>

// Writes the table to the file, replacing it. A file that cannot be written
// gives the "KavroGUI Error" box.
void flash_objects(const std::string& file_name);

// Reads the file into a scratch table and checks it (count 0..250, exactly
// 3 + 14 N lines, whole numbers where numbers stand, kind codes 0..17).
// Only a sound file starts a new screen and replaces the table and the hit
// map; the answer says whether that happened. A missing or malformed file
// leaves the table, the map and every state as they were.
bool deflash_objects(const std::string& file_name);
