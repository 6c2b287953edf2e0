// The persons index, the person codes, and creating and deleting persons.
//
// Every person has a code (a whole number from 1 up), a person file in the
// folder "Database" and one line in the persons index "Database\map.map",
// which lists the person files in creation order (CR LF lines). The file
// "database.dat" holds the last code given out ("0" after the first run).
// "Database\map2.map" is the copy written while a person is deleted; it
// stays behind and nothing reads it. The first run deletes the placeholder
// "Database\empty.txt".
//
// The index, "database.dat" and every person file are written through a
// temporary file renamed over the old one, so each is always its old or its
// new version. This module also keeps the name of the person file created
// last, which the person search shares.
//
// A new person's code is stored in "database.dat" before the person's file
// is made, so a stop at any point of a creation wastes at most that code
// and never gives it twice.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

// The largest index its readers take: 64 MiB, some two million persons (an
// index of 50 000 takes about 1.5 MB), lines up to the file module's line
// bound (a person file's name takes at most 255 bytes). A longer index, or
// a longer line, is read up to there by the walks (the search, the code
// check at start) and is refused as an unreadable index by what rewrites
// it (creating and deleting a person), so a rewrite never drops its rest.
inline constexpr TextBounds INDEX_BOUNDS = TEXT_BOUNDS;
// "database.dat" holds one number; a file larger than this is damaged.
inline constexpr std::int64_t MAX_CODES_FILE_BYTES = std::int64_t(64) << 10;

// ---------------------------------------------------------------- codes
// The code the next new person gets: the number in "database.dat" plus 1
// (1 when the file is missing or the sum is 0 or less). 0 when the file is
// damaged (empty, or its first word is no whole number), cannot be read
// though it is there, or already holds the largest code there is: no code
// can be given then, and create_person refuses.
std::int32_t next_person_code();
// After a create_person that succeeded: answers the code that creation
// stored (and gave the new person); nothing more is written. Otherwise
// writes next_person_code into "database.dat" and answers it, or 0 after a
// box naming "database.dat" when that cannot be written.
std::int32_t commit_person_code();

// ---------------------------------------------------------------- the index
// The start-up check: when "Database\map.map" is missing, asks whether this
// is the first run; on YES makes the empty index, "database.dat" holding
// "0" (an existing valid one is kept, a damaged one made anew) and erases
// "Database\empty.txt", each failure told in its own box. The answer makes
// only files that are not there: an index or a codes file that stands at
// its name by then and cannot be read is kept. An index that is there but
// cannot be read asks nothing: its "File Error 5" box tells it (as
// delete_person's does) and nothing is written. When the index exists and
// a person it lists, whose file is there, carries a code above the one
// "database.dat" holds (the file was set back or lost), "database.dat" is
// brought up to that code. An index line without its person file raises
// nothing. When the index exists, what a delete cut off by a kill left in
// "Database\.deleting" is ended first, as relist_cut_creation says (at a
// start where nothing stands there, one look at that name).
void check_database_map();
// After a run that did not end normally, what a kill cut off is ended. A
// creation stopped between writing the new person's file and its index
// line left that file unlisted: the one person file that no index line
// lists, whose code is the last one given ("database.dat") and whose
// contents are exactly what a creation writes under its name, is listed
// again at the index's end (two such files: neither). A delete stopped
// midway left the person's file waiting in "Database\.deleting": it goes
// back to its name while the index still lists it and nothing stands at
// that name (a listed person's file at home makes the waiting one an older
// copy, which goes), and goes for good once the index does not; anything
// else there goes too (a link as a link, a folder with all it holds), and
// the folder when it is empty. Nothing of it goes while the index cannot
// be read whole. Only the program's own folder at that name is used (a
// folder of the user the program runs as, given back the mode 0700):
// through a link, a file or another user's folder nothing is listed,
// moved or removed, and a folder of another user or one that cannot be
// opened is told in a box (it may keep a person from its name). A
// delete's file is never taken for a creation's.
// The delete's scratch index "map2.map" goes. The names of "Database" come
// from the start's listing (note_database_name, given to the leftover
// sweep); without one the folder is listed here.
void relist_cut_creation();
// One name of "Database" (as on disk), as the start's listing finds it.
void note_database_name(std::string_view leaf);

// ---------------------------------------------------------------- persons
// The person file name: greek_to_latin of name + "_" + surname + "_" + code
// + ".dat" (Νίκος, Παπάς, 7 give nikos_papas_7.dat).
std::string person_file_name(std::string_view code, std::string_view name, std::string_view surname);

// Creates a person: checks the texts (each refusal in an information box),
// stores the code in "database.dat" (when it is above the stored one),
// writes the person file (CODE, NAME, SURNAME and COUNTRY(Ελλάδα)) and
// appends its name to the index as a line of its own (a last line without
// its line end gets CR LF first). True when all of that succeeded; then
// last_created_person_file names the new file. Refused: an empty code, a
// name or surname shorter than 3 characters, one holding / \ * ? : < > | or
// a double quote, or ( ) , or a byte below 32, or beginning with ".", or
// so long that the file name would pass 255 bytes; a damaged
// "database.dat", or one that holds the largest code there is (a box says
// that no code is left); a "database.dat" that is there but cannot be read
// (its "File Error 5" box: it may hold the codes given out); a code that
// cannot be stored (a box naming "database.dat"); a person file of that name that exists already (unless it
// is the very file this creation would write, left unlisted by a creation
// that stopped, which is then listed). False without a box when the file
// or the index cannot be written; the new file is then removed again.
bool create_person(std::string_view code, std::string_view name, std::string_view surname);
// The person file that create_person made last ('' before any).
std::string last_created_person_file();

// True when the index line names the person file: it is spelled exactly as
// the file name, or it differs from it only in ASCII case and opening it
// opens the person's file (the file of the line's own spelling when there
// is one, else the one found without regard to case, as every open finds
// it). When the person's file is gone, such a line names it when it opens
// no file either. So persons whose file names differ only in case are told
// apart, however many there are, and a line of an index made where names
// are found without regard to case still names its person.
// A delete takes out the lines that name the file, and counts of a
// person's lines count them.
bool index_line_names(std::string_view line, std::string_view file);

// Deletes a person: rewrites the index without every line that names the
// file (index_line_names), keeps that copy as "map2.map", then erases the
// person file. While the index is rewritten the file waits in
// "Database\.deleting" (made the owner's alone, 0700), so a kill at any
// step leaves the person whole or gone (relist_cut_creation ends it at the
// next start); an older copy of the file that waits there already goes
// first, and the folder goes when the delete is done. A delete that cannot
// use that folder (a link, a file or another user's folder stands there,
// or it cannot be opened), or cannot set the file aside, is refused with a
// box that says why and names the folder, and nothing is written. True
// when the index was rewritten; a file that cannot be erased then waits
// in the folder, unlisted, for the next start (never at its name). Without
// an index a "File Error 2 ( `file` )" box and false; the empty file name
// (no person current) is refused with false.
bool delete_person(std::string_view file_name);

// Back to the module's start (tests): the created-last name empty.
void person_index_reset();
// The created-last name emptied and its storage released.
void release_person_index();

// The module's start and end, with the person search that shares it
// (persons_module.cpp): the search's saved query and custom texts and the
// created-last name empty, the silent mode off; at the end those texts are
// released.
void init_persons_index();
void final_persons_index();
